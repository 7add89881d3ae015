// The shipped agent's version file, checked against its package. The
// expected hash comes from the system's sha256sum.
#include <gtest/gtest.h>

#include "adb.hpp"
#include "ajustes_compilacion.hpp"
#include "apoyo.hpp"

namespace meta_agente_test {

namespace fs = std::filesystem;

namespace {

// The exact texts the loader returns for each failure; the tests compare them in full.
const std::string FALTA_APK =
    "Falta el archivo de la aplicación que se instala en el teléfono.\n\nVolvé a instalar Morvasta. Si el "
    "problema sigue, avisale a Brenik.";
const std::string FALTA_VERSION = "Falta la información de versión del agente incluida en Morvasta.";
const std::string NO_COINCIDEN = "El agente incluido y su información de versión no coinciden.";
const std::string NO_ES_LA_CORRECTA =
    "La aplicación para teléfonos que trae esta versión de Morvasta no es la correcta, así que no se instala en "
    "ningún equipo.\n\nVolvé a instalar Morvasta desde " +
    std::string(ajustes::DOMINIO_PROPIO) + ". Si sigue igual, avisale a Brenik.";
// Only the common prefix: the reason after it varies, so these cases are matched by prefix.
const std::string ILEGIBLE = "agente-version.json no es un MetaAgente válido: ";

// A package of a few 64 KiB blocks and a bit, so the hash spans reads.
std::string paquete() {
  std::string p;
  // Lines are appended until the text passes 3 × 65536 + 123 bytes, so the last 64 KiB read is
  // partial.
  for (int i = 0; p.size() < 3 * 65536 + 123; ++i) p += "bloque " + std::to_string(i) + "\n";
  return p;
}

struct Caso {
  std::string nombre;
  std::optional<std::string> version;  // "{sha}" and "{SHA}" stand for the package's hash
  bool con_apk;
  std::optional<std::uint64_t> version_code;  // success, or else…
  std::string error;                          // …this text (a prefix when it ends with ": ")
};

class CargarMetaAgente : public ::testing::TestWithParam<Caso> {};

std::string reemplazar(std::string s, const std::string& marca, const std::string& por) {
  // The search resumes after the inserted text, so a replacement that contains the mark is not
  // replaced again.
  for (auto p = s.find(marca); p != std::string::npos; p = s.find(marca, p + por.size()))
    s.replace(p, marca.size(), por);
  return s;
}

TEST_P(CargarMetaAgente, SoloDeLaCarpetaDeRecursos) {
  apoyo::CarpetaTemporal tmp;
  fs::path recursos = tmp.ruta() / "recursos";
  fs::create_directories(recursos);
  apoyo::escribir_archivo(tmp.ruta() / "paquete", paquete());
  // substr(0, 64) keeps the hex digest and drops the separator and file name that sha256sum prints
  // after it.
  std::string sha = apoyo::salida_de("sha256sum '" + (tmp.ruta() / "paquete").string() + "'").substr(0, 64);
  // The version file is written either way, so without the package the missing-package check is
  // tested alone.
  if (GetParam().con_apk) fs::copy_file(tmp.ruta() / "paquete", recursos / "agente.apk");
  std::string sha_mayusculas = sha;
  // The upper-case form checks that the loader lowers the recorded hash before comparing.
  for (char& ch : sha_mayusculas) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (GetParam().version)
    apoyo::escribir_archivo(recursos / "agente-version.json",
                            reemplazar(reemplazar(*GetParam().version, "{sha}", sha), "{SHA}", sha_mayusculas));

  auto r = cargar_meta_agente(ContextoAdb{recursos});
  if (GetParam().version_code) {
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->version_code, *GetParam().version_code);
    EXPECT_EQ(r->paquete, recursos / "agente.apk");
    return;
  }
  ASSERT_FALSE(r);
  // An expected error ending in ": " is matched as a prefix; any other is matched in full.
  if (GetParam().error.ends_with(": ")) EXPECT_TRUE(r.error().starts_with(GetParam().error)) << r.error();
  else EXPECT_EQ(r.error(), GetParam().error);
}

// IdNulo shows that null counts as a missing name. HuellaCorta pairs a wrong hash with versionCode
// 99 and still expects NO_COINCIDEN, so the hash check comes first. The other JSON cases each
// break one field rule of leer_meta.
const Caso CASOS[] = {
    Caso{"Correcto", R"({"applicationId":"work.brenik.morvasta","versionCode":140,"sha256":"{sha}"})", true, 140, ""},
    Caso{"HuellaEnMayusculasYConEspacios", R"({"versionCode":100,"sha256":"  {SHA}\n"})", true, 100, ""},
    Caso{"IdConEspaciosYOtrasClaves",
         R"({"applicationId":" work.brenik.morvasta ","versionCode":141,"sha256":"{sha}","x":[1]})", true, 141, ""},
    Caso{"IdNulo", R"({"applicationId":null,"versionCode":140,"sha256":"{sha}"})", true, 140, ""},
    Caso{"Version99AunqueCoincida", R"({"versionCode":99,"sha256":"{sha}"})", true, std::nullopt, NO_ES_LA_CORRECTA},
    Caso{"OtroPaquete", R"({"applicationId":"com.otro","versionCode":140,"sha256":"{sha}"})", true, std::nullopt,
         NO_ES_LA_CORRECTA},
    Caso{"HuellaDeOtroArchivo",
         R"({"versionCode":140,"sha256":"9c5216790d3f250a786d10fdfeb49a65b06b3b97c34259d23ed858b96a7c70bc"})", true,
         std::nullopt, NO_COINCIDEN},
    Caso{"HuellaCorta", R"({"versionCode":99,"sha256":"{sha}0"})", true, std::nullopt, NO_COINCIDEN},
    Caso{"SinPaquete", R"({"versionCode":140,"sha256":"{sha}"})", false, std::nullopt, FALTA_APK},
    Caso{"SinArchivoDeVersion", std::nullopt, true, std::nullopt, FALTA_VERSION},
    Caso{"NoEsJson", "{versionCode: 140}", true, std::nullopt, ILEGIBLE},
    Caso{"NoEsObjeto", "[140]", true, std::nullopt, ILEGIBLE},
    Caso{"SinVersion", R"({"sha256":"{sha}"})", true, std::nullopt, ILEGIBLE},
    Caso{"VersionNegativa", R"({"versionCode":-140,"sha256":"{sha}"})", true, std::nullopt, ILEGIBLE},
    Caso{"VersionEnTexto", R"({"versionCode":"140","sha256":"{sha}"})", true, std::nullopt, ILEGIBLE},
    Caso{"VersionConDecimales", R"({"versionCode":140.5,"sha256":"{sha}"})", true, std::nullopt, ILEGIBLE},
    Caso{"SinHuella", R"({"versionCode":140})", true, std::nullopt, ILEGIBLE},
    Caso{"IdNoEsTexto", R"({"applicationId":7,"versionCode":140,"sha256":"{sha}"})", true, std::nullopt, ILEGIBLE},
    Caso{"NoEsUtf8", "{\"versionCode\":140,\"sha256\":\"{sha}\",\"x\":\"\xff\"}", true, std::nullopt,
         "agente-version.json no es texto UTF-8."}};

INSTANTIATE_TEST_SUITE_P(Tabla, CargarMetaAgente, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return info.param.nombre; });

