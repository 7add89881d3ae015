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
estado=0
ctest --preset windows || estado=$?
wineserver -k 2>/dev/null || true  # this prefix's server only
exit $estado
