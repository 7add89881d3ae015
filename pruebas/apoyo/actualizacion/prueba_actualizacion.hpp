// Tests only: signatures made by Debian's minisign for each run, and the
// journal entries a test wrote.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apoyo.hpp"
#include "diario.hpp"
#include "pedido_backend.hpp"

namespace prueba {

// A fresh minisign key pair (no password) in a temporary folder.
class ClavesDePrueba {
 public:
  ClavesDePrueba() {
    orden("minisign -G -W -p '" + (ruta() / "clave.pub").string() + "' -s '" + (ruta() / "clave.sec").string() +
          "' </dev/null >/dev/null 2>&1");
  }
  // What the key setting holds: base64 of the public-key file.
  std::string clave_publica() const { return base64_de(ruta() / "clave.pub"); }

  // What a release record's `signature` holds: base64 of the .minisig file.
  // `legado`: the old form, signing the bytes themselves ("Ed").
  std::string firmar(std::string_view bytes, bool legado = false,
                     const std::string& comentario = "morvasta 2.3.0") const {
    auto archivo = ruta() / "firmado";
    std::filesystem::remove(archivo.string() + ".minisig");
    apoyo::escribir_archivo(archivo, bytes);
    orden("minisign -S " + std::string(legado ? "-l " : "") + "-s '" + (ruta() / "clave.sec").string() + "' -m '" +
          archivo.string() + "' -t '" + comentario + "' </dev/null >/dev/null 2>&1");
    return base64_de(archivo.string() + ".minisig");
  }

  // The .minisig text behind a `signature`, and back.
  static std::string texto_de(const std::string& firma) {
    return apoyo::salida_de("printf '%s' '" + firma + "' | base64 -d");
  }
  std::string a_base64(const std::string& texto) const {
    auto archivo = ruta() / "editado";
    apoyo::escribir_archivo(archivo, texto);
    return base64_de(archivo);
  }

 private:
  const std::filesystem::path& ruta() const { return carpeta_.ruta(); }
  static void orden(const std::string& linea) { ASSERT_EQ(std::system(linea.c_str()), 0) << linea; }
  static std::string base64_de(const std::filesystem::path& archivo) {
    return apoyo::salida_de("base64 -w0 '" + archivo.string() + "'");
  }
  apoyo::CarpetaTemporal carpeta_;
};

// A suite whose releases are signed by one key pair made for it, with the
// HTTP client ready.
class ConClaves : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    preparar_cliente_http();
    claves_ = new ClavesDePrueba();
  }
  static void TearDownTestSuite() { delete claves_; }
  static inline ClavesDePrueba* claves_ = nullptr;
};

// The journal entries written so far with this event name.
inline std::vector<json> diario(const std::string& evento) {
  return apoyo::entradas_de_diario(ruta_pendiente(), evento);
}

// How many journal entries were written so far.
inline std::size_t entradas_del_diario() {
  auto spool = ruta_pendiente();
  if (!spool || !std::filesystem::exists(*spool)) return 0;
  return dividir_en_lineas(apoyo::leer_archivo(*spool)).size();
}

}  // namespace prueba
