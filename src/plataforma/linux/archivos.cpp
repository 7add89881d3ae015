#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "plataforma.hpp"
#include "texto_del_sistema.hpp"

namespace plataforma {
namespace {

// Writes all of `contenido`; 0, or the errno of the failed write.
int escribir_todo(int fd, std::string_view contenido) {
  std::size_t escrito = 0;
  while (escrito < contenido.size()) {
    ssize_t n = ::write(fd, contenido.data() + escrito, contenido.size() - escrito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    escrito += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace

Resultado<void> escribir_archivo_privado(const std::filesystem::path& ruta, std::string_view contenido) {
  int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return fallo(std::strerror(errno));
  // O_CREAT's mode does not apply to a file that was already there.
  int error = ::fchmod(fd, 0600) != 0 ? errno : escribir_todo(fd, contenido);
  if (error != 0) {
    ::close(fd);
    return fallo(std::strerror(error));
  }
  ::fsync(fd);
  if (::close(fd) != 0 && errno != EINTR) return fallo(std::strerror(errno));
  return {};
}

Resultado<bool> crear_archivo_nuevo(const std::filesystem::path& ruta, std::string_view contenido) {
  // O_EXCL makes the test for a free name and the creation one step, and
  // never follows a symbolic link left under that name.
  int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    return fallo(std::strerror(errno));
  }
  int error = escribir_todo(fd, contenido);
  // A failed close can be the first report of a failed delayed write.
  if (::close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  if (error != 0) {
    ::unlink(ruta.c_str());
    return fallo(std::strerror(error));
  }
  return true;
}

Resultado<void> crear_carpeta_con_padres(const std::filesystem::path& carpeta) {
  std::error_code ec;
  std::filesystem::create_directories(carpeta, ec);
  if (ec) return fallo(texto_de_error(ec));
  return {};
}

Resultado<std::filesystem::path> crear_carpeta_privada(const std::filesystem::path& dentro) {
  if (auto creada = crear_carpeta_con_padres(dentro); !creada) return fallo(creada.error());
  // mkdtemp picks an unused name and creates the folder with mode 0700.
  std::string plantilla = (dentro / "XXXXXX").string();
  if (!::mkdtemp(plantilla.data())) return fallo(std::strerror(errno));
  return std::filesystem::path(plantilla);
}

}  // namespace plataforma
