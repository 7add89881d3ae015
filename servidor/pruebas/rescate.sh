#!/bin/sh
# The business's rescue accounts: reading them, the owner's
# acknowledgement, saving the whole list, each new account proved by a Google
# ID token (checked against a key set, as Google's are), never without the
# last account, and every change going out to the phones still administered,
# those too old for it counted apart.
. "$(dirname "$0")/apoyo.sh"

# A key set of our own in Google's published form, and tokens signed with it
# by openssl: the server must tell them from forged ones.
CLIENTE=123456789012-pruebasdemorvasta0123456789abcdef.apps.googleusercontent.com
b64url() { openssl base64 -A | tr '+/' '-_' | tr -d '='; }
openssl genrsa -out "$TMP/google.pem" 2048 2>/dev/null
openssl genrsa -out "$TMP/otra.pem" 2048 2>/dev/null
n=$(openssl rsa -in "$TMP/google.pem" -noout -modulus | cut -d= -f2)
n=$(python3 -c 'import sys,base64; print(base64.urlsafe_b64encode(bytes.fromhex(sys.argv[1])).decode().rstrip("="))' "$n")
printf '{"keys":[{"kty":"RSA","alg":"RS256","use":"sig","kid":"clave-1","n":"%s","e":"AQAB"}]}' "$n" >"$TMP/claves.json"

# firmar CARGA [CABECERA] [PEM]: a token of that payload.
firmar() {
  cabecera=${2:-'{"alg":"RS256","kid":"clave-1","typ":"JWT"}'}
  firmado="$(printf %s "$cabecera" | b64url).$(printf %s "$1" | b64url)"
  printf '%s.%s' "$firmado" "$(printf %s "$firmado" | openssl dgst -sha256 -sign "${3:-$TMP/google.pem}" | b64url)"
}
# carga SUB EMAIL [extra members]: Google's claims, an hour ahead of the server's clock.
carga() {
  exp=$(( $(curl -s "$URL/__prueba/fecha" | jq .ahoraMs) / 1000 + 3600 ))
  printf '{"iss":"https://accounts.google.com","aud":"%s","sub":"%s","email":"%s","email_verified":true,"exp":%s%s}' \
    "$CLIENTE" "$1" "$2" "$exp" "${3:-}"
}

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

# Without a key set the server takes no account at all.
arrancar --semilla "$TMP/semilla.json"
CLAVE=una-clave
json PUT /api/negocio/ajustes/confirmacion-muro '{}' -H "Authorization: Bearer $(entrar duena@x.example)"
json PUT /api/negocio/ajustes/cuentas-rescate \
  "{\"cuentas\":[{\"numero\":\"111\",\"idToken\":\"$(firmar "$(carga 111 a@gmail.com)")\"}]}" \
  -H "Authorization: Bearer $(entrar duena@x.example)"
error 503 sin_google "no key set configured"

# The client and the key set go together, and a file that is no key set stops the start.
for opciones in "--google-cliente $CLIENTE" "--google-claves $TMP/claves.json" \
                "--google-cliente $CLIENTE --google-claves $TMP/semilla.json"; do
  # shellcheck disable=SC2086
  "$SERVIDOR" --puerto 0 --base :memory: --semilla "$TMP/semilla.json" $opciones >/dev/null 2>"$TMP/arranque.log"
  igual "refused to start with $opciones" 2 "$?"
done

arrancar --semilla "$TMP/semilla.json" --google-cliente "$CLIENTE" --google-claves "$TMP/claves.json"
DUENA="Authorization: Bearer $(entrar duena@x.example)"
OTRA_DUENA="Authorization: Bearer $(entrar duena@x.example)"
VENDEDORA="Authorization: Bearer $(entrar vero@x.example)"
# guardar LISTA [AUTH]: the whole list, as the screen sends it.
guardar() { json PUT /api/negocio/ajustes/cuentas-rescate "{\"cuentas\":$1}" -H "${2:-$DUENA}"; }
# puesta NUMERO: an account already on the list, as the screen read it.
puesta() { printf '{"numero":"%s","correo":"x@gmail.com","conectadaEl":null}' "$1"; }
# nueva NUMERO TOKEN: a newly connected account with its sign-in's token.
nueva() { printf '{"numero":"%s","correo":"x@gmail.com","conectadaEl":null,"idToken":"%s"}' "$1" "$2"; }
# A seller enrols phones, so she reads the accounts to send them.
pedir GET /api/negocio/ajustes -H "$VENDEDORA"
igual "nothing yet" '{"confirmacion":null,"cuentasRescate":[],"maximoCuentas":2}' "$(compacto .)"

