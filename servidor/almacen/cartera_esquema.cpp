// The tables of clients, credits and everything that happens to a credit.
// Every row hangs from its business, so a business removed by a reseed
// takes them all.
#include "cartera.hpp"

namespace {
// A device's credit is the device's own (equipos.credito_id); the table of
// ties of an earlier stand-in goes.
const char* const ESQUEMA = R"sql(
DROP TABLE IF EXISTS equipos_de_credito;
CREATE TABLE IF NOT EXISTS contadores(
  negocio_id TEXT NOT NULL REFERENCES negocios(id) ON DELETE CASCADE,
  nombre TEXT NOT NULL, valor INTEGER NOT NULL,
  PRIMARY KEY(negocio_id, nombre));
CREATE TABLE IF NOT EXISTS clientes(
  id TEXT PRIMARY KEY,
  negocio_id TEXT NOT NULL REFERENCES negocios(id) ON DELETE CASCADE,
  nombre TEXT NOT NULL, documento TEXT, telefono TEXT, telefono2 TEXT, correo TEXT,
  direccion TEXT, referencias TEXT NOT NULL DEFAULT '[]', notas TEXT,
  creado_ms INTEGER NOT NULL, actualizado_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS clientes_por_negocio ON clientes(negocio_id);
CREATE TABLE IF NOT EXISTS creditos(
  id TEXT PRIMARY KEY,
  negocio_id TEXT NOT NULL REFERENCES negocios(id) ON DELETE CASCADE,
  numero INTEGER NOT NULL,
  cliente_id TEXT NOT NULL REFERENCES clientes(id) ON DELETE CASCADE,
  articulo TEXT NOT NULL, fecha_venta TEXT NOT NULL,
  precio INTEGER NOT NULL, prima INTEGER NOT NULL, prima_metodo TEXT NOT NULL,
  financiado INTEGER NOT NULL, cargo INTEGER NOT NULL, tasa_bp INTEGER, monto_cuota INTEGER,
  numero_cuotas INTEGER NOT NULL, frecuencia TEXT NOT NULL, primer_vencimiento TEXT NOT NULL,
  dias_gracia INTEGER NOT NULL, mora_tipo TEXT NOT NULL, mora_valor INTEGER NOT NULL,
  bloqueo_automatico INTEGER NOT NULL, notas TEXT, fecha_corte TEXT,
  estado TEXT NOT NULL DEFAULT 'ACTIVO', cerrado_el TEXT,
  cerrado_ms INTEGER, cierre_motivo TEXT, cerrado_por TEXT,
  reestructurado_en TEXT, origen TEXT, pausa_bloqueo_hasta TEXT,
  creado_ms INTEGER NOT NULL, creado_por TEXT,
  -- The state on `calculado_el`, kept for lists and refreshed whenever the
  -- credit, the day or the policy changes.
  estado_cobro TEXT NOT NULL DEFAULT 'AL_DIA', saldo INTEGER NOT NULL DEFAULT 0,
  vencido INTEGER NOT NULL DEFAULT 0, dias_atraso INTEGER NOT NULL DEFAULT 0,
  proximo_vence TEXT, proximo_monto INTEGER, saldo_a_favor INTEGER NOT NULL DEFAULT 0,
  calculado_el TEXT NOT NULL DEFAULT '',
  UNIQUE(negocio_id, numero));
CREATE INDEX IF NOT EXISTS creditos_por_cliente ON creditos(cliente_id);
CREATE TABLE IF NOT EXISTS cuotas(
  credito_id TEXT NOT NULL REFERENCES creditos(id) ON DELETE CASCADE,
  numero INTEGER NOT NULL, vence TEXT NOT NULL, monto INTEGER NOT NULL, cargo INTEGER NOT NULL,
  PRIMARY KEY(credito_id, numero));
CREATE TABLE IF NOT EXISTS pagos(
  id TEXT PRIMARY KEY,
  negocio_id TEXT NOT NULL REFERENCES negocios(id) ON DELETE CASCADE,
  credito_id TEXT NOT NULL REFERENCES creditos(id) ON DELETE CASCADE,
  numero INTEGER NOT NULL, orden INTEGER NOT NULL, fecha TEXT NOT NULL, monto INTEGER NOT NULL,
  metodo TEXT NOT NULL, referencia TEXT, nota TEXT,
  registrado_por TEXT, registrado_ms INTEGER NOT NULL,
  anulado_ms INTEGER, anulado_motivo TEXT, anulado_por TEXT,
  foto TEXT NOT NULL DEFAULT '{}', desbloqueo TEXT NOT NULL DEFAULT '[]',
  UNIQUE(negocio_id, numero));
CREATE INDEX IF NOT EXISTS pagos_por_credito ON pagos(credito_id);
CREATE TABLE IF NOT EXISTS ajustes(
  id TEXT PRIMARY KEY,
  credito_id TEXT NOT NULL REFERENCES creditos(id) ON DELETE CASCADE,
  tipo TEXT NOT NULL, monto INTEGER NOT NULL, fecha TEXT NOT NULL, orden INTEGER NOT NULL,
  motivo TEXT, registrado_por TEXT, registrado_ms INTEGER NOT NULL,
  anulado INTEGER NOT NULL DEFAULT 0, pago_id TEXT);
CREATE INDEX IF NOT EXISTS ajustes_por_credito ON ajustes(credito_id);
CREATE TABLE IF NOT EXISTS gestiones(
  id TEXT PRIMARY KEY,
  credito_id TEXT NOT NULL REFERENCES creditos(id) ON DELETE CASCADE,
  tipo TEXT NOT NULL, resultado TEXT NOT NULL, promesa_fecha TEXT, promesa_monto INTEGER,
  nota TEXT, registrado_por TEXT, creado_ms INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS gestiones_por_credito ON gestiones(credito_id);
-- The table of an earlier stand-in kept keys and answers in the clear.
DROP TABLE IF EXISTS idempotencia;
CREATE TABLE IF NOT EXISTS claves_de_idempotencia(
  negocio_id TEXT NOT NULL REFERENCES negocios(id) ON DELETE CASCADE,
  digesto TEXT NOT NULL, huella TEXT NOT NULL, estado INTEGER NOT NULL, sellado TEXT NOT NULL,
  creado_ms INTEGER NOT NULL,
  PRIMARY KEY(negocio_id, digesto));
CREATE INDEX IF NOT EXISTS claves_de_idempotencia_por_edad ON claves_de_idempotencia(creado_ms);
-- The credits that came from an import (`huella` holds the credit's id).
CREATE TABLE IF NOT EXISTS importaciones(
  negocio_id TEXT NOT NULL REFERENCES negocios(id) ON DELETE CASCADE,
  huella TEXT NOT NULL,
  credito_id TEXT NOT NULL REFERENCES creditos(id) ON DELETE CASCADE,
  creado_ms INTEGER NOT NULL,
  PRIMARY KEY(negocio_id, huella));
CREATE TABLE IF NOT EXISTS revisiones(
  negocio_id TEXT PRIMARY KEY REFERENCES negocios(id) ON DELETE CASCADE,
  fecha TEXT NOT NULL);
)sql";
}  // namespace

// Runs the whole script in one call. Each CREATE uses IF NOT EXISTS, so a second call leaves
// existing tables and rows alone, but the two DROP statements run on every call. `calculado_el`
// defaults to '', which never equals a day's text, so `poner_al_dia` refreshes a new credit on its
// first pass. Credit and payment numbers are unique per business, not globally. `revisiones` is
// keyed by business alone, so it holds only the last reviewed day. `importaciones` lets a given
// `huella` be recorded once per business.
void crear_esquema_de_cartera(Base& base) { base.guion(ESQUEMA); }
