#!/bin/sh
# Desktop road: sign-in, business choice, session check, switch, sign-out,
# roles and the sign-in rate limit.
. "$(dirname "$0")/apoyo.sh"
arrancar

json POST /api/auth/entrar '{"correo":" Duena@Demo.example ","clave":"demo-1234","tipo":"escritorio","etiqueta":"Caja 1"}'
igual "sign-in status" 200 "$ESTADO"
TOKEN=$(campo .token)
igual "token length" 43 "${#TOKEN}"
igual "user" duena@demo.example "$(campo .usuario.correo)"
igual "role" DUENO "$(campo .usuario.rol)"
igual "business" "$NEGOCIO_1" "$(campo .negocio.id)"
igual "no cookie for the desktop" "" "$(cabecera Set-Cookie)"

pedir GET /api/auth/yo -H "Authorization: Bearer $TOKEN"
igual "yo status" 200 "$ESTADO"
igual "yo user" duena@demo.example "$(campo .usuario.correo)"
igual "yo never carries a token" false "$(campo 'has("token")')"
no_contiene "yo body has no token value" "$TOKEN" "$(cat "$TMP/cuerpo")"
igual "yo lists the business as current" true "$(campo '.negocios[0].actual')"

# Refusals of a sign-in.
while IFS='|' read -r cuerpo estado codigo; do
  json POST /api/auth/entrar "$cuerpo"
  error "$estado" "$codigo" "sign-in $cuerpo"
done <<'TABLA'
{"correo":"duena@demo.example","clave":"otra-cosa","tipo":"escritorio"}|401|credenciales
{"correo":"nadie@demo.example","clave":"demo-1234","tipo":"escritorio"}|401|credenciales
{"correo":"duena@demo.example","tipo":"escritorio"}|400|datos_invalidos
{"correo":"duena@demo.example","clave":"demo-1234"}|400|datos_invalidos
{"correo":"duena@demo.example","clave":"demo-1234","tipo":"tableta"}|400|datos_invalidos
{"correo":"duena@demo.example","clave":"demo-1234","tipo":"escritorio","negocioId":7}|400|datos_invalidos
{"correo":"duena@demo.example","clave":"demo-1234","tipo":"escritorio","negocioId":"6650a1b2c3d4e5f601000002"}|403|negocio_ajeno
not json|400|datos_invalidos
[]|400|datos_invalidos
TABLA

# A user in two businesses chooses one; blank negocioId counts as none.
for n in '' ',"negocioId":"   "'; do
  json POST /api/auth/entrar "{\"correo\":\"ambos@demo.example\",\"clave\":\"demo-1234\",\"tipo\":\"escritorio\"$n}"
  igual "choice status" 200 "$ESTADO"
  igual "choice flag" true "$(campo .elegirNegocio)"
  igual "choice has no token" false "$(campo 'has("token")')"
  igual "choice lists both" 2 "$(campo '.negocios | length')"
done
json POST /api/auth/entrar "{\"correo\":\"ambos@demo.example\",\"clave\":\"demo-1234\",\"tipo\":\"escritorio\",\"negocioId\":\" $NEGOCIO_2 \"}"
igual "chosen business" "$NEGOCIO_2" "$(campo .negocio.id)"
igual "role in the chosen business" ADMIN "$(campo .usuario.rol)"
AMBOS=$(campo .token)

# Switching business: a new token, the old one revoked.
json POST /api/auth/cambiar-negocio "{\"negocioId\":\"$NEGOCIO_1\"}" -H "Authorization: Bearer $AMBOS"
igual "switch status" 200 "$ESTADO"
NUEVO=$(campo .token)
igual "switch role" VENDEDOR "$(campo .usuario.rol)"
igual "switch business" "$NEGOCIO_1" "$(campo .negocio.id)"
[ -n "$NUEVO" ] && [ "$NUEVO" != "$AMBOS" ] || { echo "FAIL: switch gave no new token"; FALLAS=$((FALLAS + 1)); }
pedir GET /api/auth/yo -H "Authorization: Bearer $AMBOS"
error 401 sesion "old token after the switch"
pedir GET /api/auth/yo -H "Authorization: Bearer $NUEVO"
igual "new token works" "$NEGOCIO_1" "$(campo .negocio.id)"
json POST /api/auth/cambiar-negocio "{\"negocioId\":\"$NEGOCIO_2\"}" -H "Authorization: Bearer $TOKEN"
error 403 negocio_ajeno "switch to a foreign business"
json POST /api/auth/cambiar-negocio '{"negocioId":""}' -H "Authorization: Bearer $TOKEN"
error 400 datos_invalidos "switch without a business"
json POST /api/auth/cambiar-negocio "{\"negocioId\":\"$NEGOCIO_1\"}"
error 401 sesion "switch without a session"

