#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "plataforma.hpp"

extern char** environ;

namespace plataforma {

Resultado<void> lanzar_programa(const std::string& programa, const std::vector<std::string>& argumentos) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(programa.c_str()));
  for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&acciones, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  // Only the three standard streams live on in the child.
  posix_spawn_file_actions_addclosefrom_np(&acciones, 3);

  pid_t pid = 0;
  int error = posix_spawnp(&pid, programa.c_str(), &acciones, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  if (error != 0) return fallo(std::strerror(error));

  // Reap it when it ends so no zombie stays behind.
  std::thread([pid] {
    int estado = 0;
    while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

Resultado<void> mostrar_en_carpeta(const std::filesystem::path& archivo) {
  // No file manager call selects a file everywhere; opening its folder does.
  return lanzar_programa("xdg-open", {archivo.parent_path().string()});
}

}  // namespace plataforma
