#!/bin/sh
# Registration, the business's e-mail check, password reset and change,
# and the list of open sessions.
. "$(dirname "$0")/apoyo.sh"
arrancar

correos() { curl -s "$URL/__prueba/correos"; }
REGISTRO='{"negocio":{"nombre":"  Mi Tienda  ","pais":"CR","telefono":"8888-1234"},"dueno":{"nombre":"Rosa","correo":" Rosa@Ejemplo.COM ","clave":"clave-segura"},"aceptaTerminos":{"version":"2026-09-27"},"etiqueta":"Mostrador","tipo":"escritorio"}'

# Field refusals, each naming its field.
while IFS='|' read -r filtro campo_malo; do
  json POST /api/registro "$(printf '%s' "$REGISTRO" | jq -c "$filtro")"
  error 400 datos_invalidos "registration with $filtro"
  igual "field of $filtro" "$campo_malo" "$(campo .campo)"
done <<'TABLA'
.negocio.nombre = "A"|negocio.nombre
.negocio.pais = "MX"|negocio.pais
.negocio.moneda = "EUR"|negocio.moneda
.negocio.telefono = "12-34-5"|negocio.telefono
.dueno.nombre = " "|dueno.nombre
.dueno.correo = "rosa@ejemplo"|dueno.correo
.dueno.correo = "ro sa@ejemplo.com"|dueno.correo
.dueno.clave = "corta"|dueno.clave
del(.aceptaTerminos)|aceptaTerminos
.tipo = "otro"|tipo
TABLA

json POST /api/registro "$REGISTRO"
igual "registration" 201 "$ESTADO"
TOKEN=$(campo .token)
igual "owner" DUENO "$(campo .usuario.rol)"
igual "stored e-mail" rosa@ejemplo.com "$(campo .usuario.correo)"
igual "business name" "Mi Tienda" "$(campo .negocio.nombre)"
igual "currency of the country" CRC "$(campo .negocio.moneda)"
igual "not verified yet" false "$(campo .negocio.correoVerificado)"
igual "cannot enrol yet" false "$(campo .negocio.puedeDarDeAlta)"
CODIGO=$(correos | jq -r '.[-1].codigo')
igual "code sent to the owner" rosa@ejemplo.com "$(correos | jq -r '.[-1].para')"
json POST /api/registro "$REGISTRO"
error 409 correo_en_uso "same e-mail twice"

# The e-mail check.
A="Authorization: Bearer $TOKEN"
OTRO=$(printf '%08d' $(( (1${CODIGO} + 1) % 100000000 )))
json POST /api/auth/verificar-correo "{\"codigo\":\"$OTRO\"}" -H "$A"
error 400 codigo_incorrecto "wrong code"
json POST /api/auth/verificar-correo '{"codigo":"1234"}' -H "$A"
error 400 datos_invalidos "short code"
pedir POST /api/auth/verificar-correo/reenviar -H "$A"
igual "resend" 204 "$ESTADO"
NUEVO=$(correos | jq -r '.[-1].codigo')
pedir POST /api/auth/verificar-correo/reenviar -H "$A"
error 429 espera "resend again at once"
if [ "$NUEVO" != "$CODIGO" ]; then
  json POST /api/auth/verificar-correo "{\"codigo\":\"$CODIGO\"}" -H "$A"
  error 400 codigo_incorrecto "the first code after a resend"
fi
json POST /api/auth/verificar-correo "{\"codigo\":\"$NUEVO\"}" -H "$A"
igual "verified" 200 "$ESTADO"
igual "verified flag" true "$(campo .negocio.correoVerificado)"
igual "may enrol" true "$(campo .negocio.puedeDarDeAlta)"
igual "answer is a session" rosa@ejemplo.com "$(campo .usuario.correo)"
json POST /api/auth/verificar-correo '{"codigo":"00000000"}'
error 401 sesion "check without a session"

# Guessing codes is limited.
json POST /api/registro "$(printf '%s' "$REGISTRO" | jq -c '.dueno.correo = "beto@ejemplo.com"')"
B="Authorization: Bearer $(campo .token)"
BUENO=$(correos | jq -r '.[-1].codigo')
MALO=$(printf '%08d' $(( (1${BUENO} + 1) % 100000000 )))
for i in 1 2 3 4 5; do json POST /api/auth/verificar-correo "{\"codigo\":\"$MALO\"}" -H "$B"; done
json POST /api/auth/verificar-correo "{\"codigo\":\"$BUENO\"}" -H "$B"
error 429 espera "sixth code"

