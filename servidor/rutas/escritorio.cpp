// What the desktop program calls outside the session: the journal upload
// (with its own bearer credential), the update check and the version the
// server requires.
#include "areas.hpp"
#include "cripto.hpp"
#include "fechas.hpp"
#include "respuestas.hpp"

namespace {
constexpr std::size_t DIARIO_MAXIMO = 20'000;  // entries kept for the control routes

Respuesta recibir_diario(Estado& e, const Pedido& p) {
  const std::string& credencial = e.opciones.credencial_diario;
  std::string autorizacion = p.cabecera("Authorization");
  if (minusculas_ascii(autorizacion.substr(0, 7)) != "bearer ")
    return error_api(401, "credencial", "Falta la credencial del diario.");
  if (credencial.empty() || !iguales_sin_atajos(recortar(autorizacion.substr(7)), recortar(credencial)))
    return error_api(403, "credencial", "La credencial del diario no es válida.");
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  const std::string* instalacion = texto_de(*c, "instalacion");
  const std::string* sesion = texto_de(*c, "sesion");
  auto lineas = c->find("lineas");
  if (!instalacion || !sesion || lineas == c->end() || !lineas->is_array())
    return error_datos("lineas", "El lote del diario no trae sus datos.");
  // A batch may arrive twice; an entry is told apart by installation,
  // process and its sequence number.
  int nuevas = 0, repetidas = 0;
  for (const auto& linea : *lineas) {
    if (linea.is_object() && linea.contains("seq")) {
      std::string clave = *instalacion + "\n" + *sesion + "\n" + volcar(linea["seq"]);
      if (!e.diario_visto.insert(clave).second) {
        ++repetidas;
        continue;
      }
    }
    json entrada = {{"instalacion", *instalacion}, {"sesion", *sesion}, {"linea", linea}, {"ms", e.ahora()}};
    for (const char* k : {"negocioId", "version", "build", "so", "origen"})
      if (c->contains(k)) entrada[k] = (*c)[k];
    e.diario.push_back(std::move(entrada));
    ++nuevas;
  }
  if (e.diario.size() > DIARIO_MAXIMO) e.diario.erase(e.diario.begin(), e.diario.end() - DIARIO_MAXIMO);
  return con_json(200, {{"recibidas", nuevas}, {"repetidas", repetidas}});
}

// The newest update record above the program's version, among those meant
// for its target and architecture (a record without them fits any).
Respuesta buscar_actualizacion(Estado& e, const Pedido& p) {
  std::string version = p.consulta("version");
  if (!comparar_versiones(version, version)) return error_datos("version", "Falta la versión del programa.");
  const json* mejor = nullptr;
  for (const auto& r : e.actualizaciones) {
    bool para_este = true;
    for (const char* k : {"target", "arch"})
      if (r.contains(k) && r[k] != p.consulta(k)) para_este = false;
    if (!para_este || comparar_versiones(r["version"].get<std::string>(), version) <= 0) continue;
    if (!mejor || comparar_versiones(r["version"].get<std::string>(), (*mejor)["version"].get<std::string>()) > 0)
      mejor = &r;
  }
  if (!mejor) return sin_contenido();
  return con_json(200, *mejor);
}

Respuesta version_requerida(Estado& e, const Pedido&) {
  const auto& minima = e.opciones.version_minima;
  return con_json(200, {{"minima", minima ? json(*minima) : json(nullptr)}, {"url", e.opciones.url_descarga}});
}
}  // namespace

void rutas_de_escritorio(Rutas& api) {
  api.agregar("POST", "/api/diario", Acceso::publico, recibir_diario);
  api.agregar("GET", "/api/escritorio/actualizacion", Acceso::publico, buscar_actualizacion);
  api.agregar("GET", "/api/escritorio/version", Acceso::publico, version_requerida);
}
