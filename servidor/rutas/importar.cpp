// The portfolio import: one chunk of a CSV file per request, reviewed
// (?simular=1, nothing written) or created. Each row becomes a credit with
// its past (what was paid up to the cut-off), for a client found by
// document, or by name and phone, or created. A row already imported is
// reported, never created twice (importacion.hpp says what tells one sale
// from another); a chunk sent again with its idempotency key answers what
// it did the first time.
#include <set>

#include "areas.hpp"
#include "busqueda.hpp"
#include "credito_comun.hpp"
#include "csv.hpp"
#include "importacion.hpp"
#include "negocio.hpp"

using namespace credito;

namespace {

// The business's clients as the rows look for them; a chunk's new clients
// join it as they are made (in a review, with a stand-in id).
class Padron {
 public:
  Padron(Base& base, const std::string& negocio_id) {
    for (const auto& c : clientes_del_negocio(base, negocio_id))
      agregar(c.id, c.datos.nombre, c.datos.documento, c.datos.telefono, c.datos.telefono2);
  }

  void agregar(const std::string& id, const std::string& nombre, const std::optional<std::string>& documento,
               const std::optional<std::string>& telefono, const std::optional<std::string>& telefono2 = {}) {
    lista_.push_back({id, nombre, normalizar_texto(nombre), clave_de_documento(documento.value_or("")),
                      solo_digitos(telefono.value_or("")), solo_digitos(telefono2.value_or(""))});
  }

  // The client of the row: an id, empty for a new one, or the problem.
  std::expected<std::string, std::string> buscar(const FilaDeCartera& f) const {
    const std::string nombre = normalizar_texto(f.cliente), documento = clave_de_documento(f.documento.value_or(""));
    if (!documento.empty())
      for (const auto& c : lista_)
        if (c.documento == documento) {
          if (c.nombre_normal == nombre) return c.id;
          return std::unexpected("El documento " + *f.documento + " ya es del cliente «" + c.nombre +
                                 "»: revisá el nombre o el documento.");
        }
    // By name: the same phone, or the only one of that name without a phone.
    const std::string telefono = solo_digitos(f.telefono.value_or(""));
    std::vector<const Conocido*> mismo_nombre;
    for (const auto& c : lista_)
      if (c.nombre_normal == nombre && (documento.empty() || c.documento.empty())) mismo_nombre.push_back(&c);
    if (!telefono.empty()) {
      for (const auto* c : mismo_nombre)
        if (c->telefono == telefono || c->telefono2 == telefono) return c->id;
      std::erase_if(mismo_nombre, [](const Conocido* c) { return !c->telefono.empty() || !c->telefono2.empty(); });
    }
    if (mismo_nombre.size() == 1) return mismo_nombre[0]->id;
    if (mismo_nombre.size() > 1 && telefono.empty() && documento.empty())
      return std::unexpected("Hay " + std::to_string(mismo_nombre.size()) + " clientes llamados «" + f.cliente +
                             "»: agregá el documento o el teléfono para saber de quién es.");
    return std::string();
  }

 private:
  struct Conocido {
    std::string id, nombre, nombre_normal, documento, telefono, telefono2;
  };
  std::vector<Conocido> lista_;
};

// The business's sales that a row may repeat: its credits but the annulled
// ones (an annulled import may be imported again, corrected), and the
// chunk's own rows as they are taken.
class VentasConocidas {
 public:
  VentasConocidas(Base& base, const std::string& negocio_id) {
    std::set<std::string> importados;
    auto i = base.consulta("SELECT credito_id FROM importaciones WHERE negocio_id = ?1", negocio_id);
    while (i.paso()) importados.insert(i.texto(0));
    auto s = base.consulta(
        "SELECT c.id, c.numero, c.articulo, c.fecha_venta, c.financiado + c.cargo, k.nombre, k.documento "
        "FROM creditos c JOIN clientes k ON k.id = c.cliente_id WHERE c.negocio_id = ?1 AND c.estado <> 'ANULADO'",
        negocio_id);
    while (s.paso()) {
      auto identidad =
          identidad_de_venta(s.texto(5), s.texto_opcional(6), s.texto(2), dia_guardado(s.texto(3)), s.entero(4));
      std::string codigo = codigo_de_credito(s.entero(1));
      agregar(identidad, importados.contains(s.texto(0))
                             ? "Ya entró en una importación anterior: es el crédito " + codigo + "."
                             : "Esta venta ya está cargada: es el crédito " + codigo + ".");
    }
  }