# The first account waits for the acknowledgement.
guardar "[$(nueva 111 "$(firmar "$(carga 111 negocio@gmail.com)")")]"
error 409 falta_confirmacion "first account before the acknowledgement"

# The acknowledgement: recorded once, the first date stands.
json PUT /api/negocio/ajustes/confirmacion-muro '{}' -H "$DUENA"
primera=$(campo .confirmacion.confirmadoEl)
igual "acknowledged" true "$(campo '.confirmacion.confirmadoEl | test("Z$")')"
adelantar 86400000
json PUT /api/negocio/ajustes/confirmacion-muro '{}' -H "$DUENA"
igual "the first acknowledgement stands" "$primera" "$(campo .confirmacion.confirmadoEl)"
NEGOCIO=$(firmar "$(carga 111 negocio@gmail.com)")
RESPALDO=$(firmar "$(carga 222 respaldo@gmail.com)")

# A token for another account than the one listed proves nothing.
guardar "[$(nueva 999 "$NEGOCIO")]"
error 400 prueba_invalida "a token for another account"
igual "the reason" cuenta "$(campo .motivo)"

# The first account, with the e-mail the token names (whatever the body says):
# stamped when connected, and sent to the phones in use.
guardar "[$(nueva 111 "$NEGOCIO")]"
igual "added" 200 "$ESTADO"
igual "the token's account" '[["111","negocio@gmail.com"]]' "$(compacto '[.cuentasRescate[] | [.numero, .correo]]')"
conectada=$(campo '.cuentasRescate[0].conectadaEl')
igual "stamped when connected" true "$(campo '.cuentasRescate[0].conectadaEl | test("Z$")')"
igual "sent to the phone in use; the old one counted apart; released and releasing ones left alone" \
  '{"encolados":1,"sinSoporte":1}' "$(compacto .propagacion)"
pedir GET /api/devices/r1 -H "$DUENA"
igual "the phone's order names the accounts" '["FRP_SET",["111"]]' \
  "$(compacto '[.lastAudit[0].detail.type, .lastAudit[0].detail.payload.accountIds]')"
primera_orden=$(campo '.pendingCommands[0].id')

# The same account again, even with a new token, is refused by name.
guardar "[$(puesta 111), $(nueva 111 "$(firmar "$(carga 111 negocio@gmail.com)")")]"
error 409 ya_puesta "the same account twice"
contiene "the refusal names the account" "(x@gmail.com)" "$(campo .mensaje)"

# The same list again changes nothing and sends nothing.
guardar "[$(puesta 111)]"
igual "unchanged" '200 ["111"] null' "$ESTADO $(compacto '[.cuentasRescate[].numero]') $(compacto .propagacion)"

# Tokens that prove nothing: each refused with its reason, nothing added.
exp_pasado=$(( $(curl -s "$URL/__prueba/fecha" | jq .ahoraMs) / 1000 - 1 ))
CON_OTRA_CLAVE=$(firmar "$(carga 444 a@gmail.com)" "" "$TMP/otra.pem")
ALTERADO="$(printf %s "$RESPALDO" | cut -d. -f1).$(carga 444 a@gmail.com | b64url).$(printf %s "$RESPALDO" | cut -d. -f3)"
while IFS='|' read -r motivo token; do
  guardar "[$(puesta 111), $(nueva 444 "$token")]"
  error 400 prueba_invalida "token refused: $motivo"
  igual "the reason: $motivo" "$motivo" "$(campo .motivo)"
