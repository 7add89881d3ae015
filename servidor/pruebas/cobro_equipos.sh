#!/bin/sh
# A credit's phones through the real binary, on the demo seed and the
# server's own clock: the seeded fleet sits on the demo portfolio and the
# device list tells each phone's credit as the credit stands; paying what a
# phone locked for arrears owes answers a one-use code that the phone takes
# once; locking and unlocking a credit's phones, by hand or by the daily
# review, are device orders that the simulated phones apply as the clock
# moves, and a failed one leaves the credit showing the phone as it is; an
# unlock's pause keeps the review away from the phone.
. "$(dirname "$0")/apoyo.sh"
arrancar
# Tomorrow at noon in the businesses' zone (UTC-6): no midnight while the
# test runs, and the phones' time goes on from their seeding.
MANANA=$(date -u -d "$(date -u -d '-6 hours' +%F) + 1 day" +%F)
curl -s -X PUT "$URL/__prueba/fecha" -d "{\"ahoraMs\":$(date -u -d "$MANANA 12:00:00 -0600" +%s)000}" >/dev/null
A="Authorization: Bearer $(entrar duena@demo.example)"
DUENA_ID=6650a1b2c3d4e5f602000001
clave() { cat /proc/sys/kernel/random/uuid; }
una_linea() { tr -s ' \n' ' ' | sed 's/ $//'; }
# a_las_nueve DAY: the server's clock at 9 in the morning of that day in
# the businesses' zone, after the daily review's hour.
a_las_nueve() { curl -s -X PUT "$URL/__prueba/fecha" -d "{\"ahoraMs\":$(date -u -d "$1 09:00:00 -0600" +%s)000}" >/dev/null; }
# equipo ID: the device's detail in $TMP/cuerpo.
equipo() { pedir GET "/api/devices/$1" -H "$A"; }
# evento_de ORDEN: how the order ended in the device's trail ("" while pending).
evento_de() { campo "[.lastAudit[] | select(.commandId == \"$1\" and .event != \"QUEUED\") | .event][0] // \"\""; }
# credito ID: "<state of its first phone> <the phone's arrears flag> <the credit's flag>".
credito() {
  pedir GET "/api/creditos/$1" -H "$A"
  jq -r '"\(.equipos[0].estado) \(.equipos[0].bloqueadoPorMora) \(.bloqueadoPorMora)"' "$TMP/cuerpo"
}

# Every seeded phone with a credit shows it as the credit's own detail
# tells it, and the credit lists the phone; phones locked for arrears sit
# on credits in mora.
for correo in duena@demo.example dueno2@demo.example; do
  Q="Authorization: Bearer $(entrar $correo)"
  pedir GET /api/devices -H "$Q"
  jq -c '.[] | select(.credito != null)' "$TMP/cuerpo" >"$TMP/con_credito"
  jq -c '[.[] | select(.desiredState == "RESTRICTED" and .bloqueadoPorMora == true) | .credito.estadoCobro]' \
    "$TMP/cuerpo" >"$TMP/por_mora"
  igual "$correo: phones on credits" true "$(jq -s 'length >= 2' "$TMP/con_credito")"
  jq -r --arg u "$URL" '"url = \"\($u)/api/creditos/\(.credito.id)\""' "$TMP/con_credito" >"$TMP/detalles.curl"
  curl -s -H "$Q" -K "$TMP/detalles.curl" | jq -c . >"$TMP/creditos"
  igual "$correo: each summary as its credit stands" '[]' "$(jq -n -c --slurpfile e "$TMP/con_credito" \
    --slurpfile k "$TMP/creditos" '[range($e | length) as $i | $e[$i] as $d | $k[$i] as $c |
      select([$d.credito.id, $d.credito.codigo, $d.credito.clienteNombre, $d.credito.estadoCobro,
              $d.credito.diasAtraso, $d.credito.vencido] !=
             [$c.id, $c.codigo, $c.cliente.nombre, $c.estadoCobro, $c.diasAtraso, $c.vencido]
             or ([$c.equipos[].id] | index($d.id)) == null) | $d.id]')"
  igual "$correo: locked for arrears, on credits in mora" true \
    "$(jq 'length >= 1 and all(. == "EN_MORA")' "$TMP/por_mora")"
done

# A phone locked for arrears, without signal: paying what is overdue takes
# its credit out of mora and answers the phone's code, while the unlock
# order waits for the phone.
# The phone is one whose credit has instalments beyond that: on some days
# a credit in mora has nothing left but what is overdue.
pedir GET /api/devices -H "$A"
cp "$TMP/cuerpo" "$TMP/equipos"
HOY=$(curl -s "$URL/api/negocio" -H "$A" | jq -r .hoy)
jq -r '.[] | select(.desiredState == "RESTRICTED" and .bloqueadoPorMora == true) | "\(.id) \(.credito.id)"' \
  "$TMP/equipos" >"$TMP/bloqueados"