  void agregar(const IdentidadDeVenta& identidad, std::string motivo) {
    lista_[{identidad.fecha, identidad.total}].push_back({identidad, std::move(motivo)});
  }

  // Why the row cannot be created, when it repeats a known sale.
  std::optional<std::string> repetida(const IdentidadDeVenta& identidad) const {
    auto it = lista_.find({identidad.fecha, identidad.total});
    if (it == lista_.end()) return std::nullopt;
    for (const auto& [conocida, motivo] : it->second)
      if (misma_venta(conocida, identidad)) return motivo;
    return std::nullopt;
  }

 private:
  std::map<std::pair<Dia, Dinero>, std::vector<std::pair<IdentidadDeVenta, std::string>>> lista_;
};

std::string crear_fila(Base& base, const Contexto& ctx, const Pedido& p, const FilaDeCartera& f, std::string cliente_id,
                       Padron& padron) {
  if (cliente_id.empty()) {
    ClienteNuevo nuevo{.nombre = f.cliente, .documento = f.documento, .telefono = f.telefono};
    cliente_id = crear_cliente(base, ctx.negocio_id, nuevo, ctx.ahora_ms);
    padron.agregar(cliente_id, f.cliente, f.documento, f.telefono);
  }
  CreditoNuevo n{.cliente_id = cliente_id,
                 .articulo = f.articulo,
                 .prima_metodo = "EFECTIVO",
                 .creado_por = p.sesion->usuario_id,
                 .fecha_venta = f.fecha_venta,
                 .plan = f.plan,
                 .armado = f.armado,
                 .dias_gracia = ctx.politica.dias_gracia,
                 .mora = ctx.politica.mora,
                 .bloqueo_automatico = ctx.politica.bloqueo_activo,
                 .fecha_corte = f.fecha_corte,
                 .pagado_antes = f.pagado};
  return insertar_credito(base, ctx, n);
}

// The chunk's text, read and checked as a whole; nullopt with `error` set.
std::optional<LecturaCsv> leer_trozo(const json& c, Respuesta& error) {
  const std::string* texto = texto_de(c, "csv");
  if (!texto || recortar(*texto).empty()) {
    error = error_datos("csv", "Pegá el contenido del CSV o elegí el archivo.");
    return std::nullopt;
  }
  if (texto->size() > IMPORTACION_MAXIMA_BYTES) {
    error = error_datos("csv", "El archivo pasa de 2 MB. Partilo en dos y cargá cada parte por separado.");
    return std::nullopt;
  }
  LecturaCsv l = leer_csv(*texto);
  std::size_t filas = l.registros.empty() ? 0 : l.registros.size() - 1;
  if (filas == 0 && !l.comillas_abiertas) {
    error = error_datos("csv", "El CSV tiene solo el encabezado. Agregá una fila por cada crédito.");
    return std::nullopt;
  }
  if (filas > IMPORTACION_MAXIMA_FILAS) {
    error = error_datos("csv", "Tiene " + std::to_string(filas) + " filas y el máximo es 2000. Partilo en partes.");
    return std::nullopt;
  }
  return l;
}

// The rows of one chunk: each checked, matched to its client and, when
// creating, written with its fingerprint.
class Trozo {
 public:
  Trozo(Base& base, const Contexto& ctx, const Pedido& p, bool crear)
      : base_(base), ctx_(ctx), p_(p), crear_(crear), padron_(base, ctx.negocio_id), ventas_(base, ctx.negocio_id) {}

  void error(int fila, const std::string& motivo) { errores_.push_back({{"fila", fila}, {"motivo", motivo}}); }

  void fila(int fila, const FilaDeCartera& f) {
    auto cliente = padron_.buscar(f);
    if (!cliente) return error(fila, cliente.error());
    if (auto motivo = ventas_.repetida(f.identidad)) return error(fila, *motivo);
    ventas_.agregar(f.identidad, "Es igual a la fila " + std::to_string(fila) + ": se crea una sola vez.");
    ++validas_;
    if (!crear_) {
      // Later rows of the same new client find it, as they would when creating.
      if (cliente->empty()) padron_.agregar("fila:" + std::to_string(fila), f.cliente, f.documento, f.telefono);
      return;
    }
    std::string id = crear_fila(base_, ctx_, p_, f, *cliente, padron_);
    // Marks the credit as imported; its id is its own key.
    base_.cambiar("INSERT INTO importaciones(negocio_id, huella, credito_id, creado_ms) VALUES (?1, ?2, ?2, ?3)",
                  ctx_.negocio_id, id, ctx_.ahora_ms);
    creados_.push_back(id);
  }

