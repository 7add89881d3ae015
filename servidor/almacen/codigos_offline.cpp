#include "codigos_offline.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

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
Resultado<std::string> hacer_llave(const std::string& ruta) {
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
  const auto carpeta = std::filesystem::path(ruta).parent_path();
  if (int d = ::open(carpeta.empty() ? "." : carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
    ::fsync(d);
    ::close(d);
  }
  return nueva;
}

// Whether the database holds anything made with its key.
bool usa_la_llave(Base& base) {
  auto s = base.consulta("SELECT EXISTS(SELECT 1 FROM codigos_offline)");
  return s.paso() && s.entero(0) != 0;
}
}  // namespace

Resultado<std::string> llave_de_codigos(const std::string& ruta_de_la_base, Base& base) {
  if (ruta_de_la_base == ":memory:") return hex_al_azar(BYTES_DE_LA_LLAVE);
  const std::string ruta = ruta_de_la_base + ".llave";
  std::error_code error;
  if (!std::filesystem::exists(ruta, error)) return hacer_llave(ruta);
  // What a start of an older build killed between making the file and
  // writing it left behind; while nothing was made with a key, it is as if
  // there were none.
  if (std::filesystem::file_size(ruta, error) == 0 && !error && !usa_la_llave(base)) {
    std::filesystem::remove(ruta, error);
    return hacer_llave(ruta);
  }
  return leer_llave(ruta);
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
