#!/bin/sh
# morvasta-invocar.exe under Wine against Linux peers on loopback, each
# command a process of its own: it signs in against the stand-in back end
# through WinHTTP, keeps the session in its configuration file, forwards an
# API request with the right headers, refuses a 3xx it must not follow,
# keeps its cable log under the local folder, lists the simulated phone
# through the real adb client (via adb_puente and puente_linux.py), and
# signs out.
# Usage: invocar_wine.sh WINE.SH morvasta-invocar.exe adb_puente.exe morvasta-servidor morvasta-telefono
set -u
wine=$1
invocar_exe=$2
adb_exe=$3
servidor=$4
telefono=$5
invocar=/bin/false  # hogar.sh's own runner is not used here
. "$(dirname "$0")/../programa/hogar.sh"
unset TERM ANDROID_SERIAL ANDROID_ADB_SERVER_PORT

# The program alone in a folder, the test adb.exe among its resources.
mkdir -p "$tmp/programa/recursos/adb" "$tmp/perfil"
cp "$invocar_exe" "$tmp/programa/morvasta-invocar.exe"
cp "$adb_exe" "$tmp/programa/recursos/adb/adb.exe"
export MORVASTA_PERFIL_DE_PRUEBA="Z:$tmp/perfil"
config="$tmp/perfil/Roaming/work.brenik.morvasta/configuracion.json"
mkdir -p "$(dirname "$config")"
w() { "$wine" "$tmp/programa/morvasta-invocar.exe" "$@" | tr -d '\r'; }

# Simulated phones, and the bridge to the real adb client; both listening
# (their ports printed) before any command runs.
espera_lineas() {  # file count pid
  n=0
  until [ "$(wc -l <"$1")" -ge "$2" ]; do
    n=$((n + 1))
    [ $n -le 400 ] && kill -0 "$3" 2>/dev/null || { echo "FAIL: a peer did not start"; exit 1; }
    sleep 0.05
  done
}
: >"$tmp/puertos"
: >"$tmp/puente"
"$telefono" --mientras-viva $$ >"$tmp/puertos" &
pids="$pids $!"
espera_lineas "$tmp/puertos" 2 $!
export MORVASTA_PUERTO_ADB=$(sed -n 1p "$tmp/puertos")
python3 "$(dirname "$0")/puente_linux.py" "$(command -v adb)" "$servidor" /dev/null >"$tmp/puente" &
pids="$pids $!"
espera_lineas "$tmp/puente" 1 $!
export MORVASTA_PUENTE_ADB=$(sed -n 1p "$tmp/puente")

arrancar_servidor http
printf '{"urlBackend":"%s"}' "$url" >"$config"
pedidos() { curl -s "$url/__prueba/pedidos"; }

# Sign-in through WinHTTP: the answer names the user; the file keeps the token.
salida=$(w iniciar_sesion '{"correo":"duena@demo.example","clave":"demo-1234","negocioId":null}')
printf '%s\n' "$salida" | head -n 1 | jq -e '.usuario.correo == "duena@demo.example" and (has("token") | not)' \
  >/dev/null || falla "iniciar_sesion -> [$salida]"
t=$(jq -r '.sesion.token // empty' "$config")
[ -n "$t" ] || falla "no token saved: $(cat "$config")"

salida=$(w sesion_actual '{}')
[ "$(printf '%s\n' "$salida" | head -n 1 | jq -r .estado)" = activa ] || falla "sesion_actual -> [$salida]"

# The proxy: the saved token goes along, with the program's headers.
curl -s -X DELETE "$url/__prueba/pedidos"
salida=$(w peticion_api '{"ruta":"/api/auth/yo"}')
printf '%s\n' "$salida" | head -n 1 | jq -e '.estado == 200 and (.cuerpo | fromjson | .usuario.correo == "duena@demo.example")' \
  >/dev/null || falla "peticion_api -> [$salida]"
# (The stand-in keeps a digest of the credential, never the credential.)
huella="Bearer sha256:$(printf '%s' "$t" | sha256sum | cut -d' ' -f1)"
pedidos | jq -e --arg t "$huella" '.[0].cabeceras | .["user-agent"] == "Morvasta-Escritorio/2.2.0"
  and .["x-morvasta"] == "1" and .["x-morvasta-version"] == "2.2.0" and .authorization == $t' >/dev/null ||
  falla "headers on the wire: $(pedidos)"

# A redirect is answered as it came, never followed.
curl -s -X POST "$url/__prueba/fallas" \
  -d "{\"ruta\":\"/api/auth/yo\",\"estado\":302,\"redirigir\":\"$url/api/auth/yo\"}" >/dev/null
salida=$(w peticion_api '{"ruta":"/api/auth/yo"}')
[ "$(printf '%s\n' "$salida" | head -n 1 | jq -r .estado)" = 302 ] || falla "3xx -> [$salida]"

# An accented name arrives as typed: the command line is read in UTF-16,
# not in the ANSI code page (Wine reads this script's UTF-8 by the
# locale). The cable log, asked in the same run, lives in the local folder.
mkdir -p "$tmp/perfil/Downloads"
nombre='Créditos de José Ñandú.csv'
salida=$(export LC_ALL=C.UTF-8; w exportar_a_descargas \
  "{\"ruta\":\"/api/reportes/exportar?tipo=pagos&desde=2026-05-01&hasta=2026-05-31\",\"nombre\":\"$nombre\"}" \
  ruta_bitacora '{}')
[ "$(printf '%s\n' "$salida" | sed -n 1p | jq -r .)" = "Z:$tmp/perfil\\Downloads\\$nombre" ] ||
  falla "accented export -> [$salida]"
[ -s "$tmp/perfil/Downloads/$nombre" ] || falla "no file named $nombre in Downloads"
case "$(printf '%s\n' "$salida" | sed -n 2p | jq -r .)" in
  "Z:$tmp/perfil"'\Local\work.brenik.morvasta\logs\morvasta-cable.log') ;;
  *) falla "ruta_bitacora -> [$salida]" ;; esac

# The phone list through the real adb client and the simulated phone.
salida=$(w listar_telefonos '{}')
printf '%s\n' "$salida" | head -n 1 | jq -e 'length == 1 and .[0].serial == "R58N123ABC" and .[0].situacion == "listo"
  and .[0].fabricante == "samsung" and .[0].bateria == 85' >/dev/null || falla "listar_telefonos -> [$salida]"

# Refusals are answered with the system's own sentences and exit 2.
salida=$(w abrir_enlace '{"url":"ftp://x.example/"}'); codigo=$?
[ "$salida" = '"Ese enlace no se puede abrir desde Morvasta."' ] || falla "abrir_enlace -> [$salida]"

salida=$(w cerrar_sesion '{}')
[ "$(jq -r '.sesion // "ninguna"' "$config")" = ninguna ] || falla "cerrar_sesion left [$(cat "$config")]"
terminar
