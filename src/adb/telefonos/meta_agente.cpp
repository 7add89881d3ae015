// The agent package shipped beside the program, and its version file.
#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>

#include "telefonos_adb.hpp"
#include "archivo.hpp"
#include "ajustes_compilacion.hpp"

namespace fs = std::filesystem;

namespace {

// agente-version.json as read: a versionCode, the package's SHA-256 and
// optionally the package name.
struct MetaAgente {
  // Must be at least 100 for cargar_meta_agente to accept the package.
  std::uint64_t version_code = 0;
  // nullopt when the key is missing or null; then the package name is not checked at all.
  std::optional<std::string> application_id;
  // Compared after trimming and lowering ASCII case, so upper-case hex with spaces or a newline
  // still matches.
  std::string sha256;
};

// Reads errno, so it must be called right after the failing operation, before anything else can
// change errno.
std::string error_del_sistema(const fs::path& ruta) { return utf8_de_ruta(ruta) + ": " + std::strerror(errno); }

Resultado<std::string> leer_texto(const fs::path& ruta) {
  auto leido = leer_archivo_entero(ruta);
  if (!leido) return fallo(leido.error());
  std::string texto = std::move(*leido);
  // Only the file name goes into the message, not the full path.
  if (!utf8_valido(texto)) return fallo(utf8_de_ruta(ruta.filename()) + " no es texto UTF-8.");
  return texto;
}

// Every failure shares one prefix plus a reason. versionCode must be an unsigned JSON integer, so
// -140, 140.5 and "140" fail. sha256 must be a string. Keys not named here are ignored.
Resultado<MetaAgente> leer_meta(std::string_view texto) {
  auto malo = [](std::string_view por) {
    return fallo("agente-version.json no es un MetaAgente válido: " + std::string(por));
  };
  auto valor = leer_json(texto);
  if (!valor) return malo("no es JSON");
  if (!valor->is_object()) return malo("se esperaba un objeto");
  MetaAgente m;
  auto version = valor->find("versionCode");
  if (version == valor->end()) return malo("falta versionCode");
  if (!version->is_number_unsigned()) return malo("versionCode no es un entero sin signo");
  m.version_code = version->get<std::uint64_t>();
  auto sha = valor->find("sha256");
  if (sha == valor->end()) return malo("falta sha256");
  if (!sha->is_string()) return malo("sha256 no es un texto");
  m.sha256 = sha->get<std::string>();
  auto id = valor->find("applicationId");
  if (id != valor->end() && !id->is_null()) {
    if (!id->is_string()) return malo("applicationId no es un texto");
    m.application_id = id->get<std::string>();
  }
  return m;
}

// The file's SHA-256 in lower-case hex, read in 64 KiB blocks.
Resultado<std::string> huella_sha256(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return fallo(error_del_sistema(ruta));
  crypto_hash_sha256_state estado;
  crypto_hash_sha256_init(&estado);
  std::vector<char> bloque(64 * 1024);
  // The last read reaches end of file with a partial block; gcount gives the bytes it really read,
  // so the tail is hashed and nothing past it.
  while (f) {
    f.read(bloque.data(), static_cast<std::streamsize>(bloque.size()));
    crypto_hash_sha256_update(&estado, reinterpret_cast<const unsigned char*>(bloque.data()),
                              static_cast<unsigned long long>(f.gcount()));
  }
  // Only bad() means a read error; the eof and fail bits are the normal way out of the loop above.
  if (f.bad()) return fallo(error_del_sistema(ruta));
  unsigned char h[crypto_hash_sha256_BYTES];
  crypto_hash_sha256_final(&estado, h);
  char hex[crypto_hash_sha256_BYTES * 2 + 1];
  // Writes lower-case hex and a closing NUL, hence 2 × 32 + 1 characters.
  sodium_bin2hex(hex, sizeof hex, h, sizeof h);
  return std::string(hex);
}

bool existe(const fs::path& ruta) {
  std::error_code ec;
  // The error_code overload makes a path that cannot be checked count as missing instead of
  // throwing.
  return fs::exists(ruta, ec);
}

}  // namespace

Resultado<AgenteIncluido> cargar_meta_agente(const ContextoAdb& c) {
  fs::path apk = c.recursos / "agente.apk";
  // A relative resource folder is refused before any lookup, so neither file is ever taken from
  // the working directory.
  if (!c.recursos.is_absolute() || !existe(apk))
    return fallo(
        "Falta el archivo de la aplicación que se instala en el teléfono.\n\n"
        "Volvé a instalar Morvasta. Si el problema sigue, avisale a Brenik.");
  fs::path version = c.recursos / "agente-version.json";
  if (!existe(version)) return fallo("Falta la información de versión del agente incluida en Morvasta.");
  auto texto = leer_texto(version);
  if (!texto) return fallo(texto.error());
  auto meta = leer_meta(*texto);
  if (!meta) return fallo(meta.error());
  auto huella = huella_sha256(apk);
  if (!huella) return fallo(huella.error());
  // The hash is checked before the package name and the version floor, so a mismatch reports
  // NO_COINCIDEN even when versionCode is also below 100.
  if (minusculas_ascii(recortar(meta->sha256)) != *huella)
    return fallo("El agente incluido y su información de versión no coinciden.");
  if ((meta->application_id && recortar(*meta->application_id) != PAQUETE_AGENTE) || meta->version_code < 100)
    return fallo(
        "La aplicación para teléfonos que trae esta versión de Morvasta no es la correcta, así que no se "
        "instala en ningún equipo.\n\nVolvé a instalar Morvasta desde " +
        std::string(ajustes::DOMINIO_PROPIO) + ". Si sigue igual, avisale a Brenik.");
  return AgenteIncluido{apk, meta->version_code};
}

// Loaded once per process, from the context of the first call. Later calls, whatever their
// context, get that same result, errors included. The result is allocated and never freed, so the
// returned reference stays valid.
const Resultado<AgenteIncluido>& META_AGENTE(const ContextoAdb& c) {
  static std::once_flag una_vez;
  static const Resultado<AgenteIncluido>* meta = nullptr;
  std::call_once(una_vez, [&] { meta = new Resultado<AgenteIncluido>(cargar_meta_agente(c)); });
  return *meta;
}
