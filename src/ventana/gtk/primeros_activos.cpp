/*
 * Decodes the page and the /assets/index- files on a std::async thread at construction; tomar
 * waits for that work once, then hands each result out a single time by erasing it.
 */
#include "primeros_activos.hpp"

#include <algorithm>

namespace ventana::detalle {

namespace {

bool es_de_los_primeros(std::string_view ruta) { return ruta == "/index.html" || ruta.starts_with("/assets/index-"); }

}  // namespace

PrimerosActivos::PrimerosActivos(const TablaDeActivos& tabla)
    : pendientes_(std::async(std::launch::async, [tabla] {
        Listos listos;
        for (const Activo& a : tabla.entradas())
          if (es_de_los_primeros(a.ruta)) listos.emplace_back(a.ruta, tabla.contenido(a));
        return listos;
      })) {}

std::optional<Resultado<std::string>> PrimerosActivos::tomar(std::string_view ruta) {
  // get() leaves the future invalid, so only the first call waits and moves the list in.
  if (pendientes_.valid()) listos_ = pendientes_.get();
  auto it = std::find_if(listos_.begin(), listos_.end(), [&](const auto& l) { return l.first == ruta; });
  if (it == listos_.end()) return std::nullopt;
  auto contenido = std::move(it->second);
  listos_.erase(it);
  return contenido;
}

}  // namespace ventana::detalle
