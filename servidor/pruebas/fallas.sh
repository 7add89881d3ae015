#!/bin/sh
# Every kind of injected fault, as a client sees it on the wire.
. "$(dirname "$0")/apoyo.sh"
arrancar
T=$(entrar duena@demo.example)
A="Authorization: Bearer $T"
falla() {
  json POST /__prueba/fallas "$1"
  igual "fault accepted: $1" 201 "$ESTADO"
}

# Status, body and headers replaced; used once, then the real route again.
falla '{"metodo":"GET","ruta":"/api/auth/yo","estado":503,"cuerpo":{"error":"mantenimiento","mensaje":"Volvé luego."},"cabeceras":{"Retry-After":"7"}}'
pedir POST /api/auth/yo -H "$A"
igual "another method is not touched" 405 "$ESTADO"
pedir GET /api/auth/yo -H "$A"
igual "replaced status" 503 "$ESTADO"
igual "replaced body" '{"error":"mantenimiento","mensaje":"Volvé luego."}' "$(cat "$TMP/cuerpo")"
igual "extra header" 7 "$(cabecera Retry-After)"
pedir GET /api/auth/yo -H "$A"
igual "used once" 200 "$ESTADO"

# Several times, a prefix, a text body sent as it is.
falla '{"ruta":"/api/auth/*","veces":2,"estado":200,"cuerpo":"no es json","cabeceras":{"Content-Type":"text/plain"}}'
for i in 1 2; do
  pedir GET /api/auth/sesiones -H "$A"
  igual "prefix fault $i" "no es json" "$(cat "$TMP/cuerpo")"
  igual "its content type" text/plain "$(cabecera Content-Type)"
done
pedir GET /api/auth/sesiones -H "$A"
igual "after two uses" 200 "$ESTADO"

# A body of exactly N bytes (a JSON text from 2 bytes on).
for n in 0 1 2 2097152 2097153; do
  falla "{\"ruta\":\"/api/negocio\",\"bytes\":$n}"
  pedir GET /api/negocio -H "$A"
  igual "body of $n bytes" "$n" "$(wc -c <"$TMP/cuerpo" | tr -d ' ')"
  igual "length announced for $n" "$n" "$(cabecera Content-Length)"
done
falla '{"ruta":"/api/negocio","bytes":5}'
pedir GET /api/negocio -H "$A"
igual "small body is a JSON text" '"xxx"' "$(cat "$TMP/cuerpo")"

# Invalid UTF-8 inside a JSON string.
falla '{"ruta":"/api/negocio","utf8Invalido":true,"estado":500}'
pedir GET /api/negocio -H "$A"
igual "status with invalid UTF-8" 500 "$ESTADO"
igual "exact bytes" "7b226572726f72223a22707275656261222c226d656e73616a65223a22636166e920fffe227d" \
  "$(od -An -tx1 "$TMP/cuerpo" | tr -d ' \n')"

# A redirect that the client is left to follow or not.
falla '{"ruta":"/api/auth/yo","redirigir":"http://127.0.0.1:9/otra"}'
pedir GET /api/auth/yo -H "$A"
igual "redirect status" 302 "$ESTADO"
igual "redirect target" http://127.0.0.1:9/otra "$(cabecera Location)"
falla '{"ruta":"/api/auth/yo","redirigir":"/api/negocio","estado":307}'
pedir GET /api/auth/yo -H "$A" -L
igual "a 307 followed by the client" "$NEGOCIO_1" "$(campo .id)"

# Connection closed before any answer: curl's "empty reply".
falla '{"ruta":"/api/auth/salir","cortar":true}'
pedir POST /api/auth/salir -H "$A"
igual "no answer at all" 52 "$SALIDA_CURL"
pedir GET /api/auth/yo -H "$A"
igual "the cut request did not reach the route" 200 "$ESTADO"