# No session, a made-up one, another scheme.
for autorizacion in "" "Bearer inventado" "Basic $TOKEN" "Bearer"; do
  pedir GET /api/auth/yo -H "Authorization: $autorizacion"
  error 401 sesion "yo with [$autorizacion]"
done

# Sign-out with no body and with "{}": the token stops working.
for cuerpo in none '{}'; do
  T=$(entrar duena@demo.example)
  if [ "$cuerpo" = none ]; then pedir POST /api/auth/salir -H "Authorization: Bearer $T"
  else json POST /api/auth/salir "$cuerpo" -H "Authorization: Bearer $T"; fi
  igual "sign-out ($cuerpo)" 204 "$ESTADO"
  pedir GET /api/auth/yo -H "Authorization: Bearer $T"
  error 401 sesion "yo after sign-out ($cuerpo)"
  pedir POST /api/auth/salir -H "Authorization: Bearer $T"
  error 401 sesion "second sign-out ($cuerpo)"
done
json POST /api/auth/salir '[1]' -H "Authorization: Bearer $TOKEN"
error 400 datos_invalidos "sign-out with a list"

# What each role may do (the interface only hides; the list is the server's).
while read -r correo rol tiene no_tiene; do
  T=$(entrar "$correo")
  pedir GET /api/auth/yo -H "Authorization: Bearer $T"
  igual "$correo role" "$rol" "$(campo .usuario.rol)"
  igual "$correo has $tiene" true "$(campo "any(.permisos[]; . == \"$tiene\")")"
  igual "$correo lacks $no_tiene" false "$(campo "any(.permisos[]; . == \"$no_tiene\")")"
done <<'TABLA'
admin@demo.example ADMIN usuarios.gestionar negocio.cuentasRescate
vendedor@demo.example VENDEDOR equipos.alta creditos.anular
cobrador@demo.example COBRADOR pagos.registrar creditos.crear
dueno2@demo.example DUENO negocio.cuentasRescate nada.que.ver
TABLA

# Rate limit: five failures, then "espera" even with the right password;
# once the window has passed (server clock moved), the right one works.
INICIO=$(curl -s "$URL/__prueba/fecha" | jq .ahoraMs)
for i in 1 2 3 4 5; do
  json POST /api/auth/entrar '{"correo":"cobrador@demo.example","clave":"mal","tipo":"escritorio"}'
  igual "failure $i" 401 "$ESTADO"
done
json POST /api/auth/entrar '{"correo":"COBRADOR@demo.example","clave":"demo-1234","tipo":"escritorio"}'
error 429 espera "sixth attempt"
FIN=$(curl -s "$URL/__prueba/fecha" | jq .ahoraMs)
# What is left of the window: 15 minutes less what the attempts took on
# the server's clock, however busy the machine.
SEGUNDOS=$(campo .segundos)
MINIMO=$((900 - (FIN - INICIO) / 1000 - 1))
[ "$SEGUNDOS" -ge "$MINIMO" ] && [ "$SEGUNDOS" -le 900 ] ||
  { echo "FAIL: segundos $SEGUNDOS, not $MINIMO to 900"; FALLAS=$((FALLAS + 1)); }
json POST /api/auth/entrar '{"correo":"admin@demo.example","clave":"demo-1234","tipo":"escritorio"}'
igual "another user is not held back" 200 "$ESTADO"
AHORA=$(curl -s "$URL/__prueba/fecha" | jq .ahoraMs)
json PUT /__prueba/fecha "{\"ahoraMs\":$((AHORA + 15 * 60 * 1000 + 1000))}"
json POST /api/auth/entrar '{"correo":"cobrador@demo.example","clave":"demo-1234","tipo":"escritorio"}'
igual "after the window" 200 "$ESTADO"

# A session unused for 30 days is over.
T=$(entrar vendedor@demo.example)
AHORA=$(curl -s "$URL/__prueba/fecha" | jq .ahoraMs)
json PUT /__prueba/fecha "{\"ahoraMs\":$((AHORA + 31 * 24 * 3600 * 1000))}"
pedir GET /api/auth/yo -H "Authorization: Bearer $T"
error 401 sesion "a month later"

terminar_pruebas
