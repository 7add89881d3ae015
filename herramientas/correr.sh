#!/bin/sh
# Builds as needed and opens the program against the stand-in back end
# (built-in demo seed) and one simulated phone, both stopped when the
# program exits. The program's own
# settings and logs for this run live under build/demo, never in the
# user's real folders.
set -eu
cd "$(dirname "$0")/.."
# The package check and the configure step print nothing for a while.
echo "Checking the packages and configuring the build..."
herramientas/preparar.sh --sin-construir
# Only what this run starts (the program, with the interface inside; the
# stand-in; the simulated phones) and the files beside them; no tests.
cmake --preset predeterminado >/dev/null
cmake --build --preset predeterminado --target morvasta morvasta-servidor morvasta-telefono recursos
export WEBKIT_DISABLE_DMABUF_RENDERER=1

DEMO=$PWD/build/demo
CONFIG=$DEMO/config/work.brenik.morvasta
mkdir -p "$CONFIG" "$DEMO/datos"
rm -f "$DEMO/puerto"
mkfifo "$DEMO/puerto"
build/morvasta-servidor --puerto 0 --base "$DEMO/servidor.sqlite" >"$DEMO/puerto" 2>"$DEMO/servidor.log" &
SERVIDOR=$!
trap 'kill $SERVIDOR 2>/dev/null || true; wait $SERVIDOR 2>/dev/null || true; rm -f "$DEMO/puerto"' EXIT
trap 'exit 130' INT TERM
PUERTO=""
read -r PUERTO <"$DEMO/puerto" || true
if [ -z "$PUERTO" ]; then
  echo "The stand-in back end did not start:" >&2
  cat "$DEMO/servidor.log" >&2
  exit 1
fi
DIRECCION=http://127.0.0.1:$PUERTO

# Point the program at this run's port, keeping a session saved earlier
# (the demo database keeps its sessions between runs).
if jq -e 'type == "object"' "$CONFIG/configuracion.json" >/dev/null 2>&1; then
  jq --arg u "$DIRECCION" '.urlBackend = $u' "$CONFIG/configuracion.json" >"$CONFIG/configuracion.json.tmp"
else
  jq -n --arg u "$DIRECCION" '{urlBackend: $u}' >"$CONFIG/configuracion.json.tmp"
fi
mv "$CONFIG/configuracion.json.tmp" "$CONFIG/configuracion.json"

echo "Stand-in back end: $DIRECCION (also the interface in a browser)."
echo "Demo accounts (password demo-1234): see servidor/README.md, e.g. duena@demo.example."
# Simulated phones: our own adb server with one demo phone on a free port.
# It watches this shell's process id and ends with it; its agent registers
# an enrolled phone with the stand-in, so the phone joins the device list.
puertos_telefono=$(mktemp)
build/morvasta-telefono --mientras-viva $$ --servidor "$DIRECCION" >"$puertos_telefono" &
until [ "$(wc -l <"$puertos_telefono")" -ge 2 ]; do
  kill -0 $! 2>/dev/null || { echo "build/morvasta-telefono did not start" >&2; exit 1; }
  sleep 0.1
done
MORVASTA_PUERTO_ADB=$(sed -n 1p "$puertos_telefono")
export MORVASTA_PUERTO_ADB
echo "Simulated phone: adb server on port $MORVASTA_PUERTO_ADB, control on http://127.0.0.1:$(sed -n 2p "$puertos_telefono")" >&2
rm -f "$puertos_telefono"

XDG_CONFIG_HOME=$DEMO/config XDG_DATA_HOME=$DEMO/datos build/morvasta
