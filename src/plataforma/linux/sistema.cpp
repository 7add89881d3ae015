#include <dlfcn.h>
#include <sys/utsname.h>

#include "plataforma.hpp"

namespace plataforma {

std::optional<std::string> descripcion_del_sistema() {
  utsname u{};
  if (::uname(&u) != 0 || u.sysname[0] == '\0') return std::nullopt;
  return std::string(u.sysname) + " " + u.release;
}

std::optional<std::string> version_del_webview() {
  // The library's own numbers; no display is needed to ask them. Looked up
  // when asked, so that a program without a window (morvasta-invocar)
  // starts without loading WebKitGTK and GTK; the window has it loaded.
  void* biblioteca = dlopen("libwebkit2gtk-4.1.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!biblioteca) return std::nullopt;
  using Numero = unsigned (*)();
  auto numero = [&](const char* nombre) {
    auto f = reinterpret_cast<Numero>(dlsym(biblioteca, nombre));
    return f ? std::to_string(f()) : std::string("?");
  };
  // Kept loaded: a toolkit library is not made to be unloaded.
  return numero("webkit_get_major_version") + "." + numero("webkit_get_minor_version") + "." +
         numero("webkit_get_micro_version");
}

}  // namespace plataforma