# Password reset: the same answer for an unknown address, no mail for it.
ANTES=$(correos | jq length)
json POST /api/auth/restablecer/pedir '{"correo":"nadie@demo.example"}'
igual "reset for nobody" 204 "$ESTADO"
igual "no mail for nobody" "$ANTES" "$(correos | jq length)"
VIEJO=$(entrar vendedor@demo.example)
json POST /api/auth/restablecer/pedir '{"correo":" Vendedor@demo.example"}'
igual "reset asked" 204 "$ESTADO"
CODIGO=$(correos | jq -r '.[-1].codigo')
igual "reset mail" vendedor@demo.example "$(correos | jq -r '.[-1].para')"
OTRO=$(printf '%08d' $(( (1${CODIGO} + 1) % 100000000 )))
json POST /api/auth/restablecer/confirmar "{\"correo\":\"vendedor@demo.example\",\"codigo\":\"$OTRO\",\"claveNueva\":\"otra-clave-1\"}"
error 400 codigo_incorrecto "reset with a wrong code"
json POST /api/auth/restablecer/confirmar "{\"correo\":\"vendedor@demo.example\",\"codigo\":\"$CODIGO\",\"claveNueva\":\"corta\"}"
error 400 datos_invalidos "reset to a short password"
json POST /api/auth/restablecer/confirmar "{\"correo\":\"vendedor@demo.example\",\"codigo\":\"$CODIGO\",\"claveNueva\":\"otra-clave-1\"}"
igual "reset done" 204 "$ESTADO"
json POST /api/auth/restablecer/confirmar "{\"correo\":\"vendedor@demo.example\",\"codigo\":\"$CODIGO\",\"claveNueva\":\"otra-clave-2\"}"
error 400 codigo_vencido "the code works once"
pedir GET /api/auth/yo -H "Authorization: Bearer $VIEJO"
error 401 sesion "sessions end with a reset"
igual "old password refused" "" "$(entrar vendedor@demo.example)"
[ -n "$(CLAVE=otra-clave-1 entrar vendedor@demo.example)" ] || { echo "FAIL: new password refused"; FALLAS=$((FALLAS + 1)); }

# Changing one's own password: a wrong current one is a refusal (400), not
# the end of the session; the change ends the other sessions only.
UNO=$(entrar admin@demo.example)
DOS=$(entrar admin@demo.example)
json POST /api/auth/clave '{"claveActual":"no-es","claveNueva":"nueva-clave-9"}' -H "Authorization: Bearer $UNO"
error 400 clave_actual "wrong current password"
pedir GET /api/auth/yo -H "Authorization: Bearer $UNO"
igual "still signed in" 200 "$ESTADO"
json POST /api/auth/clave '{"claveActual":"demo-1234","claveNueva":"corta"}' -H "Authorization: Bearer $UNO"
error 400 datos_invalidos "short new password"
json POST /api/auth/clave '{"claveActual":"demo-1234","claveNueva":"nueva-clave-9"}' -H "Authorization: Bearer $UNO"
igual "password changed" 204 "$ESTADO"
pedir GET /api/auth/yo -H "Authorization: Bearer $UNO"
igual "this session goes on" 200 "$ESTADO"
pedir GET /api/auth/yo -H "Authorization: Bearer $DOS"
error 401 sesion "the other session ended"

# Open sessions of one's own account, across businesses.
json POST /api/auth/entrar "{\"correo\":\"ambos@demo.example\",\"clave\":\"demo-1234\",\"tipo\":\"escritorio\",\"negocioId\":\"$NEGOCIO_1\",\"etiqueta\":\" PC\\u0007 de caja \"}"
AQUI=$(campo .token)
json POST /api/auth/entrar "{\"correo\":\"ambos@demo.example\",\"clave\":\"demo-1234\",\"tipo\":\"web\",\"negocioId\":\"$NEGOCIO_2\"}" -H 'X-Morvasta: 1'
pedir GET /api/auth/sesiones -H "Authorization: Bearer $AQUI"
igual "two sessions" 2 "$(campo length)"
igual "current first flag" "PC de caja" "$(campo '.[] | select(.actual) | .etiqueta')"
igual "desktop kind" escritorio "$(campo '.[] | select(.actual) | .tipo')"
igual "other business named" "Tecno Crédito Santa Ana" "$(campo '.[] | select(.actual | not) | .negocio')"
contiene "instants as text" "T" "$(campo '.[0].creadaAt')"
OTRA=$(campo '.[] | select(.actual | not) | .id')
pedir DELETE "/api/auth/sesiones/otra-que-no-es" -H "Authorization: Bearer $AQUI"
error 404 no_encontrado "closing an unknown session"
pedir DELETE "/api/auth/sesiones/$OTRA" -H "Authorization: Bearer $(entrar duena@demo.example)"
error 404 no_encontrado "closing someone else's session"
pedir DELETE "/api/auth/sesiones/$OTRA" -H "Authorization: Bearer $AQUI"
igual "closing my other session" 204 "$ESTADO"
pedir GET /api/auth/sesiones -H "Authorization: Bearer $AQUI"
igual "one left" 1 "$(campo length)"

terminar_pruebas
