/*
 * On POSIX a path's native form is already bytes, so UTF-8 text names it unchanged; only what
 * comes back is repaired to valid UTF-8.
 */
#include "texto_del_sistema.hpp"

#include "utf8.hpp"

std::filesystem::path ruta_desde_utf8(std::string_view utf8) { return std::filesystem::path(std::string(utf8)); }

std::string utf8_de_ruta(const std::filesystem::path& ruta) { return utf8_con_reemplazo(ruta.native()); }

std::string texto_de_error(const std::error_code& error) { return utf8_con_reemplazo(error.message()); }
