#include "codigos_offline.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "archivo.hpp"
#include "cripto.hpp"
#include "equipos.hpp"

namespace {
constexpr std::size_t BYTES_DE_LA_LLAVE = 32;

std::string& llave() {
  static std::string l = hex_al_azar(BYTES_DE_LA_LLAVE);
  return l;
}

// The device's id salts the digest: the same digits on two phones differ.
std::string huella_de_codigo(const std::string& equipo_id, const std::string& codigo) {
  return hmac_sha256_hex(llave(), equipo_id + ":" + codigo);
}

bool es_llave(const std::string& texto) {
  if (texto.size() != BYTES_DE_LA_LLAVE * 2) return false;
  for (unsigned char c : texto)
    if (!std::isxdigit(c)) return false;
  return true;
}

Resultado<std::string> leer_llave(const std::string& ruta) {
  auto texto = leer_archivo_entero(ruta);
  if (!texto) return fallo("cannot read the codes' key " + ruta);
  std::string llave_leida = *texto;
  while (!llave_leida.empty() && std::isspace(static_cast<unsigned char>(llave_leida.back()))) llave_leida.pop_back();
  if (!es_llave(llave_leida)) return fallo(ruta + ": not a key of 64 hexadecimal digits");
  return llave_leida;
}

bool escribir_entero(int fd, const std::string& texto) {
  std::size_t hecho = 0;
  while (hecho < texto.size()) {
    ssize_t n = ::write(fd, texto.data() + hecho, texto.size() - hecho);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    hecho += static_cast<std::size_t>(n);
  }
  return true;
}

// Whole or not at all: written to a temporary file beside it (readable by
// its owner only), flushed, then linked under its name. A kill midway leaves
// no key file, never an empty one; and unlike a rename, the link never
// replaces a key that another start put there meanwhile (that one is used).
Resultado<std::string> hacer_llave(const std::string& ruta, int carpeta) {
  std::string nueva = hex_al_azar(BYTES_DE_LA_LLAVE);
  std::string temporal = ruta + ".XXXXXX";
  int fd = ::mkostemp(temporal.data(), O_CLOEXEC);
  if (fd < 0) return fallo("cannot make the codes' key " + ruta);
  bool escrito = escribir_entero(fd, nueva + "\n") && ::fsync(fd) == 0;
  bool cerrado = ::close(fd) == 0;
  if (!escrito || !cerrado) {
    ::unlink(temporal.c_str());
    return fallo("cannot write the codes' key " + ruta);
  }
  int enlazado = ::link(temporal.c_str(), ruta.c_str()) == 0 ? 0 : errno;
  ::unlink(temporal.c_str());
  if (enlazado == EEXIST) return leer_llave(ruta);
  if (enlazado != 0) return fallo("cannot make the codes' key " + ruta);
  // The new name lasts only once its folder is on disk.
  if (carpeta >= 0) ::fsync(carpeta);
  return nueva;
}

// Whether `texto` is what a start killed while it wrote a key left in its
// temporary file: the key's digits, whole or in part, and its line end.
bool es_llave_a_medias(std::string_view texto) {
  if (texto.ends_with('\n')) texto.remove_suffix(1);
  return texto.size() <= BYTES_DE_LA_LLAVE * 2 &&
         std::all_of(texto.begin(), texto.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// Removes the temporary keys ("<key>.XXXXXX") that starts killed while
// writing left beside `ruta`: never the key in use (`en_uso`), nor a file
// that holds anything else.
void quitar_temporales(const std::string& ruta, const std::string& en_uso) {
  const auto llave = std::filesystem::path(ruta);
  const std::string prefijo = llave.filename().string() + ".";
  const auto carpeta = llave.parent_path().empty() ? std::filesystem::path(".") : llave.parent_path();
  std::error_code error;
  for (const auto& entrada : std::filesystem::directory_iterator(carpeta, error)) {
    const std::string nombre = entrada.path().filename().string();
    if (nombre.size() != prefijo.size() + 6 || !nombre.starts_with(prefijo) || !entrada.is_regular_file(error) ||
        !std::all_of(nombre.begin() + prefijo.size(), nombre.end(), [](unsigned char c) { return std::isalnum(c); }))
      continue;
    auto texto = leer_archivo_entero(entrada.path().string());
    if (!texto || !es_llave_a_medias(*texto) || (!en_uso.empty() && texto->starts_with(en_uso))) continue;
    std::filesystem::remove(entrada.path(), error);
  }
}

// Whether the database holds anything made with its key.
bool usa_la_llave(Base& base) {
  auto s = base.consulta("SELECT EXISTS(SELECT 1 FROM codigos_offline)");
  return s.paso() && s.entero(0) != 0;
}

// The key as it is, or made while nothing was made with one. Temporary
// keys are removed only under the folder's lock (`tomada`).
Resultado<std::string> llave_en_su_carpeta(const std::string& ruta, Base& base, int carpeta, bool tomada) {
  std::error_code error;
  const bool existe = std::filesystem::exists(ruta, error);
  // Empty: what a start of an older build killed between making the file
  // and writing it left behind.
  const bool vacia = existe && std::filesystem::file_size(ruta, error) == 0 && !error;
  if (existe && !vacia) {
    auto llave_leida = leer_llave(ruta);
    if (llave_leida && tomada) quitar_temporales(ruta, *llave_leida);
    return llave_leida;
  }
  // A new key would turn every code already given out into a wrong one.
  if (usa_la_llave(base))
    return fallo(ruta +
                 ": the codes' key is missing or empty, and the database holds unlock codes made with it; put the "
                 "key back (a new one would refuse every code already given out)");
  if (tomada) quitar_temporales(ruta, "");
  if (vacia) std::filesystem::remove(ruta, error);
  return hacer_llave(ruta, carpeta);
}
}  // namespace

Resultado<std::string> llave_de_codigos(const std::string& ruta_de_la_base, Base& base) {
  if (ruta_de_la_base == ":memory:") return hex_al_azar(BYTES_DE_LA_LLAVE);
  const std::string ruta = ruta_de_la_base + ".llave";
  // One start at a time looks at the key's folder: a temporary key is then
  // never one that another start is still writing. A start killed midway
  // lets go of the lock with its process.
  const auto carpeta = std::filesystem::path(ruta).parent_path();
  int fd = ::open(carpeta.empty() ? "." : carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool tomada = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
  auto llave = llave_en_su_carpeta(ruta, base, fd, tomada);
  if (fd >= 0) ::close(fd);
  return llave;
}

void fijar_llave_de_codigos(std::string nueva) { llave() = std::move(nueva); }

std::string emitir_codigo_offline(Base& base, const std::string& equipo_id, std::int64_t ahora_ms) {
  std::string codigo = codigo_nuevo();
  base.cambiar("INSERT OR REPLACE INTO codigos_offline(equipo_id, codigo_hash, creado_ms) VALUES (?1, ?2, ?3)",
               equipo_id, huella_de_codigo(equipo_id, codigo), ahora_ms);
  return codigo;
}

CodigoTecleado teclear_codigo_offline(Base& base, const std::string& equipo_id, const std::string& codigo,
                                      std::int64_t ahora_ms) {
  auto equipo = equipo_por_id(base, equipo_id);
  if (!equipo) return CodigoTecleado::incorrecto;
  auto s = base.consulta("SELECT usado_ms FROM codigos_offline WHERE equipo_id = ?1 AND codigo_hash = ?2", equipo_id,
                         huella_de_codigo(equipo_id, codigo));
  CodigoTecleado resultado = !s.paso()      ? CodigoTecleado::incorrecto
                             : s.es_nulo(0) ? CodigoTecleado::aceptado
                                            : CodigoTecleado::usado;
  if (resultado == CodigoTecleado::aceptado) {
    base.cambiar("UPDATE codigos_offline SET usado_ms = ?3 WHERE equipo_id = ?1 AND codigo_hash = ?2", equipo_id,
                 huella_de_codigo(equipo_id, codigo), ahora_ms);
    equipo->estado_reportado = equipo->estado_deseado = "ACTIVE";
    if (equipo->bloqueado_por_mora) equipo->bloqueado_por_mora = false;
    equipo->intentos_offline = 0;
    anotar_en_auditoria(base, equipo_id, std::nullopt, "OFFLINE_CODE_USED", json::object(), std::nullopt, ahora_ms);
  } else {
    ++equipo->intentos_offline;
    anotar_en_auditoria(base, equipo_id, std::nullopt, "OFFLINE_CODE_REFUSED",
                        {{"motivo", resultado == CodigoTecleado::usado ? "usado" : "incorrecto"}}, std::nullopt,
                        ahora_ms);
  }
  guardar_equipo(base, *equipo);
  return resultado;
}
