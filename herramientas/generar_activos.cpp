// Build-time tool: turns the interface's build output into the embedded
// asset table, within its size budgets.
// Usage: generar_activos DIST SALIDA.cpp SALIDA.bin [--guion-solo-avisa]
// Every file becomes one entry keyed by "/" + its path; identical files
// share one Brotli blob (compressed once, stored once).
#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ventana.hpp"

namespace fs = std::filesystem;

namespace {

std::string leer(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string comprimir(const std::string& datos) {
  std::string salida(BrotliEncoderMaxCompressedSize(datos.size()) + 64, '\0');
  std::size_t largo = salida.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, datos.size(),
                             reinterpret_cast<const std::uint8_t*>(datos.data()), &largo,
                             reinterpret_cast<std::uint8_t*>(salida.data()))) {
    std::fprintf(stderr, "generar_activos: brotli falló\n");
    std::exit(1);
  }
  salida.resize(largo);
  return salida;
}

std::string sha256(const std::string& datos) {
  unsigned char h[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(h, reinterpret_cast<const unsigned char*>(datos.data()), datos.size());
  return std::string(reinterpret_cast<char*>(h), sizeof h);
}

std::string base64(const std::string& datos) {
  std::string s(sodium_base64_encoded_len(datos.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(s.data(), s.size(), reinterpret_cast<const unsigned char*>(datos.data()), datos.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  s.resize(s.find('\0'));
  return s;
}

// A C++ string literal; anything outside printable ASCII as an escape.
std::string literal(std::string_view t) {
  std::string s = "\"";
  for (unsigned char c : t) {
    if (c == '"' || c == '\\') {
      s += '\\';
      s += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F && c != '?') s += static_cast<char>(c);
    else {
      char b[8];
      std::snprintf(b, sizeof b, "\\%03o", c);
      s += b;
    }
  }
  return s + "\"";
}

struct Entrada {
  std::string ruta;
  std::size_t inicio, largo, original;
};

// Size budgets of what the program carries, compressed as it is stored. The
// interface's script is every chunk under /assets/ (the entry, the screens
// it loads later and the bridge modules); test builds (--guion-solo-avisa)
// only warn about its budget, and a release build refuses to cross it. All
// the files together hold a budget in every build.
// The script's budget is what the full interface measures with React 19
// (187,447 B with Brotli), rounded up.
constexpr std::size_t PRESUPUESTO_GUION = 190'000;
constexpr std::size_t PRESUPUESTO_TOTAL = 1'600'000;

// False, naming what grew, when a budget binding this build is crossed.
bool dentro_del_presupuesto(const std::vector<Entrada>& entradas, std::size_t total, bool guion_solo_avisa) {
  std::size_t guion = 0;
  for (const auto& e : entradas)
    if (e.ruta.starts_with("/assets/") && e.ruta.ends_with(".js")) guion += e.largo;
  bool bien = true;
  if (guion > PRESUPUESTO_GUION) {
    std::fprintf(stderr,
                 "generar_activos: %sel script de la interfaz (assets/*.js) ocupa %zu bytes con Brotli y su "
                 "presupuesto es %zu: achicalo, o subí PRESUPUESTO_GUION en herramientas/generar_activos.cpp "
                 "diciendo por qué\n",
                 guion_solo_avisa ? "aviso (una versión publicada no se arma así): " : "", guion, PRESUPUESTO_GUION);
    bien = guion_solo_avisa;
  }
  if (total > PRESUPUESTO_TOTAL) {
    std::fprintf(stderr,
                 "generar_activos: la interfaz con sus archivos ocupa %zu bytes con Brotli y su presupuesto es "
                 "%zu: achicala, o subí PRESUPUESTO_TOTAL en herramientas/generar_activos.cpp diciendo por qué\n",
                 total, PRESUPUESTO_TOTAL);
    bien = false;
  }
  return bien;
}

}  // namespace

int main(int argc, char** argv) {
  const bool guion_solo_avisa = argc == 5 && std::string_view(argv[4]) == "--guion-solo-avisa";
  if ((argc != 4 && !guion_solo_avisa) || sodium_init() < 0) {
    std::fprintf(stderr, "uso: generar_activos DIST SALIDA.cpp SALIDA.bin [--guion-solo-avisa]\n");
    return 2;
  }
  fs::path dist = argv[1];
  std::vector<std::string> rutas;
  for (const auto& e : fs::recursive_directory_iterator(dist))
    if (e.is_regular_file()) rutas.push_back("/" + fs::relative(e.path(), dist).generic_string());
  std::sort(rutas.begin(), rutas.end());
  if (std::find(rutas.begin(), rutas.end(), "/index.html") == rutas.end()) {
    std::fprintf(stderr, "generar_activos: falta index.html en %s\n", argv[1]);
    return 1;
  }

  std::string blob;
  std::map<std::string, std::pair<std::size_t, std::size_t>> por_hash;
  std::vector<Entrada> entradas;
  std::map<std::string, std::string> hashes;  // chunk prefix -> CSP hash source
  for (const auto& ruta : rutas) {
    std::string datos = leer(dist / ruta.substr(1));
    std::string h = sha256(datos);
    auto it = por_hash.find(h);
    if (it == por_hash.end()) {
      std::string c = comprimir(datos);
      it = por_hash.emplace(h, std::pair{blob.size(), c.size()}).first;
      blob += c;
    }
    entradas.push_back({ruta, it->second.first, it->second.second, datos.size()});
    for (const char* prefijo : {"/assets/core-", "/assets/event-", "/assets/index-", "/assets/window-"})
      if (ruta.starts_with(prefijo) && ruta.ends_with(".js")) hashes[prefijo] = "'sha256-" + base64(h) + "'";
  }

  if (!dentro_del_presupuesto(entradas, blob.size(), guion_solo_avisa)) return 1;

  std::ofstream bin(argv[3], std::ios::binary);
  bin << blob;
  std::ofstream cpp(argv[2]);
  cpp << "// Generated by generar_activos from the interface build; do not edit.\n"
      << "#include \"activos.hpp\"\n\n"
      << "extern \"C\" const std::uint8_t morvasta_activos_datos[];\n"
      << "extern \"C\" const std::uint8_t morvasta_icono_rgba[];\n\n"
      << "namespace {\nconstexpr ventana::Activo ENTRADAS[] = {\n";
  for (const auto& e : entradas)
    cpp << "    {" << literal(e.ruta) << ", " << literal(ventana::tipo_por_extension(e.ruta)) << ", " << e.inicio
        << "u, " << e.largo << "u, " << e.original << "u},\n";
  cpp << "};\n}  // namespace\n\n"
      << "ventana::TablaDeActivos tabla_de_activos() {\n"
      << "  return {ENTRADAS, {morvasta_activos_datos, " << blob.size() << "u}};\n}\n\n"
      << "std::span<const std::uint8_t> icono_rgba() { return {morvasta_icono_rgba, 4096u}; }\n\n"
      << "std::vector<std::string> hashes_de_scripts() {\n  return {";
  // Order: command call, events, interface script, window operations.
  for (const char* p : {"/assets/core-", "/assets/event-", "/assets/index-", "/assets/window-"})
    cpp << literal(hashes.count(p) ? hashes[p] : "") << ", ";
  cpp << "};\n}\n";
  std::printf("generar_activos: %zu archivos, %zu contenidos distintos, %zu bytes comprimidos\n", entradas.size(),
              por_hash.size(), blob.size());
  return cpp.good() && bin.good() ? 0 : 1;
}
