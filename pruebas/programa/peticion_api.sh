#!/bin/sh
# peticion_api through the real dispatcher against the stand-in back end,
# each call a process of its own: the saved session's token goes out and
# never comes back, a payment carries its body and answers the phone's
# unlock code, reserved routes stay home in any disguise, a 401 ends the
# session, and TLS is verified.
set -u
invocar=$1
servidor=$2
. "$(dirname "$0")/hogar.sh"
unset MORVASTA_CA_DE_PRUEBA
config="$XDG_CONFIG_HOME/work.brenik.morvasta/configuracion.json"
mkdir -p "$(dirname "$config")"
guardar() {  # url [token]
  if [ -n "${2:-}" ]; then
    sesion=",\"sesion\":{\"token\":\"$2\",\"usuarioId\":\"u1\",\"negocioId\":\"n1\",\"correo\":\"\"}"
  else sesion=""; fi
  printf '{"urlBackend":"%s"%s}' "$1" "$sesion" >"$config"
}
pedidos() { curl -s "$url/__prueba/pedidos"; }
# The error text of a refused call (printed as a JSON string), as JSON.
error_de() { echo "$1" | head -n 1 | jq -r . ; }

arrancar_servidor http
token=$(curl -s -X POST "$url/api/auth/entrar" -H 'Content-Type: application/json' \
  --data-binary '{"correo":"duena@demo.example","clave":"demo-1234","tipo":"escritorio"}' | jq -r '.token // empty')
[ -n "$token" ] || falla "sign-in at the stand-in"
guardar "$url" "$token"
curl -s -X DELETE "$url/__prueba/pedidos"

# Signed in: the stand-in knows the caller by the saved token.
salida=$("$invocar" peticion_api '{"ruta":"/api/auth/yo"}')
echo "$salida" | jq -e '.estado == 200 and (.cuerpo | fromjson | .usuario.correo == "duena@demo.example")' \
  >/dev/null || falla "signed-in call -> [$salida]"
case "$salida" in *"$token"*) falla "the token reached the answer" ;; esac
[ "$(pedidos | jq -r '.[0].cabeceras["user-agent"]')" = "Morvasta-Escritorio/2.2.0" ] || falla "user agent"

# A money write through the dispatcher: paying what the demo credit of a
# phone locked for its arrears owes takes the credit out of mora, and the
# answer carries the phone's unlock code. The credit is one with instalments
# beyond what is overdue: on some days one in mora has nothing else left.
directo() { curl -s "$url$1" -H "Authorization: Bearer $token"; }
hoy=$(directo /api/negocio | jq -r .hoy)
credito=; monto=
for c in $(directo /api/devices |
    jq -r '.[] | select(.desiredState == "RESTRICTED" and .bloqueadoPorMora == true) | .credito.id'); do
  m=$(directo "/api/creditos/$c" | jq -r --arg hoy "$hoy" 'select(.estadoCobro == "EN_MORA") |
    (if .proximoVence == $hoy then .vencido + .proximoMonto else .vencido end) as $m | select(.saldo > $m) | $m')
  if [ -n "$m" ]; then credito=$c; monto=$m; break; fi
done
[ -n "$credito" ] || falla "no phone locked for arrears on a credit with instalments ahead"
cuerpo=$(jq -cn --argjson m "$monto" --arg k "$(cat /proc/sys/kernel/random/uuid)" '{monto: $m, metodo: "EFECTIVO", idempotencia: $k}')
salida=$("$invocar" peticion_api "$(jq -cn --arg r "/api/creditos/$credito/pagos" --arg c "$cuerpo" \
  '{ruta: $r, metodo: "POST", cuerpo: $c}')")
echo "$salida" | jq -e '.estado == 201 and (.cuerpo | fromjson | (.credito.estadoCobro | . == "AL_DIA" or . == "POR_VENCER")
  and (.acciones.desbloqueo.codigos | length == 1 and (.[0].codigo | test("^[0-9]{8}$"))))' >/dev/null ||
  falla "a payment of a credit in mora -> [$salida]"

# An answer carrying a token loses it on the way to the page.
curl -s -X POST "$url/__prueba/fallas" \
  -d '{"ruta":"/api/auth/yo","cuerpo":{"token":"secreto","usuario":{"id":"u1"}}}' >/dev/null
salida=$("$invocar" peticion_api '{"ruta":"/api/auth/yo"}')
[ "$salida" = '{"estado":200,"cuerpo":"{\"usuario\":{\"id\":\"u1\"}}"}' ] || falla "token in an answer -> [$salida]"

# Reserved routes, however written, never leave the computer.
curl -s -X DELETE "$url/__prueba/pedidos"
for ruta in /api/x/%2e%2e/auth/entrar /api/AUTH/entrar/ /api/registro /api/auth/%2e/cambiar-negocio; do
  salida=$("$invocar" peticion_api "{\"ruta\":\"$ruta\",\"metodo\":\"POST\"}")
  codigo=$?
  [ "$codigo" = 2 ] && [ "$(error_de "$salida" | jq -r .error)" = ruta_reservada ] ||
    falla "$ruta -> exit $codigo [$salida]"
done
for ruta in /api//auth/entrar /api/x/..%2f..%2fauth/entrar /; do
  salida=$("$invocar" peticion_api "{\"ruta\":\"$ruta\",\"metodo\":\"POST\"}")
  [ "$(error_de "$salida" | jq -r .error)" = peticion_invalida ] || falla "$ruta -> [$salida]"
done
[ "$(pedidos | jq length)" = 0 ] || falla "a refused route reached the stand-in: $(pedidos)"

# A revoked session: the answer is handed on, the session forgotten, the page told.
curl -s -X POST "$url/__prueba/revocar" -d "{\"token\":\"$token\"}" >/dev/null
salida=$("$invocar" peticion_api '{"ruta":"/api/auth/yo"}')
[ "$(echo "$salida" | sed -n 1p | jq .estado)" = 401 ] || falla "revoked -> [$salida]"
[ "$(echo "$salida" | sed -n 2p)" = '{"evento":"sesion-vencida","datos":null}' ] || falla "no sesion-vencida: [$salida]"
[ "$(jq 'has("sesion")' "$config")" = false ] || falla "the session was kept: $(cat "$config")"

# Nobody listening.
guardar "http://127.0.0.1:9"
[ "$("$invocar" peticion_api '{"ruta":"/api/auth/yo"}')" = '"sin-conexion"' ] || falla "no server"

# TLS: only a certificate of a trusted authority, for this host, is accepted.
sh "$(dirname "$0")/../apoyo/certificados.sh" "$tmp"
arrancar_servidor https --certificado "$tmp/servidor.pem" --clave-privada "$tmp/servidor.key"
guardar "$url"
[ "$("$invocar" peticion_api '{"ruta":"/api/escritorio/version"}')" = '"sin-conexion"' ] ||
  falla "an unknown authority was trusted"
salida=$(MORVASTA_CA_DE_PRUEBA="$tmp/ca.pem" "$invocar" peticion_api '{"ruta":"/api/escritorio/version"}')
[ "$(echo "$salida" | jq .estado)" = 200 ] || falla "https with the test authority -> [$salida]"

terminar
