#!/bin/sh
# Browser road: cookie sessions, the "X-Morvasta: 1" rule, and the built
# interface served at "/" with the page policy.
. "$(dirname "$0")/apoyo.sh"
mkdir -p "$TMP/web/assets" "$TMP/fuera"
printf '<!doctype html><title>Morvasta</title>' >"$TMP/web/index.html"
printf 'console.log(1)' >"$TMP/web/assets/app.js"
printf 'secreto' >"$TMP/fuera/secreto.txt"
ln -s "$TMP/fuera/secreto.txt" "$TMP/web/enlace.txt"
arrancar --web "$TMP/web"
M='X-Morvasta: 1'

json POST /api/auth/entrar '{"correo":"duena@demo.example","clave":"demo-1234","tipo":"web"}' -H "$M"
igual "web sign-in" 200 "$ESTADO"
igual "no token in a browser answer" false "$(campo 'has("token")')"
COOKIE=$(cabecera Set-Cookie)
contiene "cookie name" "morvasta_sesion=" "$COOKIE"
contiene "cookie HttpOnly" "; HttpOnly" "$COOKIE"
contiene "cookie SameSite" "; SameSite=Strict" "$COOKIE"
contiene "cookie Path" "; Path=/" "$COOKIE"
no_contiene "no Secure over plain http" "Secure" "$COOKIE"
VALOR=$(printf '%s' "$COOKIE" | sed 's/^morvasta_sesion=\([^;]*\);.*/\1/')
C="Cookie: morvasta_sesion=$VALOR"

json POST /api/auth/entrar '{"correo":"duena@demo.example","clave":"demo-1234","tipo":"web"}'
error 403 origen "web sign-in without X-Morvasta"

pedir GET /api/auth/yo -H "$C" -H "$M"
igual "yo with the cookie" 200 "$ESTADO"
igual "yo never carries a token" false "$(campo 'has("token")')"
pedir GET /api/auth/yo -H "$C" -H "$M" -H "Origin: http://127.0.0.1:$PUERTO"
igual "same-origin Origin" 200 "$ESTADO"
while IFS='|' read -r marca origen; do
  pedir GET /api/auth/yo -H "$C" ${marca:+-H "X-Morvasta: $marca"} ${origen:+-H "Origin: $origen"}
  error 403 origen "cookie with X-Morvasta [$marca] Origin [$origen]"
done <<TABLA
|
0|
1|http://malo.example
1|null
1|https://127.0.0.1:$PUERTO
TABLA
pedir GET /api/auth/yo -H "Authorization: Bearer $VALOR"
error 401 sesion "a browser session is not a bearer token"

# A desktop token does not work as a cookie either.
T=$(entrar duena@demo.example)
pedir GET /api/auth/yo -H "Cookie: morvasta_sesion=$T" -H "$M"
error 401 sesion "a desktop token as cookie"
contiene "a dead cookie is cleared" "Max-Age=0" "$(cabecera Set-Cookie)"

# Switching business renews the cookie and kills the old one.
json POST /api/auth/entrar "{\"correo\":\"ambos@demo.example\",\"clave\":\"demo-1234\",\"tipo\":\"web\",\"negocioId\":\"$NEGOCIO_1\"}" -H "$M"
VIEJA=$(cabecera Set-Cookie | sed 's/^morvasta_sesion=\([^;]*\);.*/\1/')
json POST /api/auth/cambiar-negocio "{\"negocioId\":\"$NEGOCIO_2\"}" -H "Cookie: morvasta_sesion=$VIEJA" -H "$M"
igual "web switch" 200 "$ESTADO"
igual "web switch has no token" false "$(campo 'has("token")')"
NUEVA=$(cabecera Set-Cookie | sed 's/^morvasta_sesion=\([^;]*\);.*/\1/')
pedir GET /api/auth/yo -H "Cookie: morvasta_sesion=$VIEJA" -H "$M"
error 401 sesion "old cookie after the switch"
pedir GET /api/auth/yo -H "Cookie: morvasta_sesion=$NUEVA" -H "$M"
igual "new cookie" "$NEGOCIO_2" "$(campo .negocio.id)"

# Sign-out with "{}" clears the cookie and ends the session.
json POST /api/auth/salir '{}' -H "$C"
error 403 origen "sign-out by cookie without X-Morvasta"
json POST /api/auth/salir '{}' -H "$C" -H "$M"
igual "web sign-out" 204 "$ESTADO"
contiene "sign-out clears the cookie" "Max-Age=0" "$(cabecera Set-Cookie)"
pedir GET /api/auth/yo -H "$C" -H "$M"
error 401 sesion "yo after the web sign-out"

# Registering a business from the browser also answers with the cookie.
REGISTRO='{"negocio":{"nombre":"Web","pais":"SV"},"dueno":{"nombre":"Eva","correo":"eva@x.example","clave":"clave-larga"},"aceptaTerminos":{"version":"2026-09-27"},"tipo":"web"}'
json POST /api/registro "$REGISTRO"
error 403 origen "web registration without X-Morvasta"
json POST /api/registro "$REGISTRO" -H "$M"
igual "web registration" 201 "$ESTADO"
igual "web registration has no token" false "$(campo 'has("token")')"
contiene "web registration cookie" "; HttpOnly; SameSite=Strict" "$(cabecera Set-Cookie)"

# The interface at "/".
POLITICA="default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; font-src 'self'; object-src 'none'; base-uri 'self'; form-action 'none'; frame-ancestors 'none'; connect-src 'self'"
pedir GET /
igual "index" 200 "$ESTADO"
igual "index type" "text/html; charset=utf-8" "$(cabecera Content-Type)"
igual "page policy" "$POLITICA" "$(cabecera Content-Security-Policy)"
igual "nosniff" nosniff "$(cabecera X-Content-Type-Options)"
igual "index body" '<!doctype html><title>Morvasta</title>' "$(cat "$TMP/cuerpo")"
pedir GET /assets/app.js
igual "script type" "text/javascript; charset=utf-8" "$(cabecera Content-Type)"
pedir GET /api/escritorio/version
igual "API nosniff" nosniff "$(cabecera X-Content-Type-Options)"
igual "API not cached" no-store "$(cabecera Cache-Control)"
while read -r ruta estado; do
  pedir GET "$ruta" --path-as-is
  igual "GET $ruta" "$estado" "$ESTADO"
  no_contiene "GET $ruta shows nothing outside" secreto "$(cat "$TMP/cuerpo")"
done <<'TABLA'
/no-esta.js 404
/enlace.txt 404
/../fuera/secreto.txt 400
/%2e%2e/fuera/secreto.txt 400
/assets%2f..%2f..%2ffuera/secreto.txt 400
/assets/%5c..%5csecreto.txt 400
TABLA

terminar_pruebas
