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

// Finds an entry of the top-level `novedades` array that names one of its
// three members twice. Parsing keeps only the last copy, so this follows the
// raw text's events again; it builds nothing (the library's callback parser
// would rescan a container each time an object in it closes).
class BuscarRepetidos {
 public:
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return abrir(true); }
  bool start_array(std::size_t) { return abrir(false); }
  bool end_object() { return cerrar(); }
  bool end_array() { return cerrar(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  bool key(json::string_t& clave) {
    Marco& m = pila_.back();
    m.clave = clave;
    bool en_novedad = pila_.size() == 3 && pila_[0].objeto && pila_[0].clave == "novedades" && !pila_[1].objeto;
    bool propia = std::ranges::find(MIEMBROS_DE_NOVEDAD, clave) != MIEMBROS_DE_NOVEDAD.end();
    if (en_novedad && propia && !m.claves.insert(clave).second) repetido = true;
    return !repetido;  // one is enough
  }

  bool repetido = false;

 private:
  struct Marco {
    bool objeto;
    std::set<std::string> claves;
    std::string clave;  // the member whose value is being read
  };

  bool abrir(bool objeto) {
    if (pila_.size() >= PROFUNDIDAD_MAXIMA_JSON) return false;
    pila_.push_back({objeto, {}, {}});
    return true;
  }
  bool cerrar() {
    pila_.pop_back();
    return true;
  }

  std::vector<Marco> pila_;
};

bool novedad_con_repetidos(std::string_view texto) {
  BuscarRepetidos buscar;
  try {
    (void)json::sax_parse(texto.begin(), texto.end(), &buscar);
  } catch (const json::exception&) {
  }
  return buscar.repetido;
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
