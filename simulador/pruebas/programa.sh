#!/bin/sh
# morvasta-telefono from the command line: the demo phone, a description
# file, the HTTP control channel, and the end with the watched process.
# Usage: programa.sh build/morvasta-telefono
set -eu
PROGRAMA=$1
TMP=$(mktemp -d)
PIDS=""
VEZ=0
trap 'for p in $PIDS; do kill "$p" 2>/dev/null || true; done; rm -rf "$TMP"' EXIT

falla() { echo "FALLA: $*" >&2; exit 1; }

# Starts the simulator with the given options; sets PUERTO and CONTROL.
arrancar() {
  VEZ=$((VEZ + 1))
  salida="$TMP/salida.$VEZ"
  : >"$salida"
  "$PROGRAMA" "$@" >"$salida" &
  SIM=$!
  PIDS="$PIDS $SIM"
  n=0
  until [ "$(wc -l <"$salida")" -ge 2 ]; do
    n=$((n + 1)); [ $n -le 200 ] || falla "el simulador no dijo sus puertos"
    kill -0 "$SIM" 2>/dev/null || falla "el simulador terminó al arrancar"
    sleep 0.05
  done
  PUERTO=$(sed -n 1p "$salida")
  CONTROL=$(sed -n 2p "$salida")
  case "$PUERTO$CONTROL" in *[!0-9]*|"") falla "puertos ilegibles: $PUERTO $CONTROL" ;; esac
}

# The real client against the simulator only, never a server of its own.
cliente() { env -i PATH="$PATH" HOME="$TMP" ANDROID_ADB_SERVER_PORT="$PUERTO" adb "$@"; }
control() { curl -sS -f -X "$1" "http://127.0.0.1:$CONTROL$2" ${3:+-d "$3"}; }
contiene() { printf '%s' "$1" | grep -qF -- "$2" || falla "se esperaba «$2» en: $1"; }

# The demo phone, as the README promises.
arrancar
lista=$(cliente devices -l)
contiene "$lista" "R58N123ABC             device usb:1-1 product:a52qnsxx model:SM_A525M device:a52q transport_id:1"
contiene "$(cliente -s R58N123ABC shell dumpsys battery)" "  level: 85"

# The control channel changes the phone and shows the transcript.
control PATCH /telefonos/R58N123ABC '{"bateria": 42, "agente": {"registrado": true}}' >/dev/null
contiene "$(cliente -s R58N123ABC shell dumpsys battery)" "  level: 42"
contiene "$(control GET /transcripcion)" '{"serial":"R58N123ABC","servicio":"shell,v2,raw:dumpsys battery"}'
control DELETE /transcripcion
[ "$(control GET /transcripcion)" = "[]" ] || falla "la transcripción no se borró"
control POST /telefonos '{"serial": "ZY22GQPKXB", "estado": "unauthorized"}' >/dev/null
contiene "$(cliente devices)" "ZY22GQPKXB	unauthorized"
contiene "$(control GET /telefonos)" '"registrado":true'
control POST /fallas '{"prefijo": "echo", "tipo": "salida", "error": "roto\n", "codigo": 3}' >/dev/null
set +e; cliente -s R58N123ABC shell echo ok 2>"$TMP/error"; codigo=$?; set -e
[ $codigo -eq 3 ] && [ "$(cat "$TMP/error")" = "roto" ] || falla "la falla programada no llegó ($codigo)"
control POST /telefonos/R58N123ABC/ausencia '{"segundos": 600}'
[ "$(cliente devices)" = "$(printf 'List of devices attached\nZY22GQPKXB\tunauthorized\n')" ] || falla "el teléfono ausente sigue listado"
control PATCH /telefonos/R58N123ABC '{"estado": "device"}' >/dev/null
contiene "$(cliente devices)" "R58N123ABC	device"
control DELETE /telefonos/ZY22GQPKXB
# A wrong key is refused with a reason.
set +e; respuesta=$(curl -sS -X PATCH "http://127.0.0.1:$CONTROL/telefonos/R58N123ABC" -d '{"bateriaa": 1}'); set -e
contiene "$respuesta" 'clave desconocida "bateriaa"'
kill "$SIM"; wait "$SIM" || falla "el simulador no terminó bien con SIGTERM"

# A description file instead of the demo phone.
cat >"$TMP/telefonos.json" <<'FIN'
[{"serial": "A1", "modelo": "Redmi Note 12", "fabricante": "Xiaomi", "instalarViaUsb": "0"},
 {"serial": "B2", "estado": "offline"}]
FIN
arrancar --telefonos "$TMP/telefonos.json"
[ "$(cliente devices)" = "$(printf 'List of devices attached\nA1\tdevice\nB2\toffline\n')" ] || falla "lista del archivo: $(cliente devices)"
contiene "$(cliente -s A1 shell getprop persist.security.adbinstall)" "0"
kill "$SIM"; wait "$SIM" || true

# It ends with the process it watches.
sleep 600 &
VIGILADO=$!
PIDS="$PIDS $VIGILADO"
arrancar --mientras-viva "$VIGILADO"
kill "$VIGILADO"
n=0
while kill -0 "$SIM" 2>/dev/null; do
  n=$((n + 1)); [ $n -le 200 ] || falla "el simulador sigue vivo sin su proceso"
  sleep 0.05
done

# A broken description file stops it with a message.
echo '[{"serial": "A1", "bateria": "mucha"}]' >"$TMP/malo.json"
set +e; "$PROGRAMA" --telefonos "$TMP/malo.json" >/dev/null 2>"$TMP/error"; codigo=$?; set -e
[ $codigo -eq 2 ] || falla "un archivo roto no lo detuvo ($codigo)"
contiene "$(cat "$TMP/error")" 'valor no válido en "bateria"'

# The back end's address: http, a host and a port, nothing after them.
for malo in https://127.0.0.1:1 http://127.0.0.1:1/api ftp://x http://; do
  set +e; "$PROGRAMA" --servidor "$malo" >/dev/null 2>"$TMP/error"; codigo=$?; set -e
  [ $codigo -eq 2 ] || falla "--servidor $malo no lo detuvo ($codigo)"
  contiene "$(cat "$TMP/error")" "--servidor espera http://servidor:puerto"
done
echo "ok"
