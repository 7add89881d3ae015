#!/bin/sh
# Enrolment tickets and the agent's registration, with curl in the agent's
# place: a ticket answered once and kept secret, its states (pendiente,
# usado, vencido, rechazado), the credit a new phone joins, a phone already
# listed, a phone that takes a listed device's place, the business a
# ticket belongs to, and the bodies and roles refused.
. "$(dirname "$0")/apoyo.sh"
cat >"$TMP/semilla.json" <<'SEMILLA'
{"negocios":[{"id":"n1","nombre":"Uno","pais":"HN"},{"id":"n2","nombre":"Dos","pais":"SV"},
             {"id":"n3","nombre":"Tres","pais":"GT","correoVerificado":false}],
 "usuarios":[
  {"id":"u1","nombre":"Duena","correo":"duena@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"DUENO"}]},
  {"id":"u2","nombre":"Vero","correo":"vero@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"VENDEDOR"}]},
  {"id":"u3","nombre":"Otro","correo":"otro@x.example","clave":"una-clave","negocios":[{"id":"n2","rol":"DUENO"}]},
  {"id":"u4","nombre":"Tere","correo":"tere@x.example","clave":"una-clave","negocios":[{"id":"n3","rol":"DUENO"}]}],
 "clientes":[{"id":"k1","negocio":"n1","nombre":"Marta Díaz"},{"id":"k2","negocio":"n2","nombre":"Ajeno"}],
 "rescate":[{"negocio":"n1","cuentas":[{"numero":"111","correo":"a@gmail.com"}]}],
 "equipos":[
  {"id":"d1","negocio":"n1","serial":"R58LISTADO","etiqueta":"Doña Rosa","manufacturer":"samsung","model":"SM-A145M",
   "simulacion":{"silencio":true,"demoraMs":60000},"ordenes":[{"type":"LOCK","reason":"bloquear","haceMin":5},
   {"type":"FRP_SET","reason":"muro","haceMin":9,"payload":{"accountIds":["111"]},"resultado":"FAILED"}]},
  {"id":"d2","negocio":"n1","serial":"ZY22VIEJO","vistoHaceMin":6000,"simulacion":{"silencio":true}}]}
SEMILLA
arrancar --semilla "$TMP/semilla.json"
CLAVE=una-clave
DUENA="Authorization: Bearer $(entrar duena@x.example)"
VENDEDORA="Authorization: Bearer $(entrar vero@x.example)"
OTRO="Authorization: Bearer $(entrar otro@x.example)"
SIN_CORREO="Authorization: Bearer $(entrar tere@x.example)"
CONSENTIMIENTO='"consentimiento":{"version":"2026-09-27","firmado":true,"localizacion":true,"fecha":"2026-10-01"}'
BOLETOS=""

# nueva_alta [extra members] [header]: ALTA and BOLETO of a new enrolment.
nueva_alta() {
  json POST /api/altas "{$CONSENTIMIENTO${1:-}}" -H "${2:-$VENDEDORA}"
  ALTA=$(campo '.id // empty')
  BOLETO=$(campo '.boleto // empty')
  BOLETOS="$BOLETOS $BOLETO"
}
# agente BOLETO SERIAL [model]: what the phone's agent presents.
agente() {
  json POST /api/agente/registro \
    "{\"boleto\":\"$1\",\"serial\":\"$2\",\"manufacturer\":\"motorola\",\"model\":\"${3:-moto g24}\",\"androidVersion\":\"14\"}"
}
estado_de() { pedir GET "/api/altas/$1" -H "${2:-$VENDEDORA}"; compacto '{estado, deviceId, motivo}'; }

# credito_de CLIENTE HEADER: a new credit sold today; prints its id.
credito_de() {
  hoy=$(curl -s "$URL/api/negocio" -H "$2" | jq -r .hoy)
  json POST /api/creditos "{\"clienteId\":\"$1\",\"articulo\":\"Moto G24\",\"fechaVenta\":\"$hoy\",\"precio\":20000,
    \"numeroCuotas\":2,\"frecuencia\":\"MENSUAL\",\"primerVencimiento\":\"$(date -d "$hoy + 1 month" +%F)\",
    \"idempotencia\":\"$(cat /proc/sys/kernel/random/uuid)\"}" -H "$2"
  campo .id
}
CREDITO=$(credito_de k1 "$DUENA")
AJENO=$(credito_de k2 "$OTRO")

# A new enrolment: its id and a ticket of 32 random bytes, once.
nueva_alta ",\"etiqueta\":\"  Mostrador  \",\"creditoId\":\"$CREDITO\",\"serialAdb\":\"ZY22NUEVO\""
igual "created" 201 "$ESTADO"
igual "id and ticket" true "$(campo '(.id | test("^[0-9a-f]{24}$")) and (.boleto | test("^[A-Za-z0-9_-]{43}$")) and (.venceAt | test("Z$"))')"
pedir GET "/api/altas/$ALTA" -H "$VENDEDORA"
igual "pending" '{"estado":"pendiente","deviceId":null}' "$(compacto '{estado, deviceId}')"
no_contiene "the ticket is answered only once" "$BOLETO" "$(cat "$TMP/cuerpo")"

# The agent registers: the device appears with the phone's identity and
# the enrolment's label, consent and credit.
agente "$BOLETO" ZY22NUEVO
igual "registered" 200 "$ESTADO"
equipo=$(campo .deviceId)
igual "used, naming the device" "{\"estado\":\"usado\",\"deviceId\":\"$equipo\",\"motivo\":null}" "$(estado_de "$ALTA")"
pedir GET "/api/devices/$equipo" -H "$DUENA"
igual "the new device" '["ZY22NUEVO","motorola","moto g24","14","Mostrador",true,"ACTIVE",false,true]' \
  "$(compacto '.device | [.serial, .manufacturer, .model, .androidVersion, .etiqueta, .consentimiento.localizacion, .desiredState, .stale, .frpSupported]')"
igual "its enrolment in the trail, by who asked for the ticket" '["ENROLLED","u2"]' "$(compacto '.lastAudit[0] | [.event, .by]')"
igual "the list shows the credit it was enrolled onto" "$CREDITO C-0001 Marta Díaz AL_DIA" \
  "$(jq -r '.device.credito | "\(.id) \(.codigo) \(.clienteNombre) \(.estadoCobro)"' "$TMP/cuerpo")"
pedir GET "/api/creditos/$CREDITO" -H "$DUENA"
igual "the credit lists the phone" "$equipo" "$(campo '.equipos[0].id')"
# The agent presents the ticket again because it never got the answer (its
# phone or its internet went meanwhile): the same phone, the same device.
cuantos=$(curl -s "$URL/api/devices" -H "$DUENA" | jq length)
agente "$BOLETO" zy22nuevo
igual "the same ticket from the same phone" "200 $equipo" "$ESTADO $(campo .deviceId)"
igual "no second device" "$cuantos" "$(curl -s "$URL/api/devices" -H "$DUENA" | jq length)"
igual "still one enrolment in the trail" 1 \
  "$(curl -s "$URL/api/devices/$equipo" -H "$DUENA" | jq '[.lastAudit[] | select(.event == "ENROLLED")] | length')"
agente "$BOLETO" ZY22OTRO
error 409 boleto_usado "a ticket serves one phone"
igual "a spent ticket is not taken" false "$(campo 'has("boletoTomado")')"

# Tickets that are not: bad form, unknown, none.
agente "corto" X
error 400 boleto_invalido "a ticket of the wrong form"
agente "$(printf 'A%.0s' $(seq 43))" X
error 404 boleto_invalido "an unknown ticket"
json POST /api/agente/registro '{}'
error 400 boleto_invalido "no ticket"
json POST /api/agente/registro 'no es json'
error 400 datos_invalidos "no body"

# Expiry: an hour on the server's clock.
nueva_alta
adelantar $((59 * 60 * 1000))
igual "59 minutes later: still pending" pendiente "$(estado_de "$ALTA" | jq -r .estado)"
adelantar $((2 * 60 * 1000))
igual "past the hour: expired" '{"estado":"vencido","deviceId":null,"motivo":null}' "$(estado_de "$ALTA")"
agente "$BOLETO" ZY22TARDE
error 410 boleto_vencido "an expired ticket"

# A ticket belongs to its business.
pedir GET "/api/altas/$ALTA" -H "$OTRO"
error 404 no_encontrado "another business's enrolment"

# A phone the list already has (its serial in any case and spacing): the
# ticket is spent and the enrolment refused, naming the listed device.
nueva_alta
agente "$BOLETO" " r58listado "
error 409 equipo_ya_registrado "a phone already listed"
igual "the agent took the ticket" true "$(campo .boletoTomado)"
igual "refused" '{"estado":"rechazado","deviceId":null,"motivo":"equipo_ya_registrado"}' "$(estado_de "$ALTA")"
pedir GET "/api/altas/$ALTA" -H "$VENDEDORA"
contiene "the refusal names the device" "«Doña Rosa»" "$(campo .mensaje)"
agente "$BOLETO" OTRO
error 409 boleto_usado "a refused ticket is spent"

# Taking that device's place: the release permission; then the listed
# device becomes this phone, its old orders ended.
json POST /api/altas "{$CONSENTIMIENTO,\"reemplazaDeviceId\":\"d1\"}" -H "$VENDEDORA"
error 403 permiso "a seller replacing a device"
nueva_alta ',"reemplazaDeviceId":"d1"' "$DUENA"
agente "$BOLETO" R58LISTADO SM-A556E
igual "reprovisioned" '200 "d1"' "$ESTADO $(compacto .deviceId)"
pedir GET /api/devices/d1 -H "$DUENA"
igual "the listed device, now this phone, its old failures forgotten" '["SM-A556E","Doña Rosa","ACTIVE",false,[],false]' \
  "$(compacto '[.device.model, .device.etiqueta, .device.desiredState, .device.stale, .pendingCommands, .device.frpFallo]')"
igual "its old lock ended with the reprovisioning" '["SUPERSEDED","reprovisionado"]' \
  "$(compacto '[.lastAudit[] | select(.event == "SUPERSEDED")][0] | [.event, .detail.por]')"
igual "still one row" 3 "$(pedir GET /api/devices -H "$DUENA"; campo length)"

# The device to replace went away before the phone registered.
nueva_alta ',"reemplazaDeviceId":"d2"' "$DUENA"
json POST /api/devices/d2/desvincular '{}' -H "$DUENA"
igual "unlinked meanwhile" 204 "$ESTADO"
agente "$BOLETO" ZY22VIEJO
error 409 equipo_no_disponible "the replaced device is gone"
igual "refused" rechazado "$(estado_de "$ALTA" | jq -r .estado)"

# Bodies and businesses refused.
while IFS='|' read -r cuerpo estado codigo miembro; do
  json POST /api/altas "$cuerpo" -H "$DUENA"
  error "$estado" "$codigo" "enrolment $cuerpo"
  [ -z "$miembro" ] || igual "$cuerpo: member" "$miembro" "$(campo '.campo // ""')"
done <<TABLA
{}|400|datos_invalidos|consentimiento
{"consentimiento":{"version":"2026-09-27","firmado":false,"localizacion":false,"fecha":"2026-10-01"}}|400|datos_invalidos|consentimiento
{"consentimiento":{"version":"2026-09-27","firmado":false,"localizacion":true,"fecha":"2026-10-01"}}|400|datos_invalidos|consentimiento
{"consentimiento":{"version":"2026-09-27","firmado":true,"localizacion":true}}|400|datos_invalidos|consentimiento
{$CONSENTIMIENTO,"etiqueta":"$(printf 'x%.0s' $(seq 81))"}|400|datos_invalidos|etiqueta
{$CONSENTIMIENTO,"creditoId":5}|400|datos_invalidos|
{$CONSENTIMIENTO,"creditoId":"c9"}|400|datos_invalidos|creditoId
{$CONSENTIMIENTO,"creditoId":"$AJENO"}|400|datos_invalidos|creditoId
{$CONSENTIMIENTO,"reemplazaDeviceId":"nada"}|404|no_encontrado|
no es json|400|datos_invalidos|
TABLA
json POST /api/altas "{$CONSENTIMIENTO}" -H "$SIN_CORREO"
error 403 correo_sin_verificar "a business whose e-mail is not verified"

# No ticket anywhere but the answer that created it.
pedir GET /__prueba/pedidos
for b in $BOLETOS; do
  no_contiene "ticket in the request log" "$b" "$(cat "$TMP/cuerpo")"
  no_contiene "ticket in the server's log" "$b" "$(cat "$TMP/servidor.log")"
done

terminar_pruebas
