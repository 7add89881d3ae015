#include <sys/utsname.h>
#include <webkit2/webkit2.h>

#include "plataforma.hpp"

namespace plataforma {

std::optional<std::string> descripcion_del_sistema() {
  utsname u{};
  if (::uname(&u) != 0 || u.sysname[0] == '\0') return std::nullopt;
  return std::string(u.sysname) + " " + u.release;
}

std::optional<std::string> version_del_webview() {
  // The library's own numbers; no display is needed to ask them.
  return std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) +
         "." + std::to_string(webkit_get_micro_version());
}

}  // namespace plataforma
