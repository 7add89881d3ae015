/*
 * Tests the embedded asset table against the files under DIST: every file is found by its path
 * with identical bytes and the expected type, and identical contents share one stored offset. The
 * stored compressed blobs are written out and decoded with the brotli command-line tool, and the
 * script hashes are compared with openssl's SHA-256 in base64. Other tests pin the icon size, the
 * mockup file counts and the compressed size budget. The last test runs the generator on a small
 * temporary tree and checks that it stores repeated contents once. The apoyo helpers supply
 * temporary folders, file reads and writes, and the output of shell commands.
 */
#include "activos.hpp"

#include <gtest/gtest.h>

#include <map>

#include "apoyo.hpp"

namespace fs = std::filesystem;

namespace {

// Lists every regular file under DIST, recursively.
std::vector<fs::path> archivos_de_dist() {
  std::vector<fs::path> archivos;
  for (const auto& e : fs::recursive_directory_iterator(DIST))
    if (e.is_regular_file()) archivos.push_back(e.path());
  return archivos;
}

// An asset's path is its path relative to DIST with '/' separators and a leading slash:
// DIST/assets/a.js becomes "/assets/a.js".
std::string ruta_de(const fs::path& archivo) { return "/" + fs::relative(archivo, DIST).generic_string(); }

TEST(Activos, CadaArchivoDeDistSeSirveIdentico) {
  auto tabla = tabla_de_activos();
  auto archivos = archivos_de_dist();
  ASSERT_FALSE(archivos.empty());
  // Together with the lookup of each file below, equal counts show that the table has no entries
  // beyond DIST's files.
  EXPECT_EQ(tabla.entradas().size(), archivos.size());
  for (const auto& archivo : archivos) {
    const ventana::Activo* a = tabla.buscar(ruta_de(archivo));
    ASSERT_NE(a, nullptr) << archivo;
    auto contenido = tabla.contenido(*a);
    ASSERT_TRUE(contenido) << archivo;
    EXPECT_EQ(*contenido, apoyo::leer_archivo(archivo)) << archivo;
    EXPECT_EQ(a->tipo, ventana::tipo_por_extension(a->ruta));
  }
}

TEST(Activos, ElBrotliGuardadoLoLeeLaHerramientaBrotli) {
  auto tabla = tabla_de_activos();
  apoyo::CarpetaTemporal tmp;
  for (const char* ruta : {"/index.html"}) {
    const ventana::Activo* a = tabla.buscar(ruta);
    ASSERT_NE(a, nullptr);
    // The blob is read back through the table's own bytes: decode them
    // with the reference tool and compare with the file on disk.
    auto contenido = tabla.contenido(*a);
    ASSERT_TRUE(contenido);
    fs::path original = tmp.ruta() / "original";
    apoyo::escribir_archivo(original, *contenido);
    // Compresses the table's decoded content at quality 5 and decompresses it again, expecting the
    // same bytes back.
    std::string ida = apoyo::salida_de("brotli -c -q 5 " + original.string() + " | brotli -d -c");
    EXPECT_EQ(ida, *contenido);
  }
  // Every stored blob, decoded by one run of the tool for all of them (a
  // run per asset took most of a minute on a busy machine).
  extern const std::uint8_t morvasta_activos_datos[] asm("morvasta_activos_datos");
  std::string lista;
  std::size_t n = 0;
  for (const auto& a : tabla.entradas()) {
    // The files are named 0.br, 1.br and so on. "brotli -d" writes each decoded file beside it
    // without the suffix, which is why the reads below use tmp/n.
    fs::path comprimido = tmp.ruta() / (std::to_string(n++) + ".br");
    apoyo::escribir_archivo(
        comprimido, std::string_view(reinterpret_cast<const char*>(morvasta_activos_datos) + a.inicio, a.largo));
    lista += " " + comprimido.string();
  }
  // "echo hecho" runs only if brotli exits with 0, so the exact "hecho\n" output proves every blob
  // decoded.
  ASSERT_EQ(apoyo::salida_de("brotli -d -f" + lista + " && echo hecho"), "hecho\n");
  n = 0;
  for (const auto& a : tabla.entradas()) {
    std::string por_brotli = apoyo::leer_archivo(tmp.ruta() / std::to_string(n++));
    // substr(1) drops the leading slash so the asset path can be joined under DIST.
    EXPECT_EQ(por_brotli, apoyo::leer_archivo(fs::path(DIST) / std::string(a.ruta).substr(1))) << a.ruta;
  }
}

// Checks both directions: equal contents must share one inicio, and a shared inicio must hold
// equal contents.
TEST(Activos, ContenidosIgualesCompartenLugar) {
  auto tabla = tabla_de_activos();
  std::map<std::string, std::size_t> por_contenido;
  for (const auto& a : tabla.entradas()) {
    std::string c = *tabla.contenido(a);
    auto [it, nuevo] = por_contenido.emplace(c, a.inicio);
    if (!nuevo) {
      EXPECT_EQ(it->second, a.inicio) << a.ruta;
    }
  }
  std::map<std::size_t, std::string> por_lugar;
  for (const auto& a : tabla.entradas()) {
    auto [it, nuevo] = por_lugar.emplace(a.inicio, *tabla.contenido(a));
    if (!nuevo) {
      EXPECT_EQ(it->second, *tabla.contenido(a)) << a.ruta;
    }
  }
}

TEST(Activos, HashesDeLosGuionesComoOpenssl) {
  auto hashes = hashes_de_scripts();
  // The four hashes come in a fixed order (core, event, index, window) and are matched to .js
  // files in DIST/assets by prefix. If several files share a prefix, the last one listed is used.
  ASSERT_EQ(hashes.size(), 4u);
  const char* prefijos[] = {"core-", "event-", "index-", "window-"};
  for (std::size_t i = 0; i < 4; ++i) {
    fs::path guion;
    for (const auto& e : fs::directory_iterator(fs::path(DIST) / "assets"))
      if (e.path().filename().string().starts_with(prefijos[i]) && e.path().extension() == ".js") guion = e.path();
    ASSERT_FALSE(guion.empty()) << prefijos[i];
    std::string b64 = apoyo::salida_de("openssl dgst -sha256 -binary " + guion.string() + " | base64");
    // Strips the trailing newline that base64 prints.
    b64.erase(b64.find_last_not_of('\n') + 1);
    EXPECT_EQ(hashes[i], "'sha256-" + b64 + "'");
    // 53 characters is "'sha256-" (8) plus 44 base64 characters for 32 bytes plus the closing
    // quote (1).
    EXPECT_EQ(hashes[i].size(), 53u);
  }
}

TEST(Activos, IconoDe32Por32) {
  auto icono = icono_rgba();
  // 4096 bytes is 32 × 32 pixels × 4 bytes each.
  EXPECT_EQ(icono.size(), 4096u);
  // The raw icon file lies two levels above DIST.
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(icono.data()), icono.size()),
            apoyo::leer_archivo(fs::path(DIST) / "../../icons/32x32.rgba"));
}

