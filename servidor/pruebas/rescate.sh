#!/bin/sh
# The business's rescue accounts: reading them, the owner's
# acknowledgement, saving a list (never an empty one), and a new list going
# out to the phones still administered, those too old for it counted apart.
. "$(dirname "$0")/apoyo.sh"
cat >"$TMP/semilla.json" <<'SEMILLA'
{"negocios":[{"id":"n1","nombre":"Uno","pais":"HN"}],
 "usuarios":[
  {"id":"u1","nombre":"Duena","correo":"duena@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"DUENO"}]},
  {"id":"u2","nombre":"Vero","correo":"vero@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"VENDEDOR"}]}],
 "equipos":[
  {"id":"r1","negocio":"n1","androidVersion":"14","simulacion":{"demoraMs":3600000}},
  {"id":"r2","negocio":"n1","androidVersion":"10","frpSupported":false},
  {"id":"r3","negocio":"n1","androidVersion":"14","liberadoHaceDias":3},
  {"id":"r4","negocio":"n1","androidVersion":"13","simulacion":{"silencio":true},
   "ordenes":[{"type":"RELEASE","reason":"liberación","haceMin":10}]}]}
SEMILLA
arrancar --semilla "$TMP/semilla.json"
CLAVE=una-clave
DUENA="Authorization: Bearer $(entrar duena@x.example)"
VENDEDORA="Authorization: Bearer $(entrar vero@x.example)"
guardar() { json PUT /api/negocio/ajustes/cuentas-rescate "{\"cuentas\":$1}" -H "$DUENA"; }
UNA='[{"numero":"111","correo":"negocio@gmail.com","conectadaEl":""}]'
DOS='[{"numero":"111","correo":"negocio@gmail.com"},{"numero":"222","correo":"respaldo@gmail.com","conectadaEl":""}]'

# A seller enrols phones, so she reads the accounts to send them.
pedir GET /api/negocio/ajustes -H "$VENDEDORA"
igual "nothing yet" '{"confirmacion":null,"cuentasRescate":[],"maximoCuentas":2}' "$(compacto .)"

# The acknowledgement: recorded once, the first date stands.
json PUT /api/negocio/ajustes/confirmacion-muro '{}' -H "$DUENA"
primera=$(campo .confirmacion.confirmadoEl)
igual "acknowledged" true "$(campo '.confirmacion.confirmadoEl | test("Z$")')"
adelantar 86400000
json PUT /api/negocio/ajustes/confirmacion-muro '{}' -H "$DUENA"
igual "the first acknowledgement stands" "$primera" "$(campo .confirmacion.confirmadoEl)"

# The first account: stamped when connected, and sent to the phones in use.
guardar "$UNA"
igual "saved" 200 "$ESTADO"
igual "one account" '[["111","negocio@gmail.com"]]' "$(compacto '[.cuentasRescate[] | [.numero, .correo]]')"
conectada=$(campo '.cuentasRescate[0].conectadaEl')
igual "stamped when connected" true "$(campo '.cuentasRescate[0].conectadaEl | test("Z$")')"
igual "sent to the phone in use; the old one counted apart; released and releasing ones left alone" \
  '{"encolados":1,"sinSoporte":1}' "$(compacto .propagacion)"
pedir GET /api/devices/r1 -H "$DUENA"
igual "the phone's order names the accounts" '["FRP_SET",["111"]]' \
  "$(compacto '[.lastAudit[0].detail.type, .lastAudit[0].detail.payload.accountIds]')"
primera_orden=$(campo '.pendingCommands[0].id')
guardar "$UNA"
igual "the same list again goes nowhere" null "$(compacto .propagacion)"

# The second account: the first keeps its date; the new list replaces the
# order still on its way.
guardar "$DOS"
igual "two accounts, the first as it was" "[\"$conectada\",true]" \
  "$(compacto '[.cuentasRescate[0].conectadaEl, (.cuentasRescate[1].conectadaEl | test("Z$"))]')"
pedir GET /api/devices/r1 -H "$DUENA"
igual "one order on its way, with both accounts" '[1,["111","222"]]' \
  "$(compacto '[(.pendingCommands | length), ([.lastAudit[] | select(.event == "QUEUED")][0].detail.payload.accountIds)]')"
igual "the older one ended" SUPERSEDED \
  "$(campo "[.lastAudit[] | select(.commandId == \"$primera_orden\" and .event != \"QUEUED\")][0].event")"
pedir GET /api/negocio/ajustes -H "$VENDEDORA"
igual "read back" '["111","222"]' "$(compacto '[.cuentasRescate[].numero]')"

# Lists refused: empty (the only account stays), too long, repeated, bad.
guardar '[]'
error 409 ultima_cuenta "removing the only account"
while IFS='|' read -r cuentas; do
  guardar "$cuentas"
  error 400 datos_invalidos "accounts $cuentas"
done <<'TABLA'
[{"numero":"1","correo":"a@gmail.com"},{"numero":"2","correo":"b@gmail.com"},{"numero":"3","correo":"c@gmail.com"}]
[{"numero":"111","correo":"a@gmail.com"},{"numero":"111","correo":"b@gmail.com"}]
[{"correo":"a@gmail.com"}]
[{"numero":" ","correo":"a@gmail.com"}]
"111"
TABLA
json PUT /api/negocio/ajustes/cuentas-rescate 'no es json' -H "$DUENA"
error 400 datos_invalidos "no body"
pedir GET /api/negocio/ajustes -H "$DUENA"
igual "a refused list changes nothing" '["111","222"]' "$(compacto '[.cuentasRescate[].numero]')"

# Down to one again is allowed.
guardar "$UNA"
igual "back to one" '200 ["111"]' "$ESTADO $(compacto '[.cuentasRescate[].numero]')"

terminar_pruebas
