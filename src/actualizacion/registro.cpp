// The release record the back end answers, and the two members the program
// reads on its own: `obligatoria` and `novedades`.
#include <algorithm>
#include <array>
#include <set>

#include "actualizacion.hpp"

namespace {

constexpr std::array<std::string_view, 3> MIEMBROS_DE_NOVEDAD = {"version", "fecha", "notas"};

std::string falta(std::string_view campo) {
  return "the `" + std::string(campo) + "` field was not set on the updater response";
}

// A text for the journal: bounded and valid UTF-8 whatever the server sent.
std::string citar(std::string_view texto) {
  constexpr std::size_t MAXIMO = 64;
  return utf8_con_reemplazo(std::string(texto.substr(0, MAXIMO)));
}

const std::string* texto_de(const json& objeto, std::string_view clave) {
  auto it = objeto.find(clave);
  return it != objeto.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

// True when an entry of the top-level `novedades` array names one of its
// three members twice. Parsing keeps only the last copy, so this reads
// the raw text again, following the parser's events.
bool novedad_con_repetidos(std::string_view texto) {
  struct Marco {
    bool objeto;
    std::set<std::string> claves;
    std::string clave;  // the member whose value is being read
  };
  std::vector<Marco> pila;
  bool repetida = false;
  // Returning true always keeps the events in step with the nesting.
  auto vigilar = [&](int, json::parse_event_t evento, json& valor) {
    using E = json::parse_event_t;
    if (evento == E::object_start || evento == E::array_start) pila.push_back({evento == E::object_start, {}, {}});
    if ((evento == E::object_end || evento == E::array_end) && !pila.empty()) pila.pop_back();
    if (evento == E::key && !pila.empty()) {
      Marco& m = pila.back();
      m.clave = valor.get<std::string>();
      bool en_novedad = pila.size() == 3 && pila[0].objeto && pila[0].clave == "novedades" && !pila[1].objeto;
      bool propia = std::ranges::find(MIEMBROS_DE_NOVEDAD, m.clave) != MIEMBROS_DE_NOVEDAD.end();
      if (en_novedad && propia && !m.claves.insert(m.clave).second) repetida = true;
    }
    return pila.size() < PROFUNDIDAD_MAXIMA_JSON;
  };
  json ignorado = json::parse(texto.begin(), texto.end(), vigilar, /*allow_exceptions=*/false);
  (void)ignorado;
  return repetida;
}

std::optional<registro> leer_novedad(const json& n) {
  registro salida = registro::object();
  if (n.is_array()) {
    if (n.size() != 3 || !std::ranges::all_of(n, [](const json& t) { return t.is_string(); })) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i) salida[MIEMBROS_DE_NOVEDAD[i]] = n[i];
    return salida;
  }
  if (!n.is_object()) return std::nullopt;
  for (auto miembro : MIEMBROS_DE_NOVEDAD) {
    const std::string* t = texto_de(n, miembro);
    if (!t) return std::nullopt;
    salida[miembro] = *t;
  }
  return salida;
}

}  // namespace

Resultado<Actualizacion> leer_registro(std::string_view texto) {
  auto datos = leer_json(texto);
  if (!datos || !datos->is_object()) return fallo("the updater response is not a JSON object");
  const std::string* version = texto_de(*datos, "version");
  if (!version) return fallo(falta("version"));
  if (!comparar_versiones(*version, *version))
    return fallo("the `version` field is not a semantic version: " + citar(*version));

  // A record for every platform carries url and signature per target.
  const json* fuente = &*datos;
  auto plataformas = datos->find("platforms");
  if (!datos->contains("url") && plataformas != datos->end() && plataformas->is_object()) {
    std::string clave = std::string(OBJETIVO_ACTUALIZACION) + "-" + std::string(ARQUITECTURA_ACTUALIZACION);
    auto it = plataformas->find(clave);
    if (it == plataformas->end() || !it->is_object())
      return fallo("the platform " + clave + " was not found on the updater response");
    fuente = &*it;
  }
  const std::string* url = texto_de(*fuente, "url");
  if (!url) return fallo(falta("url"));
  const std::string* firma = texto_de(*fuente, "signature");
  if (!firma) return fallo(falta("signature"));
  return Actualizacion{*version, *url, *firma, std::move(*datos)};
}

bool leer_obligatoria(const json& datos) {
  auto it = datos.find("obligatoria");
  return it != datos.end() && it->is_boolean() && it->get<bool>();
}

registro leer_novedades(const json& datos, std::string_view texto) {
  auto it = datos.find("novedades");
  if (it == datos.end() || !it->is_array() || novedad_con_repetidos(texto)) return registro::array();
  registro lista = registro::array();
  for (const json& n : *it) {
    auto novedad = leer_novedad(n);
    if (!novedad) return registro::array();  // one bad entry empties the list
    lista.push_back(std::move(*novedad));
  }
  return lista;
}
