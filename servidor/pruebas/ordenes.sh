#!/bin/sh
# Orders to devices on the stand-in's clock: the test moves the clock and
# reads what the simulated phone did by then. Applied, failed, expired and
# superseded orders, a silent phone, a release, LOCATE without the client's
# consent, the offline code, and the bodies refused.
. "$(dirname "$0")/apoyo.sh"
HORA=3600000
cat >"$TMP/semilla.json" <<SEMILLA
{"negocios":[{"id":"n1","nombre":"Uno","pais":"HN"}],
 "usuarios":[
  {"id":"u1","nombre":"Duena","correo":"duena@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"DUENO"}]},
  {"id":"u2","nombre":"Ana","correo":"ana@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"ADMIN"}]}],
 "rescate":[{"negocio":"n1","cuentas":[{"numero":"111","correo":"a@gmail.com"},{"numero":"222","correo":"b@gmail.com"}]}],
 "equipos":[
  {"id":"o1","negocio":"n1","serial":"S1","simulacion":{"demoraMs":$HORA},
   "consentimiento":{"version":"2026-09-27","firmado":true,"localizacion":true}},
  {"id":"o2","negocio":"n1","serial":"S2","simulacion":{"demoraMs":$HORA}},
  {"id":"o3","negocio":"n1","serial":"S3","simulacion":{"demoraMs":$HORA},"androidVersion":"10","frpSupported":false},
  {"id":"o4","negocio":"n1","serial":"S4","simulacion":{"demoraMs":$HORA},
   "consentimiento":{"version":"2026-09-27","firmado":true,"localizacion":true}}]}
SEMILLA
arrancar --semilla "$TMP/semilla.json"
CLAVE=una-clave
DUENA="Authorization: Bearer $(entrar duena@x.example)"
ADMIN="Authorization: Bearer $(entrar ana@x.example)"

# orden DEVICE BODY: sends it as the owner; ORDEN holds the commandId.
orden() {
  json POST "/api/devices/$1/commands" "$2" -H "$DUENA"
  ORDEN=$(campo '.commandId // empty')
}
detalle() { pedir GET "/api/devices/$1" -H "$DUENA"; }
# tras DEVICE BODY MS: sends the order, moves the clock MS ahead and reads
# the device again.
tras() { orden "$1" "$2"; adelantar "$3"; detalle "$1"; }
# fin ORDER: the event that ended it in the last detail read ("" while pending).
fin() { campo "[.lastAudit[] | select(.commandId == \"$1\" and (.event | IN(\"APPLIED\",\"FAILED\",\"EXPIRED\",\"SUPERSEDED\")))][0].event // \"\""; }
pendiente() { campo "any(.pendingCommands[]; .id == \"$1\")"; }
telefono() { curl -s -X PUT "$URL/__prueba/equipos/$1/telefono" -d "$2" >/dev/null; }

# A lock: wished at once, applied by the phone an hour later.
orden o1 '{"type":"LOCK","reason":"bloquear desde la aplicación"}'
igual "lock sent" 201 "$ESTADO"
bloqueo=$ORDEN
detalle o1
igual "lock: wished at once, not yet on the phone" '["RESTRICTED","ACTIVE"]' "$(compacto '[.device.desiredState, .device.reportedState]')"
igual "lock: pending" true "$(pendiente "$bloqueo")"
igual "lock: queued in the trail with who and why" '["QUEUED","u1","bloquear desde la aplicación"]' \
  "$(compacto "[.lastAudit[] | select(.commandId == \"$bloqueo\")][0] | [.event, .by, .detail.reason]")"
adelantar $((HORA + 1000))
detalle o1
igual "lock applied" '["APPLIED","RESTRICTED",false]' "$(compacto "[\"$(fin "$bloqueo")\", .device.reportedState, $(pendiente "$bloqueo")]")"
igual "applied at the phone's time (an hour after it was sent), not when looked at" true \
  "$(campo "def s: sub(\"[.][0-9]+Z\$\"; \"Z\") | fromdateiso8601;
    [.lastAudit[] | select(.commandId == \"$bloqueo\")] | (map(select(.event == \"APPLIED\"))[0].at) as \$a |
    (map(select(.event == \"QUEUED\"))[0].at) as \$q | (\$a | s) - (\$q | s) == 3600 and \$a[-4:] == \$q[-4:]")"

# An unlock sent before the phone took a lock replaces it.
orden o1 '{"type":"LOCK","reason":"bloquear"}'
primero=$ORDEN
orden o1 '{"type":"UNLOCK","reason":"desbloquear"}'
segundo=$ORDEN
detalle o1
igual "superseded by the newer order" "SUPERSEDED $segundo" "$(fin "$primero") $(campo "[.lastAudit[] | select(.commandId == \"$primero\" and .event == \"SUPERSEDED\")][0].detail.por")"
igual "the newer one waits" '[true,"ACTIVE"]' "[$(pendiente "$segundo"),$(campo '.device.desiredState | tojson')]"
adelantar $((HORA + 1000))
detalle o1
igual "unlock applied" "APPLIED ACTIVE" "$(fin "$segundo") $(campo .device.reportedState)"

# Failures the phone reports: the reason reaches the trail; a failed lock
# leaves the list showing what the phone has. A question about where the
# phone is now lives a quarter of an hour: this phone answers in five minutes.
CINCO=300000
telefono o1 "{\"demoraMs\":$CINCO,\"falla\":{\"error\":\"sin_gps\",\"tipos\":[\"LOCATE\"],\"veces\":1}}"
UBICAR='{"type":"LOCATE","reason":"pedido de ubicación desde la aplicación"}'
tras o1 "$UBICAR" $((CINCO + 1000))
igual "locate failed with its reason, no position yet" "FAILED sin_gps false" \
  "$(fin "$ORDEN") $(campo "[.lastAudit[] | select(.event == \"FAILED\")][0].detail.error") $(campo '.device | has("lastLat")')"
telefono o1 '{"lugar":{"lat":14.1,"lon":-87.2,"precisionM":25}}'
tras o1 "$UBICAR" $((CINCO + 1000))
igual "the failure was used up: the next locate writes a position" '["APPLIED",14.1,-87.2,25]' \
  "$(compacto "[\"$(fin "$ORDEN")\", .device.lastLat, .device.lastLon, .device.lastAccuracyM]")"
telefono o1 '{"falla":{"error":"el usuario lo impidió","tipos":["LOCK"]}}'
tras o1 '{"type":"LOCK","reason":"bloquear"}' $((CINCO + 1000))
igual "failed lock: back to what the phone has" '["FAILED","ACTIVE","ACTIVE"]' \
  "$(compacto "[\"$(fin "$ORDEN")\", .device.desiredState, .device.reportedState]")"
# A contact test: the phone's answer time is recorded. A phone slower than
# the question's quarter of an hour never answers it.
PING='{"type":"PING","reason":"prueba de contacto desde la aplicación"}'
telefono o1 "{\"falla\":null,\"demoraMs\":$CINCO}"
tras o1 "$PING" $((CINCO + 1000))
igual "contact time from the order to the answer" "$CINCO" "$(campo .device.contactoMs)"
telefono o1 "{\"demoraMs\":$HORA}"
tras o1 "$PING" $((HORA + 1000))
igual "too slow for the question: it expired" EXPIRED "$(fin "$ORDEN")"

# A silent phone: questions expire, a lock waits; back on the air it
# reports at once and takes the lock; eight hours of silence read stale.
telefono o2 '{"silencio":true}'
orden o2 '{"type":"PING","reason":"prueba de contacto"}'
ping=$ORDEN
orden o2 '{"type":"LOCK","reason":"bloquear"}'
espera=$ORDEN
antes=$(curl -s "$URL/__prueba/fecha" | jq .ahoraMs)
adelantar $((9 * HORA))
detalle o2
igual "silent: the question expired, the lock waits, the phone reads stale" '["EXPIRED","",true,true]' \
  "$(compacto "[\"$(fin "$ping")\", \"$(fin "$espera")\", $(pendiente "$espera"), .device.stale]")"
detalle o1
ahora=$(curl -s "$URL/__prueba/fecha" | jq .ahoraMs)
igual "meanwhile a phone on the air kept reporting every quarter of an hour" true \
  "$(campo "(.device.lastSeenAt | sub(\"[.][0-9]+Z\$\"; \"Z\") | fromdateiso8601) as \$visto |
    \$visto >= ($antes + 9 * 3600000 - 900000) / 1000 - 1 and \$visto <= $ahora / 1000")"
telefono o2 '{"silencio":false}'
detalle o2
igual "back on the air: reporting" false "$(campo .device.stale)"
adelantar $((HORA + 1000))
detalle o2
igual "back on the air: the waiting lock applied" "APPLIED RESTRICTED" "$(fin "$espera") $(campo .device.reportedState)"

# The location request needs the client's location consent; each one
# asked is in the trail.
orden o2 '{"type":"LOCATE","reason":"pedido de ubicación desde la aplicación"}'
error 403 sin_consentimiento "locate without consent"
detalle o2
igual "a refused locate leaves no trace of an order" 0 "$(campo '[.lastAudit[] | select(.detail.type == "LOCATE")] | length')"
orden o2 '{"type":"BEEP","reason":"bipeo desde la aplicación","payload":{"segundos":30}}'
igual "the alarm needs no consent" 201 "$ESTADO"

# Rescue accounts: only the business's own, only where the phone takes them.
orden o4 '{"type":"FRP_SET","reason":"muro de cuenta al dar de alta","payload":{"accountIds":["111","222"]}}'
muro=$ORDEN
pedir GET /api/devices -H "$DUENA"
igual "rescue change pending" true "$(campo '.[] | select(.id == "o4") | .frpPendiente')"
adelantar $((HORA + 1000))
pedir GET /api/devices -H "$DUENA"
igual "rescue accounts on the phone" '[true,false]' "$(compacto '.[] | select(.id == "o4") | [.frpActive, .frpPendiente]')"

# Release: the release permission; nothing else goes out meanwhile; then
# the phone is free and no longer ours.
orden o4 '{"type":"AVISO","reason":"aviso desde Morvasta","payload":{"titulo":"Hola","mensaje":"Pasá por el local"}}'
antes=$ORDEN
json POST /api/devices/o4/commands '{"type":"RELEASE","reason":"liberación"}' -H "$ADMIN"
igual "an admin releases" 201 "$ESTADO"
liberar=$(campo .commandId)
pedir GET /api/devices -H "$DUENA"
igual "release pending" true "$(campo '.[] | select(.id == "o4") | .releasePending')"
for cuerpo in '{"type":"LOCK","reason":"x"}' '{"type":"RELEASE","reason":"x"}'; do
  orden o4 "$cuerpo"
  error 409 liberacion_en_camino "$cuerpo while the release is on its way"
done
adelantar $((HORA + 1000))
detalle o4
igual "released" '["APPLIED",false,false]' "$(compacto "[\"$(fin "$liberar")\", .device.isDeviceOwner, .device.releasePending]")"
igual "released: a date" true "$(campo '.device.releasedAt != null')"
igual "orders apply in the order they were sent" "APPLIED true" \
  "$(fin "$antes") $(campo "[.lastAudit[] | select(.event == \"APPLIED\") | .commandId] | index(\"$liberar\") < index(\"$antes\")")"
orden o4 '{"type":"UNLOCK","reason":"x"}'
error 409 equipo_liberado "an order to a released phone"

# Bodies refused, each naming the member at fault.
hoy=$(curl -s "$URL/__prueba/fecha" | jq -r '.ahoraMs / 1000 - 6 * 3600 | strftime("%Y-%m-%d")')
en_30=$(curl -s "$URL/__prueba/fecha" | jq -r '.ahoraMs / 1000 - 6 * 3600 + 30 * 86400 | strftime("%Y-%m-%d")')
en_31=$(curl -s "$URL/__prueba/fecha" | jq -r '.ahoraMs / 1000 - 6 * 3600 + 31 * 86400 | strftime("%Y-%m-%d")')
while IFS='|' read -r equipo cuerpo estado codigo miembro; do
  orden "$equipo" "$cuerpo"
  error "$estado" "$codigo" "$equipo $cuerpo"
  [ -z "$miembro" ] || igual "$cuerpo: member" "$miembro" "$(campo '.campo // ""')"
done <<TABLA
o1|{"reason":"x"}|400|datos_invalidos|type
o1|{"type":"SELF_DESTRUCT","reason":"x"}|400|datos_invalidos|type
o1|{"type":"LOCK"}|400|datos_invalidos|reason
o1|{"type":"LOCK","reason":"   "}|400|datos_invalidos|reason
o1|{"type":"LOCK","reason":"$(printf 'x%.0s' $(seq 201))"}|400|datos_invalidos|reason
o1|{"type":"BEEP","reason":"x"}|400|datos_invalidos|payload
o1|{"type":"BEEP","reason":"x","payload":{"segundos":0}}|400|datos_invalidos|payload
o1|{"type":"BEEP","reason":"x","payload":{"segundos":601}}|400|datos_invalidos|payload
o1|{"type":"AVISO","reason":"x","payload":{"titulo":"Hola"}}|400|datos_invalidos|payload
o1|{"type":"AVISO","reason":"x","payload":{"titulo":"$(printf 'x%.0s' $(seq 61))","mensaje":"m"}}|400|datos_invalidos|payload
o1|{"type":"FRP_SET","reason":"x","payload":{"accountIds":[]}}|400|datos_invalidos|payload
o1|{"type":"FRP_SET","reason":"x","payload":{"accountIds":["111","999"]}}|400|datos_invalidos|payload
o3|{"type":"FRP_SET","reason":"x","payload":{"accountIds":["111"]}}|409|sin_soporte_frp|
o1|{"type":"LOCK","reason":"x","pausaHasta":"$en_30"}|400|datos_invalidos|pausaHasta
o1|{"type":"UNLOCK","reason":"x","pausaHasta":"$en_31"}|400|datos_invalidos|pausaHasta
o1|{"type":"UNLOCK","reason":"x","pausaHasta":"ayer"}|400|datos_invalidos|pausaHasta
nada|{"type":"LOCK","reason":"x"}|404|no_encontrado|
o1|no es json|400|datos_invalidos|
TABLA
for fecha in "$hoy" "$en_30"; do
  orden o1 "{\"type\":\"UNLOCK\",\"reason\":\"x\",\"pausaHasta\":\"$fecha\"}"
  igual "a pause until $fecha" 201 "$ESTADO"
done
orden o1 '{"type":"AVISO","reason":"aviso desde Morvasta","payload":{"titulo":" Tu cuota ","mensaje":"Vence el viernes"}}'
detalle o1
igual "a notice keeps its trimmed texts" '{"mensaje":"Vence el viernes","titulo":"Tu cuota"}' \
  "$(compacto "[.lastAudit[] | select(.commandId == \"$ORDEN\")][0].detail.payload")"

# A release the phone could not apply: flagged, and it may be sent again.
telefono o3 '{"falla":{"error":"no se pudo","tipos":["RELEASE"],"veces":1}}'
tras o3 '{"type":"RELEASE","reason":"liberación"}' $((HORA + 1000))
igual "release failed" '[true,false]' "$(compacto '.device | [.releaseFailed, .releasePending]')"
orden o3 '{"type":"RELEASE","reason":"liberación, otra vez"}'
igual "a failed release is sent again" 201 "$ESTADO"

# The offline code: only for a restricted phone; eight digits, once.
json POST /api/devices/o1/codigo-desbloqueo '{"motivo":"pagó en el local"}' -H "$DUENA"
error 409 equipo_no_bloqueado "a code for a phone that is not locked"
orden o1 '{"type":"LOCK","reason":"bloquear"}'
adelantar $((HORA + 1000))
for cuerpo in '{"motivo":"ok"}' '{}' '{"motivo":"pagó","pausaHasta":"ayer"}'; do
  json POST /api/devices/o1/codigo-desbloqueo "$cuerpo" -H "$DUENA"
  error 400 datos_invalidos "code with $cuerpo"
done
telefono o1 '{"silencio":true}'
json POST /api/devices/o1/codigo-desbloqueo '{"motivo":"pagó en el local"}' -H "$DUENA"
igual "a code" 201 "$ESTADO"
codigo=$(campo .codigo)
igual "eight digits, dictated in two halves" true \
  "$(campo '(.codigo | test("^[0-9]{8}$")) and .formateado == (.codigo[0:4] + " " + .codigo[4:8])')"
detalle o1
igual "an unlock went out too, for a phone with internet" UNLOCK "$(campo '.pendingCommands[-1].type')"
teclear() { curl -s -X POST "$URL/__prueba/equipos/o1/codigo" -d "{\"codigo\":\"$1\"}" | jq -c .; }
otro=$(printf '%08d' $(( (1${codigo} + 1) % 100000000 )))
igual "a wrong code" '{"aceptado":false,"motivo":"incorrecto"}' "$(teclear "$otro")"
pedir GET /api/devices -H "$DUENA"
igual "a wrong code is counted" 1 "$(campo '.[] | select(.id == "o1") | .intentosFallidosOffline')"
igual "the right code" '{"aceptado":true}' "$(teclear "$codigo")"
pedir GET /api/devices -H "$DUENA"
igual "unlocked without internet; the count starts again" '["ACTIVE",0]' \
  "$(compacto '.[] | select(.id == "o1") | [.reportedState, .intentosFallidosOffline]')"
igual "the same code twice" '{"aceptado":false,"motivo":"usado"}' "$(teclear "$codigo")"
pedir GET /__prueba/pedidos
no_contiene "the code never reaches the request log" "$codigo" "$(cat "$TMP/cuerpo")"
no_contiene "nor the server's log" "$codigo" "$(cat "$TMP/servidor.log")"

# The agent's report of its battery exemption reaches the device list.
for exento in false true; do
  telefono o2 "{\"exentoDeAhorro\":$exento}"
  detalle o2
  igual "the phone reports exentoDeAhorro $exento" "$exento" "$(campo .device.exentoDeAhorro)"
done
json PUT /__prueba/equipos/o2/telefono '{"exentoDeAhorro":"no"}'
error 400 datos_invalidos "an exemption report that is not true or false"

terminar_pruebas
