#!/bin/sh
# Builds as needed and opens the program.
set -eu
cd "$(dirname "$0")/.."
herramientas/preparar.sh
export WEBKIT_DISABLE_DMABUF_RENDERER=1

# Simulated phones: our own adb server with one demo phone on a free port.
# It watches this shell's process id, which the program keeps after the
# exec below, and ends with the program.
puertos_telefono=$(mktemp)
build/morvasta-telefono --mientras-viva $$ >"$puertos_telefono" &
until [ "$(wc -l <"$puertos_telefono")" -ge 2 ]; do
  kill -0 $! 2>/dev/null || { echo "build/morvasta-telefono did not start" >&2; exit 1; }
  sleep 0.1
done
MORVASTA_PUERTO_ADB=$(sed -n 1p "$puertos_telefono")
export MORVASTA_PUERTO_ADB
echo "Simulated phone: adb server on port $MORVASTA_PUERTO_ADB, control on http://127.0.0.1:$(sed -n 2p "$puertos_telefono")" >&2
rm -f "$puertos_telefono"

exec build/morvasta
