/*
 * Holds the SQLite schema for devices and the tables around them, and turns `equipos` rows into
 * `Equipo` values and back. It also builds a device's JSON for the interface, keeps its audit
 * trail and works out the business's local day and the limits of a pause. Reads select `COLUMNAS`
 * and hand the statement to `leer_fila`, which reads by position, so the two must agree.
 * `guardar_equipo` first makes sure the row exists, then overwrites every column from the struct.
 * The release and FRP flags come from the newest order of each type created since the device's own
 * `creado_ms`.
 */
#include "equipos.hpp"

#include "fechas.hpp"
#include "negocio.hpp"

namespace {
// Every statement uses IF NOT EXISTS, so running it on a database that already has these tables
// changes nothing. Each dependent table declares ON DELETE CASCADE on its device or business. The
// index `ordenes_por_equipo` (equipo_id, tipo, creada_ms) has the same shape as the lookup in
// `ultima_orden`.
const char* const ESQUEMA = R"sql(
CREATE TABLE IF NOT EXISTS equipos(
  id TEXT PRIMARY KEY,
  negocio_id TEXT NOT NULL REFERENCES negocios(id) ON DELETE CASCADE,
  serial TEXT, imei TEXT, etiqueta TEXT, fabricante TEXT, modelo TEXT, version_android TEXT,
  estado_deseado TEXT NOT NULL, estado_reportado TEXT NOT NULL, es_dueno INTEGER NOT NULL,
  creado_ms INTEGER NOT NULL, visto_ms INTEGER, liberado_ms INTEGER, desvinculado_ms INTEGER,
  frp_activo INTEGER NOT NULL, frp_soportado INTEGER NOT NULL, oem_desbloqueo INTEGER NOT NULL,
  segundo_plano_sano INTEGER, exento_de_ahorro INTEGER, bloqueado_por_mora INTEGER,
  contacto_ms INTEGER, contacto_en_ms INTEGER, intentos_offline INTEGER NOT NULL,
  pausa_hasta TEXT, credito_id TEXT, credito TEXT, consentimiento TEXT,
  lat_e6 INTEGER, lon_e6 INTEGER, precision_m INTEGER, ubicacion_ms INTEGER);
CREATE INDEX IF NOT EXISTS equipos_por_negocio ON equipos(negocio_id, creado_ms);
CREATE INDEX IF NOT EXISTS equipos_con_credito ON equipos(credito_id);
CREATE TABLE IF NOT EXISTS ordenes(
  id TEXT PRIMARY KEY,
  equipo_id TEXT NOT NULL REFERENCES equipos(id) ON DELETE CASCADE,
  tipo TEXT NOT NULL, motivo TEXT NOT NULL, carga TEXT, pausa_hasta TEXT,
  por_mora INTEGER NOT NULL DEFAULT 0, usuario_id TEXT,
  creada_ms INTEGER NOT NULL, vence_ms INTEGER NOT NULL,
  estado TEXT NOT NULL DEFAULT 'PENDIENTE', resuelta_ms INTEGER);
CREATE INDEX IF NOT EXISTS ordenes_por_estado ON ordenes(estado, equipo_id);
CREATE INDEX IF NOT EXISTS ordenes_por_equipo ON ordenes(equipo_id, tipo, creada_ms);
CREATE TABLE IF NOT EXISTS auditoria(
  n INTEGER PRIMARY KEY AUTOINCREMENT,
  equipo_id TEXT NOT NULL REFERENCES equipos(id) ON DELETE CASCADE,
  orden_id TEXT, evento TEXT NOT NULL, detalle TEXT, usuario_id TEXT, ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS auditoria_por_equipo ON auditoria(equipo_id, n);
CREATE TABLE IF NOT EXISTS telefonos_simulados(
  equipo_id TEXT PRIMARY KEY REFERENCES equipos(id) ON DELETE CASCADE,
  demora_ms INTEGER NOT NULL, silencio INTEGER NOT NULL, al_aire_ms INTEGER NOT NULL,
  fase_ms INTEGER NOT NULL, falla TEXT,
  lat_e6 INTEGER NOT NULL, lon_e6 INTEGER NOT NULL, precision_m INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS codigos_offline(
  equipo_id TEXT NOT NULL REFERENCES equipos(id) ON DELETE CASCADE,
  codigo_hash TEXT NOT NULL, creado_ms INTEGER NOT NULL, usado_ms INTEGER,
  PRIMARY KEY(equipo_id, codigo_hash));
CREATE TABLE IF NOT EXISTS altas(
  id TEXT PRIMARY KEY,
  negocio_id TEXT NOT NULL REFERENCES negocios(id) ON DELETE CASCADE,
  usuario_id TEXT NOT NULL, boleto_hash TEXT NOT NULL UNIQUE,
  creada_ms INTEGER NOT NULL, vence_ms INTEGER NOT NULL, estado TEXT NOT NULL,
  etiqueta TEXT, credito_id TEXT, serial_adb TEXT, reemplaza_id TEXT, consentimiento TEXT NOT NULL,
  equipo_id TEXT, motivo TEXT, mensaje TEXT, usada_ms INTEGER);
CREATE TABLE IF NOT EXISTS cuentas_rescate(
  negocio_id TEXT NOT NULL REFERENCES negocios(id) ON DELETE CASCADE,
  posicion INTEGER NOT NULL, numero TEXT NOT NULL, correo TEXT NOT NULL, conectada_ms INTEGER,
  PRIMARY KEY(negocio_id, numero));
CREATE TABLE IF NOT EXISTS muro_confirmado(
  negocio_id TEXT PRIMARY KEY REFERENCES negocios(id) ON DELETE CASCADE, ms INTEGER NOT NULL);
)sql";

// `leer_fila` reads columns by index in this order, and the positional VALUES list in
// `guardar_equipo` follows it too. Adding or moving a column means changing all three together.
const char* const COLUMNAS =
    "id, negocio_id, serial, imei, etiqueta, fabricante, modelo, version_android, estado_deseado, "
    "estado_reportado, es_dueno, creado_ms, visto_ms, liberado_ms, desvinculado_ms, frp_activo, "
    "frp_soportado, oem_desbloqueo, segundo_plano_sano, exento_de_ahorro, bloqueado_por_mora, "
    "contacto_ms, contacto_en_ms, intentos_offline, pausa_hasta, credito_id, credito, consentimiento, "
    "lat_e6, lon_e6, precision_m, ubicacion_ms";

// A NULL column stays `nullopt` and is not read as 0, so "never seen" remains distinct from a time
// of 0.
std::optional<std::int64_t> entero_opcional(const Sentencia& s, int c) {
  if (s.es_nulo(c)) return std::nullopt;
  return s.entero(c);
}

// Keeps three states: NULL, false or true. Any non-zero integer counts as true.
std::optional<bool> bool_opcional(const Sentencia& s, int c) {
  if (s.es_nulo(c)) return std::nullopt;
  return s.entero(c) != 0;
}

// A NULL column and a stored text that `leer_json` cannot parse both come back as JSON null, so a
// bad value does not throw here.
json json_guardado(const std::optional<std::string>& texto) {
  if (!texto) return nullptr;
  auto j = leer_json(*texto);
  return j ? *j : json(nullptr);
}

// JSON null is stored as SQL NULL, and `json_guardado` turns NULL back into null, so a null value
// keeps its meaning after a save and a read.
std::optional<std::string> texto_json(const json& valor) {
  if (valor.is_null()) return std::nullopt;
  return volcar(valor);
}

Equipo leer_fila(const Sentencia& s) {
  Equipo e;
  e.id = s.texto(0);
  e.negocio_id = s.texto(1);
  e.serial = s.texto_opcional(2);
  e.imei = s.texto_opcional(3);
  e.etiqueta = s.texto_opcional(4);
  e.fabricante = s.texto_opcional(5);
  e.modelo = s.texto_opcional(6);
  e.version_android = s.texto_opcional(7);
  e.estado_deseado = s.texto(8);
  e.estado_reportado = s.texto(9);
  e.es_dueno = s.entero(10) != 0;
  e.creado_ms = s.entero(11);
  e.visto_ms = entero_opcional(s, 12);
  e.liberado_ms = entero_opcional(s, 13);
  e.desvinculado_ms = entero_opcional(s, 14);
  e.frp_activo = s.entero(15) != 0;
  e.frp_soportado = s.entero(16) != 0;
  e.oem_desbloqueo = s.entero(17) != 0;
  e.segundo_plano_sano = bool_opcional(s, 18);
  e.exento_de_ahorro = bool_opcional(s, 19);
  e.bloqueado_por_mora = bool_opcional(s, 20);
  e.contacto_ms = entero_opcional(s, 21);
  e.contacto_en_ms = entero_opcional(s, 22);
  e.intentos_offline = s.entero(23);
  e.pausa_hasta = s.texto_opcional(24);
  e.credito_id = s.texto_opcional(25);
  e.credito = json_guardado(s.texto_opcional(26));
  e.consentimiento = json_guardado(s.texto_opcional(27));
  // The position is set only when latitude, longitude and its time (columns 28, 29 and 31) are all
  // present; otherwise `posicion` stays empty.
  if (!s.es_nulo(28) && !s.es_nulo(29) && !s.es_nulo(31))
    e.posicion = Posicion{s.entero(28), s.entero(29), s.entero(30), s.entero(31)};
  return e;
}

// An empty string is sent as null, the same as an absent value.
json texto_o_nulo(const std::optional<std::string>& t) { return t && !t->empty() ? json(*t) : json(nullptr); }

json instante_o_nulo(const std::optional<std::int64_t>& ms) { return ms ? json(instante_iso(*ms)) : json(nullptr); }

template <class T>
json o_nulo(const std::optional<T>& v) {
  return v ? json(*v) : json(nullptr);
}

// The state of the newest order of a type sent to the phone now behind the
// device ("" when there is none): a reprovisioned device starts afresh.
std::string ultima_orden(Base& base, const Equipo& e, std::string_view tipo) {
  // `creada_ms >= creado_ms` ignores orders older than the device's current creation. When two
  // orders share the same `creada_ms`, the higher rowid (the one inserted later) is the one read.
  auto s = base.consulta(
      "SELECT estado FROM ordenes WHERE equipo_id = ?1 AND tipo = ?2 AND creada_ms >= ?3 "
      "ORDER BY creada_ms DESC, rowid DESC LIMIT 1",
      e.id, tipo, e.creado_ms);
  return s.paso() ? s.texto(0) : "";
}

// Only FAILED and EXPIRED count as ending badly; PENDIENTE, any other state and "" (no order) do
// not.
bool termino_mal(const std::string& estado) { return estado == "FAILED" || estado == "EXPIRED"; }

// Coordinates are stored as millionths of a degree; for example 14072500 becomes 14.0725.
double grados(std::int64_t e6) { return static_cast<double>(e6) / 1e6; }
}  // namespace

void crear_esquema_de_equipos(Base& base) {
  // If the existing `equipos` table has a column named `datos`, it is dropped and rebuilt from
  // `ESQUEMA`, and its rows are lost; otherwise the schema script only adds what is missing.
  bool vieja = false;
  {
    // Finished before the drop: an open statement locks the table.
    auto s = base.consulta("SELECT 1 FROM pragma_table_info('equipos') WHERE name = 'datos'");
    vieja = s.paso();
  }
  if (vieja) base.guion("DROP TABLE equipos");
  base.guion(ESQUEMA);
}

std::optional<Equipo> equipo_por_id(Base& base, const std::string& id) {
  // Applies no business or unlink filter; `buscar_equipo` adds both.
  auto s = base.consulta(std::string("SELECT ") + COLUMNAS + " FROM equipos WHERE id = ?1", id);
  if (!s.paso()) return std::nullopt;
  return leer_fila(s);
}

std::optional<Equipo> buscar_equipo(Base& base, const std::string& negocio_id, const std::string& id) {
  auto e = equipo_por_id(base, id);
  // A device of another business and an unlinked device both answer `nullopt`, the same as an
  // unknown id, so the caller cannot tell them apart.
  if (!e || e->negocio_id != negocio_id || e->desvinculado_ms) return std::nullopt;
  return e;
}

std::vector<Equipo> equipos_del_negocio(Base& base, const std::string& negocio_id) {
  // Newest first by `creado_ms`; devices created in the same millisecond keep rowid order.
  auto s = base.consulta(std::string("SELECT ") + COLUMNAS +
                             " FROM equipos WHERE negocio_id = ?1 AND desvinculado_ms IS NULL "
                             "ORDER BY creado_ms DESC, rowid",
                         negocio_id);
  std::vector<Equipo> lista;
  while (s.paso()) lista.push_back(leer_fila(s));
  return lista;
}

void guardar_equipo(Base& base, const Equipo& e) {
  std::optional<std::int64_t> lat, lon, precision, ubicacion_ms;
  if (e.posicion) {
    lat = e.posicion->lat_e6;
    lon = e.posicion->lon_e6;
    precision = e.posicion->precision_m;
    ubicacion_ms = e.posicion->ms;
  }
  // An empty optional becomes SQL NULL, and a present value goes through `a_valor` to its own
  // type.
  auto opcional = [](const auto& v) { return v ? a_valor(*v) : Valor(nullptr); };
  // INSERT OR IGNORE adds a row with placeholder values only when the id is new and leaves an
  // existing row untouched. The placeholders satisfy the NOT NULL columns until the UPDATE below
  // replaces them.
  base.cambiar(std::string("INSERT OR IGNORE INTO equipos(") + COLUMNAS +
                   ") VALUES (?1, ?2, NULL, NULL, NULL, NULL, NULL, NULL, 'ACTIVE', 'ACTIVE', 1, 0, NULL, "
                   "NULL, NULL, 0, 1, 0, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, "
                   "NULL, NULL, NULL)",
               e.id, e.negocio_id);
  // Every column but the id and the business, which never change.
  auto s = base.consulta(
      "UPDATE equipos SET serial = ?2, imei = ?3, etiqueta = ?4, fabricante = ?5, modelo = ?6, "
      "version_android = ?7, estado_deseado = ?8, estado_reportado = ?9, es_dueno = ?10, creado_ms = ?11, "
      "visto_ms = ?12, liberado_ms = ?13, desvinculado_ms = ?14, frp_activo = ?15, frp_soportado = ?16, "
      "oem_desbloqueo = ?17, segundo_plano_sano = ?18, exento_de_ahorro = ?19, bloqueado_por_mora = ?20, "
      "contacto_ms = ?21, contacto_en_ms = ?22, intentos_offline = ?23, pausa_hasta = ?24, "
      "credito_id = ?25, credito = ?26, consentimiento = ?27, lat_e6 = ?28, lon_e6 = ?29, "
      "precision_m = ?30, ubicacion_ms = ?31 WHERE id = ?1",
      e.id, e.serial, e.imei, e.etiqueta, e.fabricante, e.modelo, e.version_android, e.estado_deseado,
      e.estado_reportado, e.es_dueno, e.creado_ms, opcional(e.visto_ms), opcional(e.liberado_ms),
      opcional(e.desvinculado_ms), e.frp_activo, e.frp_soportado, e.oem_desbloqueo, opcional(e.segundo_plano_sano),
      opcional(e.exento_de_ahorro), opcional(e.bloqueado_por_mora), opcional(e.contacto_ms), opcional(e.contacto_en_ms),
      e.intentos_offline, e.pausa_hasta, e.credito_id, texto_json(e.credito), texto_json(e.consentimiento),
      opcional(lat), opcional(lon), opcional(precision), opcional(ubicacion_ms));
  // `consulta` only prepares and binds the statement; stepping it to the end is what runs the
  // UPDATE.
  while (s.paso()) {
  }
}

bool liberado_o_liberandose(Base& base, const Equipo& e) {
  // True when the device is already released, or when its newest RELEASE order since creation is
  // still PENDIENTE. A FAILED or EXPIRED release counts as false.
  return e.liberado_ms || ultima_orden(base, e, "RELEASE") == "PENDIENTE";
}

json equipo_json(Base& base, const Equipo& e, std::int64_t ahora_ms) {
  // Each device costs two order lookups. Every pending or failed flag below is forced to false
  // once the device is released.
  const std::string liberacion = ultima_orden(base, e, "RELEASE");
  const std::string muro = ultima_orden(base, e, "FRP_SET");
  const bool liberado = e.liberado_ms.has_value();
  // Here `nombre` is the label alone, null when empty. It does not use the serial and id fallback
  // of `nombre_de`, while `stale` uses the same rule as `sin_senal` there.
  json item = {
      {"id", e.id},
      {"serial", texto_o_nulo(e.serial)},
      {"imei", texto_o_nulo(e.imei)},
      {"nombre", texto_o_nulo(e.etiqueta)},
      {"etiqueta", texto_o_nulo(e.etiqueta)},
      {"manufacturer", texto_o_nulo(e.fabricante)},
      {"model", texto_o_nulo(e.modelo)},
      {"androidVersion", texto_o_nulo(e.version_android)},
      {"stale", !e.visto_ms || ahora_ms - *e.visto_ms > SIN_SENAL_MS},
      {"lastSeenAt", instante_o_nulo(e.visto_ms)},
      {"desiredState", e.estado_deseado},
      {"reportedState", e.estado_reportado},
      {"isDeviceOwner", e.es_dueno},
      {"releasedAt", instante_o_nulo(e.liberado_ms)},
      {"createdAt", instante_iso(e.creado_ms)},
      {"releasePending", !liberado && liberacion == "PENDIENTE"},
      {"releaseFailed", !liberado && termino_mal(liberacion)},
      {"frpActive", e.frp_activo},
      {"frpSupported", e.frp_soportado},
      {"oemUnlockAllowed", e.oem_desbloqueo},
      {"frpPendiente", !liberado && muro == "PENDIENTE"},
      {"frpFallo", !liberado && termino_mal(muro)},
      {"segundoPlanoSano", o_nulo(e.segundo_plano_sano)},
      {"exentoDeAhorro", o_nulo(e.exento_de_ahorro)},
      {"contactoMs", o_nulo(e.contacto_ms)},
      {"contactoAt", instante_o_nulo(e.contacto_en_ms)},
      {"credito", e.credito},
      {"consentimiento", e.consentimiento},
      {"intentosFallidosOffline", e.intentos_offline},
      {"bloqueadoPorMora", o_nulo(e.bloqueado_por_mora)},
  };
  // The location keys are left out entirely when there is no position, rather than sent as null.
  if (e.posicion) {
    item["lastLat"] = grados(e.posicion->lat_e6);
    item["lastLon"] = grados(e.posicion->lon_e6);
    item["lastAccuracyM"] = e.posicion->precision_m;
    item["lastLocationAt"] = instante_iso(e.posicion->ms);
  }
  return item;
}

void anotar_en_auditoria(Base& base, const std::string& equipo_id, const std::optional<std::string>& orden_id,
                         std::string_view evento, const json& detalle, const std::optional<std::string>& usuario_id,
                         std::int64_t ms) {
  // Each call appends one row. Its autoincrement `n` sets the order that `auditoria_json` reads
  // newest first.
  base.cambiar(
      "INSERT INTO auditoria(equipo_id, orden_id, evento, detalle, usuario_id, ms) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
      equipo_id, orden_id, evento, volcar(detalle), usuario_id, ms);
}

json auditoria_json(Base& base, const std::string& equipo_id, int cuantas) {
  // At most `cuantas` entries, newest first by `n`.
  auto s = base.consulta(
      "SELECT n, orden_id, evento, detalle, usuario_id, ms FROM auditoria WHERE equipo_id = ?1 "
      "ORDER BY n DESC LIMIT ?2",
      equipo_id, static_cast<std::int64_t>(cuantas));
  json lista = json::array();
  while (s.paso())
    lista.push_back({{"id", s.entero(0)},
                     {"commandId", texto_o_nulo(s.texto_opcional(1))},
                     {"event", s.texto(2)},
                     {"detail", json_guardado(s.texto_opcional(3))},
                     {"by", texto_o_nulo(s.texto_opcional(4))},
                     {"at", instante_iso(s.entero(5))}});
  return lista;
}

std::string hoy_del_negocio(Base& base, const std::string& negocio_id, std::int64_t ahora_ms) {
  auto s = base.consulta("SELECT pais FROM negocios WHERE id = ?1", negocio_id);
  // A business that is missing, or whose country `buscar_pais` does not know, gets the date in
  // UTC.
  const Pais* pais = s.paso() ? buscar_pais(s.texto(0)) : nullptr;
  return fecha_en_zona(ahora_ms, pais ? pais->zona : "UTC");
}

bool pausa_valida(std::string_view fecha, std::string_view hoy) {
  // Both dates are placed at noon UTC and compared. The accepted range is from today to 30 days
  // after it, both ends included: with today D, D+30 passes, while D-1 and D+31 fail. A malformed
  // date on either side gives false.
  auto dia = mediodia_utc(fecha), inicio = mediodia_utc(hoy);
  if (!dia || !inicio) return false;
  // 30 × 24 × 3600 × 1000 = 2,592,000,000 ms.
  constexpr std::int64_t TREINTA_DIAS = 30LL * 24 * 3600 * 1000;
  return *dia >= *inicio && *dia <= *inicio + TREINTA_DIAS;
}
