/*
 * Tests verificar_firma and revisar_clave_publica with keys and signatures made by
 * prueba::ClavesDePrueba. Both minisign forms must verify. Each listed corruption of file,
 * signature or key must fail with its own journal text. A key that borrows another key's id must
 * fail, and key settings are checked without any signing. Two key pairs are created once in
 * SetUpTestSuite, shared by every test, and freed in TearDownTestSuite.
 */
#include <gtest/gtest.h>

#include "actualizacion.hpp"
#include "prueba_actualizacion.hpp"

namespace firma_test {

namespace {

// One key pair and two other ones for the whole suite: minisign makes them.
class Firma : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    claves_ = new prueba::ClavesDePrueba();
    otras_ = new prueba::ClavesDePrueba();
  }
  static void TearDownTestSuite() {
    delete claves_;
    delete otras_;
  }
  static inline prueba::ClavesDePrueba* claves_ = nullptr;
  static inline prueba::ClavesDePrueba* otras_ = nullptr;
  // The explicit length 17 keeps the embedded NUL; the 70000 extra bytes give room to flip byte
  // 40000.
  const std::string instalador_ = std::string("MSI\0\x01\xff instalador", 17) + std::string(70'000, 'x');
};

TEST_F(Firma, AmbasFormasDeMinisignVerifican) {
  for (bool legado : {false, true}) {
    std::string firma = claves_->firmar(instalador_, legado);
    std::string linea = prueba::ClavesDePrueba::texto_de(firma);
    // The start of the signature's second line differs between the two forms, which confirms that
    // firmar produced the form asked for.
    EXPECT_NE(linea.find(legado ? "\nRW" : "\nRU"), std::string::npos)
        << "made in the " << (legado ? "Ed" : "ED") << " form";
    EXPECT_TRUE(verificar_firma(instalador_, firma, claves_->clave_publica())) << (legado ? "Ed" : "ED");
  }
}

// Each way a file, its signature or its key can be wrong: nothing verifies.
TEST_F(Firma, NadaFalsoVerifica) {
  const std::string firma = claves_->firmar(instalador_);
  const std::string legado = claves_->firmar(instalador_, true);
  std::string otro_byte = instalador_;
  otro_byte[40'000] ^= 1;
  std::string texto = prueba::ClavesDePrueba::texto_de(firma);
  std::string comentario_editado = texto;
  // Replaces exactly the 14 characters of "morvasta 2.3.0" with text of the same length. This
  // relies on firmar putting that text in the trusted comment. Only the comment changes, so the
  // failure comes from the global signature.
  comentario_editado.replace(comentario_editado.find("morvasta 2.3.0"), 14, "morvasta 9.9.9");

  // The expected text follows the order of checks in verificar_firma: the key is read before the
  // signature, so a signature passed as the key fails as a key. The raw .minisig text fails
  // because base64 of the file is required.
  struct Caso {
    const char* nombre;
    std::string datos, firma, clave, error;
  } casos[] = {
      {"a flipped byte", otro_byte, firma, claves_->clave_publica(), "signature verification failed"},
      {"a flipped byte, old form", otro_byte, legado, claves_->clave_publica(), "signature verification failed"},
      {"a cut file", instalador_.substr(1), firma, claves_->clave_publica(), "signature verification failed"},
      {"an edited trusted comment", instalador_, claves_->a_base64(comentario_editado), claves_->clave_publica(),
       "the trusted comment's signature is not valid"},
      {"another key", instalador_, otras_->firmar(instalador_), claves_->clave_publica(),
       "the signature was made with another key"},
      {"no signature", instalador_, "", claves_->clave_publica(), "the signature is not a minisign signature"},
      {"the .minisig text itself", instalador_, texto, claves_->clave_publica(),
       "the signature is not a minisign signature"},
      {"no key", instalador_, firma, "", "the updater public key is not a minisign public key"},
      {"a signature for a key", instalador_, firma, firma, "the updater public key is not a minisign public key"},
  };
  for (const auto& c : casos) {
    auto r = verificar_firma(c.datos, c.firma, c.clave);
    ASSERT_FALSE(r) << c.nombre;
    EXPECT_EQ(r.error(), c.error) << c.nombre;
  }
}

// A key id is only a label: another key given the same id must still fail.
TEST_F(Firma, OtraClaveConElMismoIdNoVerifica) {
  auto pub = [](const prueba::ClavesDePrueba& c) { return prueba::ClavesDePrueba::texto_de(c.clave_publica()); };
  std::string mia = pub(*claves_), ajena = pub(*otras_);
  // Line 2 is base64 of "Ed" + id (8) + key (32); its first 16 characters
  // hold "Ed", the id and two bytes of the key.
  std::size_t a = mia.find('\n') + 1, b = ajena.find('\n') + 1;
  // Keeps the other key's comment line and most of its key line, but splices in our first 16
  // base64 characters. That is four whole groups, decoding to 12 bytes: "Ed", our id and two key
  // bytes. The id then matches while the key does not.
  std::string impostora = ajena.substr(0, b) + mia.substr(a, 16) + ajena.substr(b + 16);
  auto r = verificar_firma(instalador_, claves_->firmar(instalador_), claves_->a_base64(impostora));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "signature verification failed");
}

TEST_F(Firma, LaClaveSeRevisaSinFirmar) {
  EXPECT_TRUE(revisar_clave_publica(claves_->clave_publica()));
  // A trailing "\n" must be accepted, because settings often end with one.
  EXPECT_TRUE(revisar_clave_publica(claves_->clave_publica() + "\n")) << "a trailing line break in the setting";
  EXPECT_FALSE(revisar_clave_publica(""));
  EXPECT_FALSE(revisar_clave_publica("RWTbOJP/Q3iNmysw5ytDXL2X3lp+r7tk3SsYgitOrxFYN4TMLvjHBgOg"))
      << "the key line alone is not the file";
}

}  // namespace

}  // namespace firma_test
