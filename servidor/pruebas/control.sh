#!/bin/sh
# The request log, revocation, reset to the seed, the server's date, the
# path rules, the seed file, loopback-only binding and the database file.
. "$(dirname "$0")/apoyo.sh"
arrancar
T=$(entrar duena@demo.example)
A="Authorization: Bearer $T"

# The log: raw target, headers (secrets as digests), body digest and size.
pedir DELETE /__prueba/pedidos
CUERPO='{"a":"ñ"}'
json PATCH '/api/negocio?x=1&y=%2e' "$CUERPO" -H "$A" -H 'X-Morvasta: 1' -H 'X-Morvasta-Version: 2.2.0' \
  -H 'User-Agent: Morvasta-Escritorio/2.2.0' -H 'Cookie: otra=1; morvasta_sesion=abc'
pedir GET /__prueba/pedidos
igual "one request logged (control routes are not)" 1 "$(campo length)"
igual "method" PATCH "$(campo '.[0].metodo')"
igual "raw target" '/api/negocio?x=1&y=%2e' "$(campo '.[0].objetivo')"
igual "header" 2.2.0 "$(campo '.[0].cabeceras["x-morvasta-version"]')"
igual "user agent" Morvasta-Escritorio/2.2.0 "$(campo '.[0].cabeceras["user-agent"]')"
igual "token kept as a digest" "Bearer sha256:$(printf '%s' "$T" | sha256sum | cut -c1-64)" \
  "$(campo '.[0].cabeceras.authorization')"
igual "session cookie as a digest" "otra=1; morvasta_sesion=sha256:$(printf abc | sha256sum | cut -c1-64)" \
  "$(campo '.[0].cabeceras.cookie')"
igual "body digest" "$(printf '%s' "$CUERPO" | sha256sum | cut -c1-64)" "$(campo '.[0].cuerpoSha256')"
igual "body size" "$(printf '%s' "$CUERPO" | wc -c | tr -d ' ')" "$(campo '.[0].largo')"
igual "no added headers" false "$(campo '.[0].cabeceras | has("remote_addr")')"
pedir DELETE /__prueba/pedidos
igual "log cleared" 0 "$(curl -s "$URL/__prueba/pedidos" | jq length)"

# Paths: a disguised path never reaches a route.
while read -r ruta estado codigo; do
  pedir GET "$ruta" -H "$A" --path-as-is
  error "$estado" "$codigo" "GET $ruta"
done <<'TABLA'
/api/auth%2Fyo 400 ruta_invalida
/api/auth/%2e%2e/auth/yo 400 ruta_invalida
/api/x/../auth/yo 400 ruta_invalida
/api/auth/yo%5c 400 ruta_invalida
/api/auth/yo%zz 400 ruta_invalida
/api//auth/yo 404 no_encontrado
/api/auth/yo/ 404 no_encontrado
/api/no-existe 404 no_encontrado
TABLA
pedir PUT /api/auth/yo -H "$A"
error 405 metodo "a known path with another method"

# Revocation by token, by e-mail and all at once.
pedir POST /__prueba/revocar -H 'Content-Type: application/json' --data-binary "{\"token\":\"$T\"}"
igual "revoked by token" 1 "$(campo .revocadas)"
pedir GET /api/auth/yo -H "$A"
error 401 sesion "after revocation"
U1=$(entrar admin@demo.example); U2=$(entrar admin@demo.example); U3=$(entrar vendedor@demo.example)
json POST /__prueba/revocar '{"correo":"Admin@demo.example"}'
igual "revoked by e-mail" 2 "$(campo .revocadas)"
pedir GET /api/auth/yo -H "Authorization: Bearer $U3"
igual "others untouched" 200 "$ESTADO"
json POST /__prueba/revocar '{"todas":true}'
pedir GET /api/auth/yo -H "Authorization: Bearer $U3"
error 401 sesion "after revoking all"
json POST /__prueba/revocar '{}'
error 400 datos_invalidos "revoke what"