D=; C=; MONTO=
while read -r d c; do
  pedir GET "/api/creditos/$c" -H "$A"
  m=$(jq -r --arg hoy "$HOY" 'if .proximoVence == $hoy then .vencido + .proximoMonto else .vencido end' "$TMP/cuerpo")
  if [ "$(jq -r --argjson m "$m" '.saldo > $m' "$TMP/cuerpo")" = true ]; then D=$d; C=$c; MONTO=$m; break; fi
done <"$TMP/bloqueados"
igual "a phone locked for arrears on a credit with instalments ahead" true "$([ -n "$D" ] && echo true)"
curl -s -X PUT "$URL/__prueba/equipos/$D/telefono" -d '{"silencio":true}' >/dev/null
json POST "/api/creditos/$C/pagos" "{\"monto\":$MONTO,\"metodo\":\"EFECTIVO\",\"idempotencia\":\"$(clave)\"}" -H "$A"
igual "paid what was overdue: out of mora" "201 true 0 0" "$ESTADO $(jq -r '(.credito.estadoCobro | . == "AL_DIA" or
  . == "POR_VENCER"), .credito.diasAtraso, .credito.vencido' "$TMP/cuerpo" | tr '\n' ' ' | sed 's/ $//')"
igual "the phone's one code" "$D true 1" "$(jq -r '.acciones.desbloqueo | "\(.codigos[0].deviceId)
  \(.codigo | test("^[0-9]{8}$")) \(.commandIds | length)"' "$TMP/cuerpo" | una_linea)"
CODIGO=$(campo .acciones.desbloqueo.codigo)
ORDEN=$(campo '.acciones.desbloqueo.commandIds[0]')
ESTADO_COBRO=$(campo .credito.estadoCobro)
equipo "$D"
igual "the unlock waits for the silent phone" "ACTIVE RESTRICTED false UNLOCK" \
  "$(jq -r '"\(.device.desiredState) \(.device.reportedState) \(.device.bloqueadoPorMora) \(.pendingCommands[0].type)"' "$TMP/cuerpo")"
igual "the list's summary follows the payment" "$ESTADO_COBRO 0 0" \
  "$(jq -r '"\(.device.credito.estadoCobro) \(.device.credito.diasAtraso) \(.device.credito.vencido)"' "$TMP/cuerpo")"
while IFS='|' read -r tecleado esperado; do
  [ "$tecleado" = CODIGO ] && tecleado=$CODIGO
  igual "typed $tecleado on the lock screen" "$esperado" \
    "$(curl -s -X POST "$URL/__prueba/equipos/$D/codigo" -d "{\"codigo\":\"$tecleado\"}" | jq -c .)"
done <<TABLA
CODIGO|{"aceptado":true}
CODIGO|{"aceptado":false,"motivo":"usado"}
TABLA
equipo "$D"
igual "the code unlocked the phone" ACTIVE "$(campo .device.reportedState)"
curl -s -X PUT "$URL/__prueba/equipos/$D/telefono" -d '{"silencio":false}' >/dev/null
adelantar 10000
equipo "$D"
igual "back on the air, the phone took the unlock" "APPLIED []" "$(evento_de "$ORDEN") $(compacto .pendingCommands)"

# Locking and unlocking by hand: orders that the phone applies a minute
# later on the server's clock (which runs on: a loaded machine must not let
# an order apply before the test reads it pending); a lock the phone fails
# leaves it as it was.
D2=$(jq -r '[.[] | select(.credito.estadoCobro == "EN_MORA" and .desiredState == "ACTIVE" and .stale == false)][0].id' \
  "$TMP/equipos")
C2=$(jq -r --arg d "$D2" '.[] | select(.id == $d) | .credito.id' "$TMP/equipos")
igual "an open phone on a credit in mora" "activo false false" "$(credito "$C2")"
curl -s -X PUT "$URL/__prueba/equipos/$D2/telefono" \
  -d '{"demoraMs":60000,"falla":{"error":"sin permiso de administrador","tipos":["LOCK"],"veces":1}}' >/dev/null
json POST "/api/creditos/$C2/bloquear" '{}' -H "$A"
ORDEN=$(campo '.commandIds[0]')
adelantar 70000
equipo "$D2"
igual "a lock the phone failed" "FAILED ACTIVE ACTIVE" \
  "$(evento_de "$ORDEN") $(campo .device.desiredState) $(campo .device.reportedState)"
igual "the credit shows the phone open" "activo false false" "$(credito "$C2")"

json POST "/api/creditos/$C2/bloquear" '{"motivo":"No contesta desde hace una semana"}' -H "$A"
ORDEN=$(campo '.commandIds[0]')
equipo "$D2"
igual "the lock sent, by whom and why" "LOCK No contesta desde hace una semana $DUENA_ID RESTRICTED ACTIVE" \
  "$(jq -r --arg o "$ORDEN" '"\(.pendingCommands[0].type) \(.pendingCommands[0].reason)
    \(.lastAudit[] | select(.commandId == $o and .event == "QUEUED") | .by) \(.device.desiredState)
    \(.device.reportedState)"' "$TMP/cuerpo" | una_linea)"
adelantar 70000
equipo "$D2"
igual "the phone applied the lock" "APPLIED RESTRICTED true" \
  "$(evento_de "$ORDEN") $(campo .device.reportedState) $(campo .device.bloqueadoPorMora)"
