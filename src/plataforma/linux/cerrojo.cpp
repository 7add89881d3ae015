/*
 * Holds an exclusive flock on a file for the object's lifetime: the constructor waits until the
 * lock is granted, and the destructor gives it back.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "plataforma.hpp"

namespace plataforma {

CerrojoDeArchivo::CerrojoDeArchivo(const std::filesystem::path& ruta) {
  int fd = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // LOCK_EX blocks until the lock is granted. EINTR retries, and any other error closes the file
  // and leaves manija_ unset.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return;
    }
  }
  manija_ = fd;
}

CerrojoDeArchivo::~CerrojoDeArchivo() {
  // Closing the descriptor releases the lock.
  if (manija_ != -1) ::close(static_cast<int>(manija_));
}

}  // namespace plataforma
