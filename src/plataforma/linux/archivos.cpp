#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "plataforma.hpp"

namespace plataforma {

Resultado<void> escribir_archivo_privado(const std::filesystem::path& ruta, std::string_view contenido) {
  int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return fallo(std::strerror(errno));
  // O_CREAT's mode does not apply to a file that was already there.
  if (::fchmod(fd, 0600) != 0) {
    int error = errno;
    ::close(fd);
    return fallo(std::strerror(error));
  }
  std::size_t escrito = 0;
  while (escrito < contenido.size()) {
    ssize_t n = ::write(fd, contenido.data() + escrito, contenido.size() - escrito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : EIO;
      ::close(fd);
      return fallo(std::strerror(error));
    }
    escrito += static_cast<std::size_t>(n);
  }
  ::fsync(fd);
  if (::close(fd) != 0 && errno != EINTR) return fallo(std::strerror(errno));
  return {};
}

}  // namespace plataforma