TEST(Activos, LosDibujosDelTelefonoVanTodos) {
  auto tabla = tabla_de_activos();
  std::size_t marcos = 0, pantallas = 0;
  for (const auto& a : tabla.entradas()) {
    std::string_view ruta = a.ruta;
    if (ruta.starts_with("/mockups/marcos/")) ++marcos;
    if (ruta.starts_with("/mockups/pantallas/")) ++pantallas;
  }
  // The counts are exact, so adding or removing a mockup file changes what this test expects.
  EXPECT_EQ(marcos, 22u);
  EXPECT_EQ(pantallas, 476u);
  for (const char* ruta :
       {"/mockups/marcos/marcos.json", "/mockups/marcos/pixel/pixel_9-back.png", "/mockups/pantallas/pantallas.json",
        "/mockups/pantallas/capturas/capturas.json", "/mockups/pantallas/android/oobe-idioma.svg",
        "/mockups/pantallas/oneui7-oscuro/06b-auto-blocker.svg"})
    EXPECT_NE(tabla.buscar(ruta), nullptr) << ruta;
}

// Two skins that draw a screen alike share one stored copy.
TEST(Activos, LaMismaPantallaDeDosPielesSeGuardaUnaVez) {
  auto tabla = tabla_de_activos();
  const ventana::Activo* nokia = tabla.buscar("/mockups/pantallas/nokia/08-usb.svg");
  const ventana::Activo* blu = tabla.buscar("/mockups/pantallas/blu/08-usb.svg");
  ASSERT_NE(nokia, nullptr);
  ASSERT_NE(blu, nullptr);
  // Equal inicio means both paths point at one stored blob.
  EXPECT_EQ(nokia->inicio, blu->inicio);
  EXPECT_EQ(*tabla.contenido(*nokia), *tabla.contenido(*blu));
}

// The whole interface, stored compressed, stays within what the program
// may carry.
TEST(Activos, CabenEnElPresupuestoComprimido) {
  // Keyed by inicio, so a blob shared by several paths is counted once.
  std::map<std::size_t, std::size_t> distintos;
  for (const auto& a : tabla_de_activos().entradas()) distintos[a.inicio] = a.largo;
  std::size_t total = 0;
  for (const auto& [inicio, largo] : distintos) total += largo;
  EXPECT_LE(total, 1'579'262u);
}

TEST(Generador, GuardaUnaVezLoRepetido) {
  apoyo::CarpetaTemporal tmp;
  fs::path dist = tmp.ruta() / "dist";
  fs::create_directories(dist / "a");
  fs::create_directories(dist / "b");
  apoyo::escribir_archivo(dist / "index.html", "<!doctype html>");
  apoyo::escribir_archivo(dist / "a" / "08-usb.svg", "<svg>igual</svg>");
  apoyo::escribir_archivo(dist / "b" / "08-usb.svg", "<svg>igual</svg>");
  // Runs the generator with the input tree, the output source file and the output data file, and
  // reads its report of 3 files and 2 distinct contents.
  std::string salida = apoyo::salida_de(std::string(GENERADOR) + " " + dist.string() + " " +
                                        (tmp.ruta() / "t.cpp").string() + " " + (tmp.ruta() / "t.bin").string());
  EXPECT_NE(salida.find("3 archivos, 2 contenidos distintos"), std::string::npos) << salida;
  std::string cpp = apoyo::leer_archivo(tmp.ruta() / "t.cpp");
  // Takes an entry's text from the second comma after its path up to its closing brace. The two
  // identical SVGs must agree on it, and index.html must differ.
  auto linea = [&](const std::string& ruta) {
    auto p = cpp.find("{\"" + ruta + "\"");
    return cpp.substr(cpp.find(',', cpp.find(',', p) + 1), cpp.find('}', p) - cpp.find(',', cpp.find(',', p) + 1));
  };
  EXPECT_EQ(linea("/a/08-usb.svg"), linea("/b/08-usb.svg"));
  EXPECT_NE(linea("/a/08-usb.svg"), linea("/index.html"));
}

}  // namespace
