#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "plataforma.hpp"

extern char** environ;

namespace plataforma {
namespace {

// Starts a child with its standard streams on /dev/null and nothing else
// of ours open, reaped by a thread when it ends. `en_el_path`: a bare name
// is looked up on PATH. `sesion_propia`: a session of its own, so that the
// end of ours (or of our terminal) never reaches it.
Resultado<void> arrancar_suelto(const std::string& programa, const std::vector<std::string>& argumentos,
                                bool en_el_path, bool sesion_propia) {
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
  posix_spawnattr_t atributos;
  posix_spawnattr_init(&atributos);
  if (sesion_propia) posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSID);

  pid_t pid = 0;
  int error = en_el_path ? posix_spawnp(&pid, programa.c_str(), &acciones, &atributos, argv.data(), environ)
                         : posix_spawn(&pid, programa.c_str(), &acciones, &atributos, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  posix_spawnattr_destroy(&atributos);
  if (error != 0) return fallo(std::strerror(error));

  // Reap it when it ends so no zombie stays behind.
  std::thread([pid] {
    int estado = 0;
    while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace

Resultado<void> lanzar_programa(const std::string& programa, const std::vector<std::string>& argumentos) {
  return arrancar_suelto(programa, argumentos, true, false);
}

Resultado<void> iniciar_instalador(const std::string& lanzador, const std::string& programa,
                                   const std::vector<std::string>& argumentos) {
  if (lanzador.empty())
    return fallo("esta versión para Linux no tiene con qué instalar: falta el lanzador del instalador");
  if (lanzador.front() != '/') return fallo("el lanzador del instalador no es una ruta completa: " + lanzador);
  std::vector<std::string> todos{programa};
  todos.insert(todos.end(), argumentos.begin(), argumentos.end());
  auto r = arrancar_suelto(lanzador, todos, false, true);
  if (!r) return fallo(lanzador + ": " + r.error());
  return {};
}

std::string nombre_de_programa(std::string_view base) { return std::string(base); }

std::optional<std::filesystem::path> buscar_en_path(std::string_view nombre) {
  std::string lista;
  if (const char* path = std::getenv("PATH")) {
    lista = path;
  } else {
    // What execvp would search without PATH.
    lista.resize(confstr(_CS_PATH, nullptr, 0));
    confstr(_CS_PATH, lista.data(), lista.size());
    lista.resize(std::strlen(lista.c_str()));
  }
  for (std::size_t inicio = 0; inicio <= lista.size();) {
    std::size_t fin = std::min(lista.find(':', inicio), lista.size());
    std::string_view carpeta(lista.data() + inicio, fin - inicio);
    inicio = fin + 1;
    if (carpeta.empty() || carpeta.front() != '/') continue;
    std::filesystem::path ruta = std::filesystem::path(carpeta) / nombre;
    std::error_code ec;
    if (std::filesystem::is_regular_file(ruta, ec) && access(ruta.c_str(), X_OK) == 0) return ruta;
  }
  return std::nullopt;
}

Resultado<void> mostrar_en_carpeta(const std::filesystem::path& archivo) {
  // No file manager call selects a file everywhere; opening its folder does.
  return abrir_con_el_sistema(archivo.parent_path().string());
}

Resultado<void> abrir_con_el_sistema(std::string_view direccion) {
  // Looked up here rather than by posix_spawnp, which would also try the
  // current folder for an empty PATH entry.
  auto abridor = buscar_en_path("xdg-open");
  if (!abridor) return fallo(std::strerror(ENOENT));
  return lanzar_programa(abridor->string(), {std::string(direccion)});
}

}  // namespace plataforma