igual "the credit shows it locked for arrears" "restringido true true" "$(credito "$C2")"

json POST "/api/creditos/$C2/desbloquear" '{"motivo":"Pasa a pagar mañana"}' -H "$A"
ORDEN=$(campo '.commandIds[0]')
adelantar 70000
equipo "$D2"
igual "the phone applied the unlock" "APPLIED ACTIVE false" \
  "$(evento_de "$ORDEN") $(campo .device.reportedState) $(campo .device.bloqueadoPorMora)"
igual "the credit shows it open" "activo false false" "$(credito "$C2")"

# The daily review, on whichever route comes first on a review day after
# any pause the credit has, locks the phone of a credit in mora as the
# policy's order, and the device list tells the credit's new day.
pedir GET /api/negocio -H "$A"
json PUT /api/negocio/cobranza "$(jq -c '.cobranza | .bloqueoAutomatico = {activo: true, diasDeAtraso: 1}' "$TMP/cuerpo")" \
  -H "$A"
json PATCH "/api/creditos/$C2" '{"bloqueoAutomatico":true}' -H "$A"
DIAS=$(campo .diasAtraso)
DESDE=$(jq -r --arg hoy "$HOY" '[$hoy, .pausaBloqueoHasta // $hoy] | max' "$TMP/cuerpo")
BLOQUEADO=""
n=0
while [ -z "$BLOQUEADO" ] && [ $n -lt 3 ]; do
  n=$((n + 1))
  DIA=$(date -d "$DESDE + $n day" +%F)
  a_las_nueve "$DIA"
  pedir GET /api/devices -H "$A"
  BLOQUEADO=$(jq -r --arg d "$D2" '.[] | select(.id == $d and .desiredState == "RESTRICTED") | .id' "$TMP/cuerpo")
done
igual "the review locked the phone from the device list's request" "$D2" "$BLOQUEADO"
DIAS=$((DIAS + ($(date -d "$DIA" +%s) - $(date -d "$HOY" +%s)) / 86400))
igual "the list's summary of the credit's new day" "EN_MORA $DIAS" \
  "$(jq -r --arg d "$D2" '.[] | select(.id == $d) | "\(.credito.estadoCobro) \(.credito.diasAtraso)"' "$TMP/cuerpo")"
equipo "$D2"
ORDEN=$(campo '.pendingCommands[0].id')
igual "the policy's lock" "LOCK null true" \
  "$(jq -r --arg o "$ORDEN" '"\(.pendingCommands[0].type) \(.lastAudit[] | select(.commandId == $o) | .by)
    \(.pendingCommands[0].reason | startswith("bloqueo automático por mora"))"' "$TMP/cuerpo" | una_linea)"
adelantar 70000
equipo "$D2"
igual "the phone applied the policy's lock" "APPLIED RESTRICTED true" \
  "$(evento_de "$ORDEN") $(campo .device.reportedState) $(campo .device.bloqueadoPorMora)"

# An unlock with a pause carries its day to the phone's order.
PAUSA=$(date -d "$DIA + 2 day" +%F)
json POST "/api/creditos/$C2/desbloquear" "{\"motivo\":\"Prometió pagar\",\"pausaHasta\":\"$PAUSA\"}" -H "$A"
ORDEN=$(campo '.commandIds[0]')
equipo "$D2"
igual "the unlock's pause in the trail" "$PAUSA" \
  "$(campo ".lastAudit[] | select(.commandId == \"$ORDEN\" and .event == \"QUEUED\") | .detail.pausaHasta")"
pedir GET "/api/creditos/$C2" -H "$A"
igual "and on the credit" "$PAUSA" "$(campo .pausaBloqueoHasta)"

# A phone unlocked from the device list with a pause is left alone by the
# review up to that day, past the credit's own pause, and locked after it.
json POST "/api/creditos/$C2/bloquear" '{}' -H "$A"
adelantar 70000
json POST "/api/devices/$D2/commands" \
  "{\"type\":\"UNLOCK\",\"reason\":\"desbloquear desde la aplicación\",\"pausaHasta\":\"$(date -d "$DIA + 5 day" +%F)\"}" -H "$A"
adelantar 70000
estados=""
for k in 3 4 5; do
  a_las_nueve "$(date -d "$DIA + $k day" +%F)"
  pedir GET /api/devices -H "$A"
  estados="$estados $(jq -r --arg d "$D2" '.[] | select(.id == $d) | .desiredState' "$TMP/cuerpo")"
done
igual "left alone through the phone's pause" " ACTIVE ACTIVE ACTIVE" "$estados"
BLOQUEADO=""
k=5
while [ -z "$BLOQUEADO" ] && [ $k -lt 8 ]; do
  k=$((k + 1))
  a_las_nueve "$(date -d "$DIA + $k day" +%F)"
  pedir GET /api/devices -H "$A"
  BLOQUEADO=$(jq -r --arg d "$D2" '.[] | select(.id == $d and .desiredState == "RESTRICTED") | .id' "$TMP/cuerpo")
done
igual "locked once the phone's pause is over" "$D2" "$BLOQUEADO"

terminar_pruebas
