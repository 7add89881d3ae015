// Safe file names for exports, and creating a file under a name nobody has.
#include <string>

#include "exportar_a_descargas.hpp"
#include "plataforma.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t CARACTERES_MAXIMOS_DE_RAIZ = 120;
constexpr std::size_t BYTES_MAXIMOS_DE_EXTENSION = 10;  // after the dot
constexpr int CANDIDATOS = 200;
// What numbering may add: " (200)".
constexpr std::size_t BYTES_DE_NUMERO = 6;

bool es_control(char32_t c) { return c <= 0x1F || (c >= 0x7F && c <= 0x9F); }

// Windows opens these as devices, with any extension and with blanks or
// dots after them; "¹²³" count as digits there.
bool es_nombre_de_dispositivo(std::string_view nombre) {
  std::string base(nombre.substr(0, nombre.find('.')));
  while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.pop_back();
  for (char& c : base)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::string_view fijo : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
    if (base == fijo) return true;
  if (!base.starts_with("COM") && !base.starts_with("LPT")) return false;
  std::string_view numero = std::string_view(base).substr(3);
  if (numero.size() == 1) return numero[0] >= '0' && numero[0] <= '9';
  return numero == "\u00B9" || numero == "\u00B2" || numero == "\u00B3";
}

// The first `caracteres` scalar values of `texto`, and no more than
// `bytes` bytes of it, never cutting one in half.
std::string cortar(std::string_view texto, std::size_t caracteres, std::size_t bytes) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < caracteres && pos < texto.size(); ++n) {
    std::size_t siguiente = pos;
    siguiente_codigo(texto, siguiente);
    if (siguiente > bytes) break;
    pos = siguiente;
  }
  return std::string(texto.substr(0, pos));
}

// Stem and extension at the last dot, when that dot is not the first
// character.
std::pair<std::string_view, std::string_view> partir(std::string_view nombre) {
  std::size_t punto = nombre.rfind('.');
  if (punto == std::string_view::npos || punto == 0) return {nombre, {}};
  return {nombre.substr(0, punto), nombre.substr(punto)};
}

}  // namespace

std::string limpiar_nombre_de_archivo(std::string_view nombre) {
  if (std::size_t barra = nombre.find_last_of("/\\"); barra != std::string_view::npos) nombre.remove_prefix(barra + 1);
  std::string limpio;
  for (std::size_t pos = 0; pos < nombre.size();) {
    char32_t c = siguiente_codigo(nombre, pos);
    if (es_control(c) || std::u32string_view(U"\"*:<>?|").find(c) != std::u32string_view::npos) continue;
    agregar_utf8(limpio, c);
  }
  std::string nombre_limpio(recortar(limpio));
  while (!nombre_limpio.empty() && (nombre_limpio.back() == '.' || nombre_limpio.back() == ' '))
    nombre_limpio.pop_back();
  if (nombre_limpio.empty()) return {};

  auto [raiz_vista, extension_vista] = partir(nombre_limpio);
  if (extension_vista.size() > BYTES_MAXIMOS_DE_EXTENSION + 1) {  // the dot and up to 10 bytes
    raiz_vista = nombre_limpio;
    extension_vista = {};
  }
  std::string raiz(raiz_vista), extension(extension_vista);
  if (es_nombre_de_dispositivo(nombre_limpio)) raiz = "archivo-" + raiz;
  // Where names are limited by bytes, a long name is cut rather than
  // refused, leaving room for the number a repeated export adds.
  std::size_t bytes = plataforma::BYTES_MAXIMOS_DE_NOMBRE;
  if (bytes != static_cast<std::size_t>(-1)) bytes -= BYTES_DE_NUMERO + extension.size();
  return cortar(raiz, CARACTERES_MAXIMOS_DE_RAIZ, bytes) + extension;
}

Resultado<fs::path> crear_archivo_unico(const fs::path& carpeta, std::string_view nombre, std::string_view bytes) {
  // The platform's folder creation: on Windows the C library's would give
  // its own English words ("File name too long" for a missing drive).
  if (auto creada = plataforma::crear_carpeta_con_padres(carpeta); !creada) return fallo(creada.error());
  auto [raiz, extension] = partir(nombre);
  for (int numero = 1; numero <= CANDIDATOS; ++numero) {
    std::string candidato(nombre);
    if (numero > 1) candidato = std::string(raiz) + " (" + std::to_string(numero) + ")" + std::string(extension);
    fs::path ruta = carpeta / ruta_desde_utf8(candidato);
    auto creado = plataforma::crear_archivo_nuevo(ruta, bytes);
    if (!creado) return fallo(creado.error());
    if (*creado) return ruta;
  }
  return fallo("hay demasiados archivos con ese nombre");
}
