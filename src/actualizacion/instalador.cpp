// The verified installer on disk and the order that starts it. The bytes
// go to a new file in a new folder that only this user may enter, so
// nothing can put another file in their place between the check of the
// signature and the installer's start.
#include "actualizacion.hpp"
#include "plataforma.hpp"

namespace {

// Earlier installs' folders: their installers ran long ago. Best effort; a
// file still open stays where it is.
void quitar_anteriores(const std::filesystem::path& base) {
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(base, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::error_code ignorado;
    std::filesystem::remove_all(it->path(), ignorado);
  }
}

}  // namespace

OrdenDeInstalacion orden_de_instalacion(const std::filesystem::path& archivo, std::string_view bytes) {
  // A setup executable shows its progress without questions (/P) and opens
  // the program again when done (/R).
  if (bytes.starts_with("MZ")) return {utf8_de_ruta(archivo), {"/P", "/R"}};
  // Windows Installer: a progress bar and no questions, a prompt before any
  // restart, and the package's property that opens the program afterwards.
  return {"msiexec", {"/i", utf8_de_ruta(archivo), "/passive", "/promptrestart", "AUTOLAUNCHAPP=True"}};
}

Resultado<OrdenDeInstalacion> guardar_instalador(std::string_view bytes,
                                                 const std::function<Resultado<std::filesystem::path>()>& carpeta) {
  auto base = carpeta();
  if (!base) return fallo("no folder for the installer: " + base.error());
  quitar_anteriores(*base);
  auto privada = plataforma::crear_carpeta_privada(*base);
  if (!privada) return fallo("the installer's folder could not be made: " + privada.error());
  auto archivo = *privada / (bytes.starts_with("MZ") ? "morvasta-instalador.exe" : "morvasta-instalador.msi");
  // The folder is new and ours alone, so the name is free unless someone
  // else got in: then nothing is started.
  auto creado = plataforma::crear_archivo_nuevo(archivo, bytes);
  if (!creado) return fallo("the installer could not be written: " + creado.error());
  if (!*creado) return fallo("the installer's name was taken in its new folder");
  return orden_de_instalacion(archivo, bytes);
}