// A package and version file in the working folder are never used: whoever
// can write there would choose what becomes device owner of the phones.
TEST(CargarMetaAgente, NuncaDeLaCarpetaDeTrabajo) {
  apoyo::CarpetaTemporal tmp;
  fs::copy_file(fs::path(RECURSOS_DE_PRUEBA) / "agente.apk", tmp.ruta() / "agente.apk");
  fs::copy_file(fs::path(RECURSOS_DE_PRUEBA) / "agente-version.json", tmp.ruta() / "agente-version.json");
  fs::create_directories(tmp.ruta() / "recursos");
  fs::path antes = fs::current_path();
  // The working directory now holds a valid package and version file. Both an empty absolute
  // resource folder and the relative "." must still fail with FALTA_APK.
  fs::current_path(tmp.ruta());
  auto vacia = cargar_meta_agente(ContextoAdb{tmp.ruta() / "recursos"});
  auto relativa = cargar_meta_agente(ContextoAdb{"."});
  // Restored before the asserts, because a failing ASSERT returns at once and would leave the
  // process inside the temporary folder.
  fs::current_path(antes);
  ASSERT_FALSE(vacia);
  EXPECT_EQ(vacia.error(), FALTA_APK);
  ASSERT_FALSE(relativa);
  EXPECT_EQ(relativa.error(), FALTA_APK);
}

TEST(CargarMetaAgente, ElAgenteQueTraeElPrograma) {
  // The resource folder shipped beside the tests must load, with versionCode 140, the included
  // version the probe tests expect.
  auto r = cargar_meta_agente(ContextoAdb{RECURSOS_DE_PRUEBA});
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->version_code, 140u);
}

}  // namespace

}  // namespace meta_agente_test
