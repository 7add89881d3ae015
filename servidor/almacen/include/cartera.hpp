// cartera: the store of clients and credits. Reads and writes the credit
// engine's structs with prepared statements; keeps each credit's state of
// the day for lists; runs the daily review. Every function runs under the
// core's lock and inside the caller's transaction; a failing statement
// throws ErrorDeBase (the core answers 500 and the transaction rolls back).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base.hpp"
#include "comun.hpp"
#include "credito.hpp"

// Creates the tables when missing.
void crear_esquema_de_cartera(Base& base);

// A stored value the store cannot read back: a fault of the store (the
// core answers 500), never taken for some other value.
class DatoIlegible : public ErrorDeBase {
 public:
  using ErrorDeBase::ErrorDeBase;
};

// A date as the store holds it; DatoIlegible when it cannot be read, never
// some day in 1970.
credito::Dia dia_guardado(const std::string& texto);

// ---- The business's day and policy ----

struct Politica {
  int dias_gracia = 2;
  credito::Mora mora;
  int dias_por_vencer = 3;
  bool bloqueo_activo = false;
  int dias_de_atraso = 3;
  bool desbloquear_al_pagar = true;
  int hora_evaluacion = 8;
  int max_dias_promesa = 7;
};

struct Contexto {
  std::string negocio_id, zona;
  credito::Dia hoy{};
  int hora = 0;  // local hour now
  std::int64_t ahora_ms = 0;
  Politica politica;
};

// nullopt when the business does not exist.
std::optional<Contexto> contexto_de(Base& base, const std::string& negocio_id, std::int64_t ahora_ms);

// ---- Clients ----

struct ClienteNuevo {
  std::string nombre;
  std::optional<std::string> documento, telefono, telefono2, correo, direccion, notas;
  json referencias = json::array();
};
// Answers the new id (`id` when given: seeds name their clients).
std::string crear_cliente(Base& base, const std::string& negocio_id, const ClienteNuevo& c, std::int64_t ahora_ms,
                          std::optional<std::string> id = std::nullopt);
// The client record as the interface reads it; nullopt when not in the business.
std::optional<json> cliente_json(Base& base, const std::string& negocio_id, const std::string& id);

struct ClienteGuardado {
  std::string id;
  ClienteNuevo datos;
  std::int64_t creado_ms = 0, actualizado_ms = 0;
};
json cliente_json(const ClienteGuardado& c);
std::optional<ClienteGuardado> cargar_cliente(Base& base, const std::string& negocio_id, const std::string& id);
// Every client of the business, oldest first.
std::vector<ClienteGuardado> clientes_del_negocio(Base& base, const std::string& negocio_id);
// Replaces the client's data and marks the time of the change.
void guardar_cliente(Base& base, const ClienteGuardado& c, std::int64_t ahora_ms);

// ---- Credits ----

struct Anulacion {
  std::int64_t en_ms = 0;
  std::string motivo;
};

struct CreditoGuardado {
  std::string id, negocio_id, cliente_id;
  std::int64_t numero = 0;
  std::string articulo;
  credito::Dia fecha_venta{};
  credito::Dinero precio = 0, prima = 0, financiado = 0, cargo = 0;
  std::string prima_metodo;
  std::optional<std::int64_t> tasa_bp, monto_cuota;
  int numero_cuotas = 0;
  credito::Frecuencia frecuencia = credito::Frecuencia::mensual;
  credito::Dia primer_vencimiento{};
  bool bloqueo_automatico = false;
  std::optional<std::string> notas;
  std::string estado = "ACTIVO";    // ACTIVO, ANULADO, REESTRUCTURADO
  std::optional<Anulacion> cierre;  // when, and why, it was annulled or restructured
  std::optional<std::string> reestructurado_en, origen;
  std::optional<credito::Dia> pausa_bloqueo_hasta;
  std::int64_t creado_ms = 0;
  // Instalments, live movements, grace, late fee, cut-off and closing day.
  credito::Credito motor;

  std::string codigo() const;
  bool cobrable() const { return estado == "ACTIVO"; }
};

// The API's names of the engine's frequencies and late-fee kinds.
const char* texto_de_frecuencia(credito::Frecuencia f);
const char* texto_de_mora(credito::TipoMora t);

// "C-0042" for the business's credit number 42.
std::string codigo_de_credito(std::int64_t numero);

std::optional<CreditoGuardado> cargar_credito(Base& base, const std::string& negocio_id, const std::string& id);

// The engine's state on the context's day; an annulled or restructured
// credit keeps its instalments as they were when it closed but owes nothing.
credito::Situacion situacion_de(const CreditoGuardado& c, const Contexto& ctx);
std::string texto_de_cobro(const CreditoGuardado& c, const credito::Situacion& e);