# The server's date drives the business's "today". The clock is stopped
# wherever a check reads back the very instant set.
json PUT /__prueba/fecha '{"fecha":"2026-01-05","quieto":true}'
igual "date set" 2026-01-05T12:00:00.000Z "$(campo .iso)"
T=$(entrar duena@demo.example)
pedir GET /api/negocio -H "Authorization: Bearer $T"
igual "today follows the date" 2026-01-05 "$(campo .hoy)"
json PUT /__prueba/fecha '{"ahoraMs":1767591000000}'
pedir GET /api/negocio -H "Authorization: Bearer $T"
igual "still the 4th in Honduras at 05:30 UTC" 2026-01-04 "$(campo .hoy)"
json PUT /__prueba/fecha '{"fecha":"2025-02-29"}'
error 400 datos_invalidos "a date that does not exist"
# A stopped clock reads the same after other requests, until it is set again.
json PUT /__prueba/fecha '{"ahoraMs":1767591000000,"quieto":true}'
pedir GET /api/negocio -H "Authorization: Bearer $T"
pedir GET /__prueba/fecha
igual "a stopped clock stays" 1767591000000 "$(campo .ahoraMs)"
while read -r cuerpo; do
  json PUT /__prueba/fecha "$cuerpo"
  igual "refused: $cuerpo" 400 "$ESTADO"
done <<'TABLA'
{"ahoraMs":1767591000000,"quieto":"si"}
{"fecha":"2026-01-05","quieto":1}
{"quieto":true}
TABLA
pedir GET /__prueba/fecha
igual "a refused change keeps it stopped" 1767591000000 "$(campo .ahoraMs)"
# Both ends of the 64-bit range, and just past what the API can write, are
# refused; the clock stays where it was.
while read -r ms estado iso; do
  json PUT /__prueba/fecha "{\"ahoraMs\":$ms,\"quieto\":true}"
  igual "ahoraMs $ms" "$estado" "$ESTADO"
  [ -z "$iso" ] || igual "ahoraMs $ms reads back" "$iso" "$(campo .iso)"
done <<'TABLA'
9223372036854775807 400
-9223372036854775808 400
18446744073709551615 400
-1 400
253402300800000 400
253402300799999 200 9999-12-31T23:59:59.999Z
0 200 1970-01-01T00:00:00.000Z
TABLA
json PUT /__prueba/fecha '{"ahoraMs":9223372036854775807}'
error 400 datos_invalidos "the top of the range"
pedir GET /__prueba/fecha
contiene "the clock kept its last good date" 1970-01-01T00: "$(campo .iso)"
pedir DELETE /__prueba/fecha
AHORA=$(($(date +%s) * 1000))
DESFASE=$(( $(campo .ahoraMs) - AHORA ))
[ "${DESFASE#-}" -lt 60000 ] || { echo "FAIL: real clock back, off by $DESFASE ms"; FALLAS=$((FALLAS + 1)); }

# Reset to the seed: data and sessions as at the start.
json PATCH /api/negocio '{"nombre":"Otro nombre"}' -H "Authorization: Bearer $T"
pedir POST /__prueba/reiniciar
igual "reset" 204 "$ESTADO"
pedir GET /api/auth/yo -H "Authorization: Bearer $T"
error 401 sesion "sessions gone after reset"
T=$(entrar duena@demo.example)
pedir GET /api/negocio -H "Authorization: Bearer $T"
igual "seed name back" "Celulares La Esperanza" "$(campo .nombre)"

# Listens on loopback only (the kernel's own table of listening sockets).
HEX=$(printf '%04X' "$PUERTO")
igual "bound to 127.0.0.1" "0100007F:$HEX" "$(awk -v p=":$HEX" '$2 ~ p"$" && $4 == "0A" {print $2}' /proc/net/tcp)"

# Without test mode there are no control routes.
arrancar_sin_prueba() {
  rm -f "$TMP/puerto"; mkfifo "$TMP/puerto"
  "$SERVIDOR" --puerto 0 --base "$1" ${2:+--semilla "$2"} >"$TMP/puerto" 2>>"$TMP/servidor.log" &
  PID=$!; PIDS="$PIDS $PID"
  read -r PUERTO <"$TMP/puerto" || true
  URL=http://127.0.0.1:$PUERTO
}
arrancar_sin_prueba :memory:
pedir POST /__prueba/reiniciar
igual "no control routes" 404 "$ESTADO"
kill "$PID"