done <<TABLA
firma|$CON_OTRA_CLAVE
firma|$ALTERADO
firma|$(firmar "$(carga 444 a@gmail.com)" '{"alg":"RS256","kid":"otra"}')
formato|$(firmar "$(carga 444 a@gmail.com)" '{"alg":"HS256","kid":"clave-1"}')
formato|$(printf %s "$RESPALDO" | cut -d. -f1-2)
formato|solo-una-parte
emisor|$(firmar "$(carga 444 a@gmail.com | jq -c '.iss = "https://otro.example"')")
audiencia|$(firmar "$(carga 444 a@gmail.com | jq -c '.aud = "otro-cliente.apps.googleusercontent.com"')")
vencido|$(firmar "$(carga 444 a@gmail.com | jq -c ".exp = $exp_pasado")")
cuenta|$(firmar "$(carga 444 a@gmail.com | jq -c 'del(.sub)')")
cuenta|$(firmar "$(carga 445 a@gmail.com)")
TABLA
for cuerpo in '{}' '{"cuentas":5}' '{"cuentas":[{"numero":""}]}' '{"cuentas":[{"numero":"444","idToken":5}]}' 'no es json' \
              "{\"cuentas\":[$(puesta 111), {\"numero\":\"444\"}]}" "{\"cuentas\":[$(puesta 111), $(nueva 444 "")]}"; do
  json PUT /api/negocio/ajustes/cuentas-rescate "$cuerpo" -H "$DUENA"
  error 400 datos_invalidos "body $cuerpo"
done
pedir GET /api/negocio/ajustes -H "$DUENA"
igual "a refused list changes nothing" '["111"]' "$(compacto '[.cuentasRescate[].numero]')"

# The second account: the first keeps its date; the new list replaces the
# order still on its way.
guardar "[$(puesta 111), $(nueva 222 "$RESPALDO")]"
igual "two accounts, the first as it was" "[\"$conectada\",true]" \
  "$(compacto '[.cuentasRescate[0].conectadaEl, (.cuentasRescate[1].conectadaEl | test("Z$"))]')"
pedir GET /api/devices/r1 -H "$DUENA"
igual "one order on its way, with both accounts" '[1,["111","222"]]' \
  "$(compacto '[(.pendingCommands | length), ([.lastAudit[] | select(.event == "QUEUED")][0].detail.payload.accountIds)]')"
igual "the older one ended" SUPERSEDED \
  "$(campo "[.lastAudit[] | select(.commandId == \"$primera_orden\" and .event != \"QUEUED\")][0].event")"
pedir GET /api/negocio/ajustes -H "$VENDEDORA"
igual "read back" '["111","222"]' "$(compacto '[.cuentasRescate[].numero]')"

# No third slot.
guardar "[$(puesta 111), $(puesta 222), $(nueva 333 "$(firmar "$(carga 333 tercera@gmail.com)")")]"
error 409 sin_lugar "a third account"
pedir GET /api/negocio/ajustes -H "$DUENA"
igual "a refused list changes nothing" '["111","222"]' "$(compacto '[.cuentasRescate[].numero]')"

# Two owners on stale screens: one removes the first account; the other,
# still seeing both, removes the second, which is now the only one: refused,
# so the business is never left without an account, nor is the first put
# back by a list read before it went.
guardar "[$(puesta 222)]" "$OTRA_DUENA"
igual "one removed" '200 ["222"]' "$ESTADO $(compacto '[.cuentasRescate[].numero]')"
igual "the phones get the shorter list" '{"encolados":1,"sinSoporte":1}' "$(compacto .propagacion)"
guardar "[$(puesta 111)]"
error 409 ultima_cuenta "removing the only account"
guardar "[]"
error 409 ultima_cuenta "an empty list"
pedir GET /api/negocio/ajustes -H "$DUENA"
igual "refusals change nothing" '["222"]' "$(compacto '[.cuentasRescate[].numero]')"
pedir GET /api/devices/r1 -H "$DUENA"
igual "the order on its way names the one left" '["222"]' \
  "$(compacto '[.lastAudit[] | select(.event == "QUEUED")][0].detail.payload.accountIds')"

# An unverified e-mail is not taken as the account's.
guardar "[$(puesta 222), $(nueva 555 "$(firmar "$(carga 555 sin-verificar@gmail.com | jq -c '.email_verified = false')")")]"
igual "added without the e-mail" '200 ["555",""]' "$ESTADO $(compacto '[.cuentasRescate[1] | .numero, .correo]')"

# A list that adds one and drops another was read before a change.
guardar "[$(puesta 222), $(nueva 666 "$(firmar "$(carga 666 otra@gmail.com)")")]"
error 409 lista_vieja "adding and removing at once"
pedir GET /api/negocio/ajustes -H "$DUENA"
igual "refused, nothing changed" '["222","555"]' "$(compacto '[.cuentasRescate[].numero]')"

terminar_pruebas