  const std::vector<std::string>& creados() const { return creados_; }

  Respuesta respuesta() const {
    json cuerpo = {{"validas", validas_}, {"errores", errores_}};
    if (crear_) cuerpo["creados"] = creados_.size();
    return con_json(200, cuerpo);
  }

 private:
  Base& base_;
  const Contexto& ctx_;
  const Pedido& p_;
  bool crear_;
  Padron padron_;
  VentasConocidas ventas_;
  int validas_ = 0;
  std::vector<std::string> creados_;
  json errores_ = json::array();
};

// `creados`, when given, gets the ids of the credits the chunk created.
Respuesta procesar(Base& base, const Contexto& ctx, const Pedido& p, bool crear,
                   std::vector<std::string>* creados = nullptr) {
  const json& c = *p.cuerpo;
  Respuesta error;
  auto lectura = leer_trozo(c, error);
  if (!lectura) return error;
  std::optional<int> desde_fila;
  if (c.contains("desdeFila") && !c["desdeFila"].is_null()) {
    desde_fila = leer_entero(c, "desdeFila", 1, 10'000'000);
    if (!desde_fila) return error_datos("desdeFila", "La fila de comienzo tiene que ser un número entero.");
  }
  const auto& registros = lectura->registros;
  auto encabezado = leer_encabezado(registros.empty() ? std::vector<std::string>() : registros[0].campos);
  if (!encabezado) return error_datos("csv", encabezado.error());
  // Lines of the user's file: the chunk's first record is on `desdeFila`.
  int primera = registros.size() > 1 ? registros[1].linea : lectura->comillas_abiertas.value_or(1);
  auto fila_de = [&](int linea) { return desde_fila ? linea - primera + *desde_fila : linea; };

  Trozo trozo(base, ctx, p, crear);
  if (lectura->comillas_abiertas) {
    trozo.error(fila_de(*lectura->comillas_abiertas),
                "Unas comillas se abren acá y no se cierran: revisá que cada texto entre comillas termine con otra.");
    return trozo.respuesta();
  }
  const ReglasDeImportacion reglas{.hoy = ctx.hoy, .puede_editar = rol_puede(p.sesion->rol, "creditos.editar")};
  for (std::size_t i = 1; i < registros.size(); ++i) {
    const int fila = fila_de(registros[i].linea);
    auto f = leer_fila_de_cartera(*encabezado, registros[i].campos, reglas);
    if (f) trozo.fila(fila, *f);
    else trozo.error(fila, f.error());
  }
  if (creados) *creados = trozo.creados();
  return trozo.respuesta();
}

Respuesta revisar(Base& base, const Contexto& ctx, const Pedido& p) { return procesar(base, ctx, p, false); }

// Creating keeps, with the answer, the first and last credit it made, so a
// key that comes back with another chunk is told what went in.
Respuesta importar(Estado& e, const Pedido& p) {
  // A review writes nothing, so it needs no key.
  if (p.consulta("simular") == "1") return en_transaccion<revisar>(e, p);
  Contexto ctx = al_dia(e, p);
  std::vector<std::string> creados;
  Repeticion repeticion{.guardar =
                            [&creados](const json& respuesta) {
                              json guardado = respuesta;
                              guardado["$creditos"] = json::array();
                              if (!creados.empty()) guardado["$creditos"] = {creados.front(), creados.back()};
                              return guardado;
                            },
                        .rehacer =
                            [](const json& guardado) {
                              json respuesta = guardado;
                              respuesta.erase("$creditos");
                              return respuesta;
                            },
                        .usada = [&e, &ctx](const json& guardado) { return clave_usada(e.base(), ctx, guardado); }};
  return escribir_una_vez(
      e, p, Clave::obligatoria, [&] { return procesar(e.base(), ctx, p, true, &creados); }, repeticion);
}

}  // namespace

void rutas_de_importar(Rutas& api) {
  api.agregar("POST", "/api/importar/creditos", Acceso::sesion, importar, "creditos.importar");
}