# A seed file of our own; an inactive membership cannot sign in.
cat >"$TMP/semilla.json" <<'SEMILLA'
{"negocios":[{"id":"n1","nombre":"Uno","pais":"GT","correoVerificado":false}],
 "usuarios":[{"id":"u1","nombre":"Ana","correo":"ana@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"COBRADOR"}]},
             {"id":"u2","nombre":"Beto","correo":"beto@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"ADMIN","activo":false}]}]}
SEMILLA
arrancar_sin_prueba "$TMP/datos.sqlite" "$TMP/semilla.json"
json POST /api/auth/entrar '{"correo":"ana@x.example","clave":"una-clave","tipo":"escritorio"}'
igual "seeded user" GTQ "$(campo .negocio.moneda)"
igual "seeded flag" false "$(campo .negocio.puedeDarDeAlta)"
json POST /api/auth/entrar '{"correo":"beto@x.example","clave":"una-clave","tipo":"escritorio"}'
error 403 sin_negocio "inactive membership"
json POST /api/registro '{"negocio":{"nombre":"Guardado","pais":"NI"},"dueno":{"nombre":"Ciro","correo":"ciro@x.example","clave":"clave-larga"},"aceptaTerminos":{"version":"1"},"tipo":"escritorio"}'
igual "registered before a restart" 201 "$ESTADO"

# The database file keeps its data across a clean stop.
kill -TERM "$PID"; wait "$PID"
igual "clean exit on SIGTERM" 0 "$?"
arrancar_sin_prueba "$TMP/datos.sqlite" "$TMP/semilla.json"
json POST /api/auth/entrar '{"correo":"ciro@x.example","clave":"clave-larga","tipo":"escritorio"}'
igual "data kept in the file" Guardado "$(campo .negocio.nombre)"

# New password hashes take libsodium's interactive work, and its minimum in
# test mode; each hash carries its own limits, so the same file signs in
# under either mode.
limites() {
  python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute(
    "SELECT clave_hash FROM usuarios WHERE correo = ?", (sys.argv[2],)).fetchone()[0].split("$")[3])' "$TMP/datos.sqlite" "$1"
}
kill -TERM "$PID"; wait "$PID"
igual "a hash made without test mode" "m=65536,t=2,p=1" "$(limites ciro@x.example)"
arrancar --base "$TMP/datos.sqlite" --semilla "$TMP/semilla.json"
json POST /api/auth/entrar '{"correo":"ciro@x.example","clave":"clave-larga","tipo":"escritorio"}'
igual "that hash in test mode" Guardado "$(campo .negocio.nombre)"
json POST /api/registro '{"negocio":{"nombre":"Barato","pais":"NI"},"dueno":{"nombre":"Dina","correo":"dina@x.example","clave":"clave-larga"},"aceptaTerminos":{"version":"1"},"tipo":"escritorio"}'
igual "registered in test mode" 201 "$ESTADO"
kill -TERM "$PID"; wait "$PID"
igual "a hash made in test mode" "m=8,t=1,p=1" "$(limites dina@x.example)"
arrancar_sin_prueba "$TMP/datos.sqlite" "$TMP/semilla.json"
json POST /api/auth/entrar '{"correo":"dina@x.example","clave":"clave-larga","tipo":"escritorio"}'
igual "that hash without test mode" Barato "$(campo .negocio.nombre)"
json POST /api/auth/entrar '{"correo":"dina@x.example","clave":"otra-clave","tipo":"escritorio"}'
error 401 credenciales "a wrong password against that hash"

# Bad starts: a clear message and exit code 2.
for opciones in "--semilla $TMP/no-esta.json" "--puerto 70000" "--certificado x" "--desconocida 1" \
  "--version-minima dos"; do
  "$SERVIDOR" $opciones >/dev/null 2>"$TMP/error"
  igual "exit for [$opciones]" 2 "$?"
  contiene "message for [$opciones]" "morvasta-servidor:" "$(cat "$TMP/error")"
done
printf '{"negocios":[],"usuarios":[{"id":"u","nombre":"x","correo":"X@y.z","clave":"c","negocios":[]}]}' >"$TMP/mala.json"
"$SERVIDOR" --semilla "$TMP/mala.json" >/dev/null 2>"$TMP/error"
contiene "seed error names the member" "correo" "$(cat "$TMP/error")"

terminar_pruebas
