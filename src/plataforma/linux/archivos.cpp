#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "plataforma.hpp"

namespace plataforma {

Resultado<void> reemplazar_archivo(const std::filesystem::path& destino, std::string_view contenido,
                                   const std::filesystem::path& temporal) {
  int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fallo(std::strerror(errno));
  int error = 0;
  for (std::size_t hecho = 0; hecho < contenido.size() && error == 0;) {
    ssize_t n = ::write(fd, contenido.data() + hecho, contenido.size() - hecho);
    if (n > 0) hecho += static_cast<std::size_t>(n);
    else if (n == 0) error = EIO;
    else if (errno != EINTR) error = errno;
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporal.c_str(), destino.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporal.c_str());
    return fallo(std::strerror(error));
  }
  return {};
}

}  // namespace plataforma
