#!/bin/sh
# The demo seed's portfolio: each demo business has credits in every state,
# with what makes the credit screens worth looking at, and its figures add
# up across the pages of the list.
. "$(dirname "$0")/apoyo.sh"
arrancar
for correo in duena@demo.example dueno2@demo.example; do
  A="Authorization: Bearer $(entrar $correo)"
  HOY=$(curl -s "$URL/api/negocio" -H "$A" | jq -r .hoy)
  : >"$TMP/todos"
  pedir GET /api/creditos -H "$A"
  CANTIDAD=$(campo .totales.cantidad)
  while :; do
    jq -c '.items[]' "$TMP/cuerpo" >>"$TMP/todos"
    SIGUIENTE=$(campo .siguiente)
    [ "$SIGUIENTE" = null ] && break
    pedir GET "/api/creditos?cursor=$SIGUIENTE" -H "$A"
  done
  igual "$correo: every page adds up" "$CANTIDAD" "$(wc -l <"$TMP/todos" | tr -d ' ')"
  if [ "$CANTIDAD" -lt 50 ]; then echo "FAIL: $correo: only $CANTIDAD credits"; FALLAS=$((FALLAS + 1)); fi
  igual "$correo: no balance below zero or overdue above it" 0 \
    "$(jq -s '[.[] | select(.saldo < 0 or .vencido > .saldo or .vencido < 0)] | length' "$TMP/todos")"
  for estado in AL_DIA POR_VENCER ATRASADO EN_MORA PAGADO ANULADO REESTRUCTURADO; do
    n=$(jq -s "[.[] | select(.estadoCobro == \"$estado\")] | length" "$TMP/todos")
    if [ "$n" -lt 1 ]; then echo "FAIL: $correo: no credit $estado"; FALLAS=$((FALLAS + 1)); fi
  done
  igual "$correo: a promise for today" 1 "$(jq -s "[.[] | select(.promesa.fecha == \"$HOY\")] | length" "$TMP/todos")"
  igual "$correo: one due today at least" true \
    "$(jq -s "[.[] | select(.proximoVence == \"$HOY\")] | length > 0" "$TMP/todos")"

  # What only the detail shows: adjustments, an annulled payment, a credit
  # entered with its past, the restructured pair.
  # Every detail in one curl run: one request per credit.
  jq -r --arg u "$URL" '"url = \"\($u)/api/creditos/\(.id)\""' "$TMP/todos" >"$TMP/detalles.curl"
  curl -s -H "$A" -K "$TMP/detalles.curl" | jq -c . >"$TMP/detalles"
  igual "$correo: every detail" "$CANTIDAD" "$(wc -l <"$TMP/detalles" | tr -d ' ')"
  for tipo in CONDONACION DESCUENTO SALDO_INICIAL; do
    igual "$correo: an adjustment $tipo" true \
      "$(jq -s "[.[].ajustes[] | select(.tipo == \"$tipo\")] | length > 0" "$TMP/detalles")"
  done
  igual "$correo: an annulled payment" true "$(jq -s '[.[].pagos[] | select(.anulado != null)] | length > 0' "$TMP/detalles")"
  igual "$correo: late fees charged" true "$(jq -s '[.[].totales.recargos] | add > 0' "$TMP/detalles")"
  ORIGEN=$(jq -r -s '.[] | select(.estado == "REESTRUCTURADO") | .id' "$TMP/detalles")
  igual "$correo: the restructured balance went to a new credit" "$ORIGEN" \
    "$(jq -r -s '.[] | select(.origen != null) | .origen.id' "$TMP/detalles")"
  igual "$correo: payments by several people" true \
    "$(jq -s '[.[].pagos[].registradoPor.id] | unique | length > 1' "$TMP/detalles")"
done

# A demo portfolio ties the business's phones to credits that fit them: a
# released phone to a paid credit, a locked one to a credit in mora. A
# payment of what is overdue takes that credit out of mora and answers the
# phone's unlock code.
jq -c '.negocios[0].carteraDemo = true | .equipos += [
  {"id":"e4","negocio":"n1","serial":"BLOQ1","desiredState":"RESTRICTED","reportedState":"RESTRICTED"}]' \
  "$(dirname "$0")/semilla_cartera.json" >"$TMP/semilla.json"
arrancar --semilla "$TMP/semilla.json"
A="Authorization: Bearer $(CLAVE=una-clave; entrar duena@x.example)"
pedir GET "/api/creditos?estado=EN_MORA" -H "$A"
MORA=$(jq -c '[.items[] | select(.equipos != [])][0]' "$TMP/cuerpo")
igual "the locked phone on a credit in mora" "e4 restringido true" \
  "$(printf '%s' "$MORA" | jq -r '"\(.equipos[0].id) \(.equipos[0].estado) \(.equipos[0].bloqueadoPorMora)"')"
pedir GET "/api/creditos?estado=PAGADO" -H "$A"
igual "the released phone on a paid credit" e3 "$(jq -r '[.items[].equipos[].id] | join(" ")' "$TMP/cuerpo")"
ID=$(printf '%s' "$MORA" | jq -r .id)
pedir GET "/api/creditos/$ID" -H "$A"
HOY=$(curl -s "$URL/api/negocio" -H "$A" | jq -r .hoy)
MONTO=$(jq -r "if .proximoVence == \"$HOY\" then .vencido + .proximoMonto else .vencido end" "$TMP/cuerpo")
json POST "/api/creditos/$ID/pagos" "{\"monto\":$MONTO,\"metodo\":\"EFECTIVO\",\"idempotencia\":\"$(cat /proc/sys/kernel/random/uuid)\"}" -H "$A"
igual "out of mora" "201 true" "$ESTADO $(jq -r '.credito.estadoCobro == "AL_DIA" or .credito.estadoCobro == "POR_VENCER"' "$TMP/cuerpo")"
igual "the phone's unlock code" "e4 8" "$(jq -r '.acciones.desbloqueo.codigos[0] | "\(.deviceId) \(.codigo | length)"' "$TMP/cuerpo")"

# A base written before the portfolio (an older schema version: devices
# with made-up credit summaries, no credit tables, a table of ties of its
# own) is seeded afresh: the portfolio is there and the phones sit on it.
arrancar --base "$TMP/vieja.sqlite"
kill "$PID"; wait "$PID"
python3 - "$TMP/vieja.sqlite" <<'VIEJA'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for tabla in ("gestiones", "ajustes", "pagos", "cuotas", "creditos", "clientes", "contadores",
              "claves_de_idempotencia", "revisiones"):
    db.execute("DROP TABLE " + tabla)
db.execute("UPDATE equipos SET credito_id = 'inventado', credito = '{\"id\":\"inventado\",\"codigo\":\"CR-0012\"}'")
db.execute("CREATE TABLE equipos_de_credito(device_id TEXT PRIMARY KEY, credito_id TEXT NOT NULL)")
db.execute("PRAGMA user_version = 2")
db.commit()
VIEJA
arrancar --base "$TMP/vieja.sqlite"
A="Authorization: Bearer $(entrar duena@demo.example)"
pedir GET /api/creditos -H "$A"
igual "an older base: the portfolio" true "$(campo '.totales.cantidad >= 50')"
pedir GET /api/devices -H "$A"
CARMEN=$(jq -r '.[] | select(.etiqueta == "Carmen Reyes") | .credito.id' "$TMP/cuerpo")
pedir GET "/api/creditos/$CARMEN" -H "$A"
igual "an older base: a phone's summary names a credit of the portfolio" "200 Carmen Reyes" \
  "$ESTADO $(campo .cliente.nombre)"
kill "$PID"; wait "$PID"
igual "an older base: its table of ties is gone" 0 "$(python3 -c "import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute(\"SELECT COUNT(*) FROM sqlite_master WHERE name = 'equipos_de_credito'\").fetchone()[0])" "$TMP/vieja.sqlite")"

terminar_pruebas
