#!/bin/sh
# The session commands and the export through the real dispatcher against
# the stand-in back end, each call a process of its own: the token is saved
# and never printed, the business choice saves nothing, a report lands in
# Downloads under a new name each time, a 401 ends the session.
set -u
invocar=$1
servidor=$2
. "$(dirname "$0")/hogar.sh"
export XDG_DOWNLOAD_DIR="$tmp/Descargas"
export COMPUTERNAME="Caja de prueba"
config="$XDG_CONFIG_HOME/work.brenik.morvasta/configuracion.json"
mkdir -p "$(dirname "$config")"

arrancar_servidor http
printf '{"urlBackend":"%s"}' "$url" >"$config"
token() { jq -r '.sesion.token // empty' "$config"; }
salidas() { curl -s "$url/__prueba/pedidos" | jq '[.[] | select(.objetivo == "/api/auth/salir")] | length'; }
# The error text of a refused call (printed as a JSON string), as JSON.
error_de() { printf "%s\n" "$1" | head -n 1 | jq -r . ; }

# Sign-in: the answer names the user, has no token; the file holds one.
salida=$("$invocar" iniciar_sesion '{"correo":"duena@demo.example","clave":"demo-1234","negocioId":null}')
[ $? = 0 ] || falla "sign-in -> [$salida]"
printf "%s\n" "$salida" | jq -e '.usuario.correo == "duena@demo.example" and (has("token") | not)' >/dev/null ||
  falla "sign-in answer [$salida]"
t=$(token)
[ -n "$t" ] || falla "no token saved: $(cat "$config")"
case "$salida" in *"$t"*) falla "the token reached the answer" ;; esac
[ "$(curl -s -o /dev/null -w '%{http_code}' -H "Authorization: Bearer $t" "$url/api/auth/yo")" = 200 ] ||
  falla "the saved token is not a live session"

salida=$("$invocar" sesion_actual '{}')
[ "$(printf "%s\n" "$salida" | jq -r .estado)" = activa ] || falla "sesion_actual -> [$salida]"
printf "%s\n" "$salida" | jq -e '.sesion.negocio.id == "6650a1b2c3d4e5f601000001"' >/dev/null || falla "activa [$salida]"
case "$salida" in *"$t"*) falla "the token reached sesion_actual" ;; esac

# Export: into Downloads, a new name each time, the route's query kept.
ruta='/api/reportes/exportar?tipo=pagos&desde=2026-05-01&hasta=2026-05-31'
for esperado in "morvasta-pagos.csv" "morvasta-pagos (2).csv"; do
  salida=$("$invocar" exportar_a_descargas "{\"ruta\":\"$ruta\",\"nombre\":\"informes/morvasta-pagos.csv\"}")
  [ "$salida" = "\"$XDG_DOWNLOAD_DIR/$esperado\"" ] || falla "export -> [$salida]"
  # The export opens with a byte-order mark, for spreadsheets.
  head -n 1 "$XDG_DOWNLOAD_DIR/$esperado" 2>/dev/null | sed '1s/^\xef\xbb\xbf//' | grep -q '^recibo,fecha' ||
    falla "no CSV in $esperado"
done

# A business choice is handed on and saves nothing.
antes=$(cat "$config")
salida=$("$invocar" iniciar_sesion '{"correo":"ambos@demo.example","clave":"demo-1234"}')
printf "%s\n" "$salida" | jq -e '.elegirNegocio == true and (.negocios | length) == 2' >/dev/null || falla "choice -> [$salida]"
[ "$(cat "$config")" = "$antes" ] || falla "the choice touched the file"

# Choosing, then switching: the file follows the business.
salida=$("$invocar" iniciar_sesion '{"correo":"ambos@demo.example","clave":"demo-1234","negocioId":"6650a1b2c3d4e5f601000001"}')
[ "$(jq -r .sesion.negocioId "$config")" = 6650a1b2c3d4e5f601000001 ] || falla "chosen business -> [$salida]"
salida=$("$invocar" cambiar_negocio '{"negocioId":"6650a1b2c3d4e5f601000002"}')
printf "%s\n" "$salida" | jq -e '.negocio.id == "6650a1b2c3d4e5f601000002" and (has("token") | not)' >/dev/null ||
  falla "switch -> [$salida]"
[ "$(jq -r .sesion.negocioId "$config")" = 6650a1b2c3d4e5f601000002 ] || falla "switched file $(cat "$config")"

# A revoked session: the export fails with the 401 and the page is told.
curl -s -X POST "$url/__prueba/revocar" -d "{\"token\":\"$(token)\"}" >/dev/null
salida=$("$invocar" exportar_a_descargas "{\"ruta\":\"$ruta\",\"nombre\":\"x.csv\"}")
[ "$(error_de "$salida" | jq .estado)" = 401 ] || falla "revoked export -> [$salida]"
[ "$(printf "%s\n" "$salida" | sed -n 2p)" = '{"evento":"sesion-vencida","datos":null}' ] || falla "no sesion-vencida: [$salida]"
[ -z "$(token)" ] || falla "the session was kept: $(cat "$config")"
[ ! -e "$XDG_DOWNLOAD_DIR/x.csv" ] || falla "a refused export left a file"
[ "$("$invocar" sesion_actual '{}')" = '{"estado":"sin-sesion"}' ] || falla "sesion_actual without a session"

# Sign-out: the file first, then the server, awaited.
"$invocar" iniciar_sesion '{"correo":"duena@demo.example","clave":"demo-1234"}' >/dev/null
t=$(token)
antes=$(salidas)
[ "$("$invocar" cerrar_sesion '{}')" = null ] || falla "sign-out"
[ -z "$(token)" ] || falla "signed out, still saved"
[ "$(salidas)" = $((antes + 1)) ] || falla "the server was not told"
[ "$(curl -s -o /dev/null -w '%{http_code}' -H "Authorization: Bearer $t" "$url/api/auth/yo")" = 401 ] ||
  falla "the token outlived the sign-out"

terminar