# Cut in the middle of the body: the headers promise more than arrives.
falla '{"ruta":"/api/negocio","bytes":1000,"cortarTrasBytes":10}'
pedir GET /api/negocio -H "$A"
igual "partial transfer" 18 "$SALIDA_CURL"
igual "announced" 1000 "$(cabecera Content-Length)"
igual "received" 10 "$(wc -c <"$TMP/cuerpo" | tr -d ' ')"
falla '{"ruta":"/api/auth/yo","cortarTrasBytes":20}'
pedir GET /api/auth/yo -H "$A"
igual "a real answer cut too" 18 "$SALIDA_CURL"
igual "its first bytes" '{"negocio":{"cobranz' "$(cat "$TMP/cuerpo")"

# Delay before the headers: the client gives up first (the delay is far
# longer than the client's limit, so this holds on any machine).
falla '{"ruta":"/api/auth/yo","demoraMs":3000}'
pedir GET /api/auth/yo -H "$A" --max-time 0.5
igual "delay before headers" 28 "$SALIDA_CURL"
igual "no headers yet" "" "$(cat "$TMP/cabeceras")"

# A held request waits, in the log already, until it is let go.
pedir DELETE /__prueba/pedidos
falla '{"ruta":"/api/auth/yo","retener":true}'
curl -s -o /dev/null -w '%{http_code}' "$URL/api/auth/yo" -H "$A" >"$TMP/retenido" &
RETENIDO=$!
until [ "$(curl -s "$URL/__prueba/pedidos" | jq length)" = 1 ]; do sleep 0.05; done
kill -0 "$RETENIDO" 2>/dev/null || { echo "FAIL: the held request was answered"; FALLAS=$((FALLAS + 1)); }
pedir GET /api/escritorio/version
igual "others pass while one is held" 200 "$ESTADO"
pedir POST /__prueba/soltar
igual "let go" 204 "$ESTADO"
wait "$RETENIDO"
igual "the held request then answers" 200 "$(cat "$TMP/retenido")"

# Slow body: the headers and the first piece arrive, the rest waits.
falla '{"ruta":"/api/negocio","bytes":12,"trozoBytes":4,"demoraCuerpoMs":3000}'
pedir GET /api/negocio -H "$A" --max-time 2
igual "slow body" 28 "$SALIDA_CURL"
igual "headers arrived" 12 "$(cabecera Content-Length)"
igual "first piece only" 4 "$(wc -c <"$TMP/cuerpo" | tr -d ' ')"

# A body whose length is never announced (chunked), whole or cut.
falla '{"ruta":"/api/negocio","bytes":300000,"sinLargo":true}'
pedir GET /api/negocio -H "$A"
igual "unannounced body arrives whole" 300000 "$(wc -c <"$TMP/cuerpo" | tr -d ' ')"
igual "no length header" "" "$(cabecera Content-Length)"
igual "sent in chunks" chunked "$(cabecera Transfer-Encoding)"
falla '{"ruta":"/api/auth/yo","sinLargo":true,"cortarTrasBytes":20}'
pedir GET /api/auth/yo -H "$A"
igual "an unannounced body cut" 18 "$SALIDA_CURL"

# A fault with only a delay leaves the real route to answer.
falla '{"ruta":"/api/auth/entrar","demoraMs":1}'
json POST /api/auth/entrar '{"correo":"duena@demo.example","clave":"mal","tipo":"escritorio"}'
error 401 credenciales "real answer after a delay"

# Listing, clearing and refusing faults.
falla '{"ruta":"/api/nada","estado":500}'
pedir GET /__prueba/fallas
igual "pending faults" '/api/nada' "$(campo '.[].ruta')"
pedir DELETE /__prueba/fallas
igual "cleared" 0 "$(curl -s "$URL/__prueba/fallas" | jq length)"
while read -r mala; do
  json POST /__prueba/fallas "$mala"
  error 400 datos_invalidos "fault $mala"
done <<'TABLA'
{"estado":42}
{"bytes":3,"cuerpo":"x"}
{"cabeceras":{"X":"a\r\nSet-Cookie: b"}}
no es json
TABLA

terminar_pruebas
