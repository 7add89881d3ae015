#!/bin/sh
# The Windows tests under Wine, in a prefix of the build's own (made once,
# before any test starts, so parallel tests never race to create it). Run
# it under a virtual display: some tests show windows.
set -eu
cd "$(dirname "$0")/../.."
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
# The Linux side of the tests (the stand-in back end, the adb client,
# openssl), reached over loopback: Wine gives a Windows program neither the
# output nor the exit code of a Linux one.
puerto="$PWD/build-windows/puente.puerto"
: >"$puerto"
python3 pruebas/windows/puente_linux.py "$(command -v adb)" "$PWD/build/morvasta-servidor" \
  "$PWD/pruebas/apoyo/certificados.sh" >"$puerto" &
puente=$!
trap 'kill $puente 2>/dev/null || true; wineserver -k 2>/dev/null || true' EXIT  # ours only
until [ -s "$puerto" ]; do
  kill -0 $puente 2>/dev/null || { echo "puente_linux.py did not start" >&2; exit 1; }
  sleep 0.05
done
export MORVASTA_PUENTE_LINUX="$(head -n 1 "$puerto")"

# One Windows program stays up for the whole run, so Wine's server and its
# system processes start once, here, and never stop and start again between
# two tests: a test starting while they shut down could end at once with no
# output. The tests wait until it has said "listo": by then Wine's system
# processes and its desktop process run, started with its output and not a
# test's (they would hold a test's pipe open, and CTest would wait for it),
# a window opens on the desktop, and the desktop stays up while it does. It
# ends when this script does and its end of the pipe closes.
# On a loaded machine Wine's desktop has come up unusable, and then no
# window of the run opened: the program says "sin escritorio", and Wine
# starts again, a few times at most.
guardia="$PWD/build-windows/guardia.fifo"
listo="$PWD/build-windows/guardia.listo"
registro="$PWD/build-windows/guardia.registro"
for intento in 1 2 3; do
  rm -f "$guardia" "$listo"
  mkfifo "$guardia"
  # Wine's own errors kept: they say why, if it went wrong.
  WINEDEBUG=fixme-all herramientas/windows/wine.sh build-windows/guardia.exe <"$guardia" >"$listo" 2>"$registro" &
  guardian=$!
  exec 9>"$guardia"
  until [ "$(wc -l <"$listo")" -ge 1 ]; do
    kill -0 $guardian 2>/dev/null || break
    sleep 0.05
  done
  grep -q "^listo" "$listo" 2>/dev/null && break
  exec 9>&-
  wait $guardian 2>/dev/null || true
  echo "Wine's desktop did not start (attempt $intento): $(tr -d "\r" <"$listo" 2>/dev/null)" >&2
  grep -v "^$" "$registro" | tail -n 20 >&2 || true
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
done
grep -q "^listo" "$listo" 2>/dev/null || { echo "Wine did not start" >&2; exit 1; }

estado=0
ctest --preset windows || estado=$?
exit $estado
