// Clients: the searchable list, a new client, one client with its credits,
// and changes. The client form's rules are checked here too. Every query
// names the session's own business.
#include "areas.hpp"
#include "busqueda.hpp"
#include "cartera.hpp"
#include "credito_comun.hpp"
#include "credito_json.hpp"
#include "idempotencia.hpp"
#include "respuestas.hpp"

namespace {
// listar compares the number of rows left after the cursor with this size to decide whether a next
// cursor is given.
constexpr int POR_PAGINA = 30;
// Checked before each row is added, so only rows that are kept count toward it.
constexpr std::size_t REFERENCIAS_MAXIMAS = 3;

using Lectura = std::expected<void, Respuesta>;

// A member that may be a text, null or absent; absent keeps `destino`.
Lectura leer_opcional(const json& c, const char* clave, std::size_t maximo, std::optional<std::string>& destino) {
  // An absent member leaves `destino` as it was, which is what lets a change send only the fields
  // it alters.
  if (!c.contains(clave)) return {};
  auto t = leer_texto(c, clave, maximo, "Hasta " + std::to_string(maximo) + " letras.");
  if (!t) return std::unexpected(t.error());
  destino = *t;
  return {};
}

Lectura leer_telefono(const json& c, const char* clave, std::optional<std::string>& destino) {
  if (auto r = leer_opcional(c, clave, 30, destino); !r) return r;
  // Only a value that ended up in `destino` is checked; no value passes.
  if (destino && !telefono_valido(*destino))
    return std::unexpected(error_datos(clave, "Revisá el número: le faltan o le sobran dígitos."));
  return {};
}

// Up to three people to call; rows left entirely blank are dropped.
std::expected<json, Respuesta> leer_referencias(const json& lista) {
  json salida = json::array();
  // Null gives an empty list, so a change that sends null clears the client's references.
  if (lista.is_null()) return salida;
  if (!lista.is_array()) return std::unexpected(error_datos("referencias", "Las referencias van en una lista."));
  for (const auto& r : lista) {
    if (!r.is_object()) return std::unexpected(error_datos("referencias", "Cada referencia lleva nombre y teléfono."));
    std::optional<std::string> nombre, telefono, relacion;
    // Each member has its own length limit, but the error names only "referencias" and that limit,
    // not which member was too long.
    for (auto [clave, maximo, destino] : {std::tuple{"nombre", 120, &nombre}, std::tuple{"telefono", 30, &telefono},
                                          std::tuple{"relacion", 40, &relacion}}) {
      auto t = leer_texto(r, clave, maximo, "Hasta " + std::to_string(maximo) + " letras.");
      if (!t) return std::unexpected(error_datos("referencias", "Hasta " + std::to_string(maximo) + " letras."));
      *destino = *t;
    }
    // A fully blank row is dropped before the count, so it never uses up one of the three places.
    if (!nombre && !telefono && !relacion) continue;
    if (!nombre) return std::unexpected(error_datos("referencias", "A la referencia le falta el nombre."));
    if (!telefono) return std::unexpected(error_datos("referencias", "A la referencia le falta el teléfono."));
    if (!telefono_valido(*telefono))
      return std::unexpected(error_datos("referencias", "Revisá el teléfono de la referencia."));
    // Example: three filled rows and a blank one are accepted; four filled rows are refused at the
    // fourth.
    if (salida.size() == REFERENCIAS_MAXIMAS)
      return std::unexpected(error_datos("referencias", "Van hasta 3 referencias."));
    salida.push_back({{"nombre", nombre_limpio(*nombre)},
                      {"telefono", *telefono},
                      {"relacion", relacion ? json(*relacion) : json(nullptr)}});
  }
  return salida;
}

// The client body over `datos`: each member present is checked and taken.
Lectura leer_cliente(const json& c, ClienteNuevo& datos, bool nuevo) {
  // On creation a missing name becomes "" and fails the two-character check; on a change the name
  // is checked only when sent.
  if (nuevo || c.contains("nombre")) {
    const std::string* nombre = texto_de(c, "nombre");
    datos.nombre = nombre ? nombre_limpio(*nombre) : "";
    if (caracteres(datos.nombre) < 2) return std::unexpected(error_datos("nombre", "Escribí el nombre del cliente."));
    if (caracteres(datos.nombre) > 120) return std::unexpected(error_datos("nombre", "Hasta 120 letras."));
  }
  for (auto [clave, maximo, destino] :
       {std::tuple{"documento", 40, &datos.documento}, std::tuple{"direccion", 300, &datos.direccion},
        std::tuple{"notas", 1000, &datos.notas}, std::tuple{"correo", 120, &datos.correo}})
    if (auto r = leer_opcional(c, clave, maximo, *destino); !r) return r;
  // The address is validated as typed, and then the form correo_normal gives is what gets stored.
  if (datos.correo) {
    if (!correo_valido(*datos.correo)) return std::unexpected(error_datos("correo", "Ese correo no parece completo."));
    datos.correo = correo_normal(*datos.correo);
  }
  for (auto [clave, destino] : {std::pair{"telefono", &datos.telefono}, std::pair{"telefono2", &datos.telefono2}})
    if (auto r = leer_telefono(c, clave, *destino); !r) return r;
  // References are replaced as a whole when the member is present; absent keeps the ones already
  // saved.
  if (c.contains("referencias")) {
    auto refs = leer_referencias(c["referencias"]);
    if (!refs) return std::unexpected(refs.error());
    datos.referencias = *refs;
  }
  return {};
}

// Each person once in the business: a document (compared without blanks,
// dashes or case) another client already holds is refused, naming that client.
std::optional<Respuesta> documento_de_otro(Base& base, const std::string& negocio_id, const ClienteNuevo& datos,
                                           const std::string& propio_id = "") {
  // An empty key skips the check, so any number of clients may have "N/A" or no document.
  const std::string clave = clave_de_documento(datos.documento.value_or(""));
  if (clave.empty()) return std::nullopt;
  // Every client of the business is scanned; `propio_id` excludes the client being changed, and
  // crear passes none.
  for (const auto& c : clientes_del_negocio(base, negocio_id))
    if (c.id != propio_id && clave_de_documento(c.datos.documento.value_or("")) == clave)
      return error_api(409, "documento_repetido",
                       "Ese documento ya es de «" + c.datos.nombre +
                           "»: revisá el número, o buscá a esa persona en "
                           "Clientes.",
                       {{"campo", "documento"}, {"clienteId", c.id}});
  return std::nullopt;
}

// ---- The list's order and its cursor ----

// Clients go by name without accents, then id; a cursor is the last key
// given, written in hexadecimal, so a page never repeats or skips a client
// that existed when the first page was read.
using Orden = std::pair<std::string, std::string>;

// Joins name and id with byte 0x1f and writes each byte as two lower-case hex digits. Example:
// name "a", id "1" gives "611f31".
std::string cursor_de(const Orden& k) {
  static const char* const CIFRAS = "0123456789abcdef";
  std::string texto = k.first + '\x1f' + k.second, hex;
  for (unsigned char c : texto) {
    hex += CIFRAS[c >> 4];
    hex += CIFRAS[c & 15];
  }
  return hex;
}

std::optional<Orden> clave_de_cursor(const std::string& cursor) {
  // Only lower-case hex is read, so a cursor with upper-case digits is refused just like an odd
  // length or one over 2000 characters.
  if (cursor.size() % 2 != 0 || cursor.size() > 2000) return std::nullopt;
  std::string texto;
  for (std::size_t i = 0; i < cursor.size(); i += 2) {
    auto cifra = [](char c) { return std::string_view("0123456789abcdef").find(c); };
    auto alto = cifra(cursor[i]), bajo = cifra(cursor[i + 1]);
    if (alto == std::string_view::npos || bajo == std::string_view::npos) return std::nullopt;
    texto += static_cast<char>(alto * 16 + bajo);
  }
  // The text is split at the first separator; everything after it becomes the id.
  auto sep = texto.find('\x1f');
  if (sep == std::string::npos) return std::nullopt;
  return Orden{texto.substr(0, sep), texto.substr(sep + 1)};
}

// The newline separators stop a match from spanning two fields: the end of one phone's digits and
// the start of the next cannot form the searched digits.
bool coincide_cliente(const Busqueda& b, const ClienteNuevo& d) {
  std::string documento = d.documento.value_or("");
  return coincide(b, normalizar_texto(d.nombre) + "\n" + normalizar_texto(documento),
                  solo_digitos(d.telefono.value_or("")) + "\n" + solo_digitos(d.telefono2.value_or("")) + "\n" +
                      solo_digitos(documento));
}

// Filters all of the business's clients by the search, keeps only the keys after the cursor,
// sorts, and gives the first 30. Example: 31 matches give 30 items and a cursor from the 30th key;
// the next request gets only the 31st.
Respuesta listar(Estado& e, const Pedido& p) {
  const Busqueda busqueda(p.consulta("q"));
  std::optional<Orden> desde;
  if (const std::string cursor = p.consulta("cursor"); !cursor.empty()) {
    desde = clave_de_cursor(cursor);
    if (!desde) return error_datos("cursor", "La página pedida no existe.");
  }
  std::vector<std::pair<Orden, ClienteGuardado>> filas;
  for (auto& c : clientes_del_negocio(e.base(), p.sesion->negocio_id)) {
    if (!coincide_cliente(busqueda, c.datos)) continue;
    Orden k{normalizar_texto(c.datos.nombre), c.id};
    // Strictly after the cursor, so the last client of the previous page is not shown again.
    if (desde && k <= *desde) continue;
    filas.emplace_back(std::move(k), std::move(c));
  }
  // Sorting follows filtering, and every remaining client is sorted on each request, not only the
  // page.
  std::sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  json items = json::array();
  for (std::size_t i = 0; i < filas.size() && i < POR_PAGINA; ++i) items.push_back(cliente_json(filas[i].second));
  json siguiente = filas.size() > POR_PAGINA ? json(cursor_de(filas[POR_PAGINA - 1].first)) : json(nullptr);
  return con_json(200, {{"items", items}, {"siguiente", siguiente}});
}

Respuesta crear(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  ClienteNuevo datos;
  if (auto r = leer_cliente(*c, datos, true); !r) return r.error();
  // The document check and the insert run in the same transaction.
  return en_una_transaccion(e, [&] {
    if (auto tomado = documento_de_otro(e.base(), p.sesion->negocio_id, datos)) return *tomado;
    std::string id = crear_cliente(e.base(), p.sesion->negocio_id, datos, e.ahora());
    // The answer is read back from the base rather than built from `datos`.
    return con_json(201, *cliente_json(e.base(), p.sesion->negocio_id, id));
  });
}

Respuesta traer(Estado& e, const Pedido& p) {
  Contexto ctx = al_dia(e, p);
  auto cliente = cargar_cliente(e.base(), ctx.negocio_id, p.parametros[0]);
  if (!cliente) return error_no_encontrado();
  json creditos = json::array();
  std::vector<std::string> ids;
  // All ids are read to the end before any credit is loaded with further queries.
  auto s = e.base().consulta("SELECT id FROM creditos WHERE cliente_id = ?1 AND negocio_id = ?2 ORDER BY numero DESC",
                             cliente->id, ctx.negocio_id);
  while (s.paso()) ids.push_back(s.texto(0));
  for (const auto& id : ids) {
    auto c = cargar_credito(e.base(), ctx.negocio_id, id);
    creditos.push_back(credito_json(e.base(), ctx, *c, situacion_de(*c, ctx), false));
  }
  return con_json(200, {{"cliente", cliente_json(*cliente)}, {"creditos", creditos}});
}

Respuesta cambiar(Estado& e, const Pedido& p) {
  Respuesta error;
  const json* c = objeto_del_cuerpo(p, error);
  if (!c) return error;
  return en_una_transaccion(e, [&] {
    auto cliente = cargar_cliente(e.base(), p.sesion->negocio_id, p.parametros[0]);
    if (!cliente) return error_no_encontrado();
    // Taken before leer_cliente, which writes the changes into `cliente->datos` in place.
    const std::string documento_antes = clave_de_documento(cliente->datos.documento.value_or(""));
    if (auto r = leer_cliente(*c, cliente->datos, false); !r) return r.error();
    // A document kept as it was is not checked again.
    if (clave_de_documento(cliente->datos.documento.value_or("")) != documento_antes)
      if (auto tomado = documento_de_otro(e.base(), p.sesion->negocio_id, cliente->datos, cliente->id)) return *tomado;
    guardar_cliente(e.base(), *cliente, e.ahora());
    // The device list shows each credit's client by name: a new name goes
    // into the summaries of this client's phones as well.
    std::vector<std::string> creditos;
    auto s = e.base().consulta("SELECT id FROM creditos WHERE cliente_id = ?1 AND negocio_id = ?2", cliente->id,
                               p.sesion->negocio_id);
    while (s.paso()) creditos.push_back(s.texto(0));
    // Every credit of the client is summarised again, not only the open ones.
    for (const auto& id : creditos) resumir_credito_en_equipos(e.base(), id);
    return con_json(200, *cliente_json(e.base(), p.sesion->negocio_id, cliente->id));
  });
}
}  // namespace

// Reading needs "clientes.ver"; creating and changing need "clientes.editar".
void rutas_de_clientes(Rutas& api) {
  api.agregar("GET", "/api/clientes", Acceso::sesion, listar, "clientes.ver");
  api.agregar("POST", "/api/clientes", Acceso::sesion, crear, "clientes.editar");
  api.agregar("GET", "/api/clientes/:id", Acceso::sesion, traer, "clientes.ver");
  api.agregar("PATCH", "/api/clientes/:id", Acceso::sesion, cambiar, "clientes.editar");
}