// What a new credit holds; `cuotas` come from the plan.
struct CreditoNuevo {
  std::string cliente_id, articulo, prima_metodo, creado_por;
  credito::Dia fecha_venta{};
  credito::Plan plan;
  credito::PlanArmado armado;
  int dias_gracia = 0;
  credito::Mora mora;
  bool bloqueo_automatico = false;
  std::optional<std::string> notas, origen;
  std::optional<credito::Dia> fecha_corte;
  credito::Dinero pagado_antes = 0;
};
// Writes the credit, its schedule and what was paid before; the business's
// currency is fixed from then on. Answers the new id.
std::string insertar_credito(Base& base, const Contexto& ctx, const CreditoNuevo& n);

// The next value of one of the business's counters (credit and receipt
// numbers, the order of movements).
std::int64_t siguiente(Base& base, const std::string& negocio_id, const std::string& nombre);

// Recomputes and stores the credit's state of the context's day.
credito::Situacion refrescar(Base& base, const std::string& id, const Contexto& ctx);

// The daily catch-up: refreshes every open credit whose state is of
// another day, then, once a day from the policy's hour, Monday to Saturday
// outside the fixed holidays, locks the phones of credits in mora as the
// policy says. A credit the store cannot read is left as it was (and never
// locked), so the rest of the business goes on; its own reads fail.
void poner_al_dia(Base& base, const Contexto& ctx);
// After a policy change: every open credit again.
void recalcular_cartera(Base& base, const Contexto& ctx);

// ---- Payments and adjustments ----

struct PagoGuardado {
  std::string id, credito_id, recibo, metodo;
  std::int64_t numero = 0, orden = 0;
  credito::Dia fecha{};
  credito::Dinero monto = 0;
  std::optional<std::string> referencia, nota, registrado_por;
  std::int64_t registrado_ms = 0;
  std::optional<Anulacion> anulado;
  json foto = json::object();
  std::vector<std::string> desbloqueo;  // devices this payment unlocked
};
std::vector<PagoGuardado> pagos_del_credito(Base& base, const std::string& credito_id);
std::optional<PagoGuardado> cargar_pago(Base& base, const std::string& negocio_id, const std::string& id);
// "R-000042" for the business's receipt number 42.
std::string recibo_de(std::int64_t numero);

// ---- The credit's phones ----

struct EquipoVinculado {
  std::string id, nombre, estado;  // estado: activo, restringido, sin-senal
  bool liberado = false, liberacion_en_camino = false, restringido = false;
  bool bloqueado_por_mora = false;
  std::optional<std::string> pausa_hasta;  // unlocked with a pause up to this day
};
// The devices tied to the credit that the device side still knows.
std::vector<EquipoVinculado> equipos_vinculados(Base& base, const Contexto& ctx, const std::string& credito_id);
std::vector<credito::EquipoDelCredito> para_el_motor(const std::vector<EquipoVinculado>& equipos);

// Sends LOCK (for arrears) or UNLOCK to each device as a device order,
// skipping a device the device side refuses (released, or its release on
// its way); answers the orders' ids. `usuario_id`: who asked (nullopt: the
// collection policy).
std::vector<std::string> ordenar(Base& base, const Contexto& ctx, const std::vector<std::string>& ids, bool bloquear,
                                 const std::string& motivo, const std::optional<std::string>& pausa_hasta,
                                 const std::optional<std::string>& usuario_id = std::nullopt);

// Writes the credit as the device list shows it ({id, codigo,
// clienteNombre, estadoCobro, diasAtraso, saldo, vencido}) into every
// device of the credit; refrescar does it whenever the credit's state is
// stored.
void resumir_credito_en_equipos(Base& base, const std::string& credito_id);
// An open credit of the business, one a new phone may be enrolled onto.
bool admite_equipos(Base& base, const std::string& negocio_id, const std::string& credito_id);

// ---- Closing, restructuring, collection actions ----

// Marks the credit "ANULADO" or "REESTRUCTURADO" as of the context's day.
void cerrar_credito(Base& base, const Contexto& ctx, const std::string& id, const std::string& estado,
                    const std::string& motivo, const std::string& usuario,
                    const std::optional<std::string>& reestructurado_en);

// The balance of `viejo` becomes a new credit with `plan` (sold today, same
// client, article and late-fee terms); the old one is closed and its phones
// and pause move to the new one. Answers the new id.
std::string reestructurar_credito(Base& base, const Contexto& ctx, const CreditoGuardado& viejo,
                                  const credito::Plan& plan, const credito::PlanArmado& armado,
                                  const std::string& motivo, const std::string& usuario);

struct GestionNueva {
  std::string tipo, resultado;
  std::optional<std::string> nota;
  std::optional<std::pair<credito::Dia, credito::Dinero>> promesa;  // day and amount
  std::string usuario;
};
// Records it; a promise pauses the automatic lock up to its day. Answers the id.
std::string anotar_gestion(Base& base, const Contexto& ctx, const CreditoGuardado& c, const GestionNueva& g);

// Moves the pause of the automatic lock forward, never back.
void pausar_bloqueo_hasta(Base& base, const CreditoGuardado& c, credito::Dia hasta);
