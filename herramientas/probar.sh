#!/bin/sh
# Every test: installs and builds as needed, then runs the C++ tests, the
# interface tests and the whole-program tests under a virtual display; beside
# them it builds the release as it ships and signs in through its window, and
# cross-builds the Windows programs and runs their tests under Wine. Each
# part's time is printed at the end.
set -eu
cd "$(dirname "$0")/.."
inicio=$(date +%s)
desde() { echo "$(($(date +%s) - inicio)) s"; }
# The Windows side needs the mingw-w64 cross-compiler and Wine besides.
MORVASTA_PAQUETES_EXTRA="g++-mingw-w64-x86-64-posix wine64 dpkg-dev" herramientas/preparar.sh
export WEBKIT_DISABLE_DMABUF_RENDERER=1

# Every process of this run inherits this mark, a real adb server forked by
# one of its tests included; another run, or another program on the same
# machine, has its own adb servers, which are none of this run's business.
MORVASTA_CORRIDA="probar-$$-$(date +%s)"
export MORVASTA_CORRIDA
servidores_adb() {
  for pid in $(pgrep -f 'adb .*fork-server' || true); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "MORVASTA_CORRIDA=$MORVASTA_CORRIDA" && echo "$pid"
  done
  true
}
construido=$(desde)
estado=0
# The release as it ships and the Windows side are built (and tested) beside
# the Linux tests, which mostly wait on their pages and windows; the builds
# run at a lower priority so those pages answer first. Each side's output
# is kept apart and shown once it is done.
# Each takes at most half the cores: the two together never run more
# compilers than the machine has cores, which the tests leave them in turn;
# a compiler that shares a core with many others loses its caches at every
# switch and does the same work at twice the cost.
# The release build has no test hooks: its window is watched from outside
# (on a display of its own) as it paints the sign-in screen and signs in.
trabajos_de_lado=$(($(nproc) / 2))
[ "$trabajos_de_lado" -ge 1 ] || trabajos_de_lado=1
(
  cmake --preset publicacion >/dev/null
  nice -n 10 cmake --build --preset publicacion --target morvasta --parallel "$trabajos_de_lado"
  (cd build && node ../pruebas/programa/publicacion.mjs "$PWD/../build-publicacion/morvasta" "$PWD/morvasta-servidor" \
    "$PWD/morvasta-telefono")
  echo "release side done at $(desde)"
) >build/publicacion.registro 2>&1 &
publicacion=$!
# The Windows programs, cross-compiled (third-party libraries built once
# into build-windows), then their tests under Wine on a display of their own.
(
  nice -n 10 cmake --preset windows >/dev/null
  nice -n 10 cmake --build --preset windows --parallel "$trabajos_de_lado"
  xvfb-run -a -s "-screen 0 1920x1080x24" herramientas/windows/probar.sh
  echo "Windows side done at $(desde)"
) >build/windows.registro 2>&1 &
windows=$!

# As many entries at once as the machine has cores; entries that keep many
# processes busy declare the cores they take.
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset predeterminado --output-on-failure --parallel "$(nproc)" ||
  estado=$?
linux=$(desde)
# lado NAME PID: waits for that side, shows its output and its outcome.
lado() {
  resultado=0
  wait "$2" || resultado=$?
  echo "== $1"
  cat "build/$1.registro"
  if [ "$resultado" -ne 0 ]; then
    echo "== $1 failed ($resultado)" >&2
    estado=1
  fi
}
lado publicacion $publicacion
lado windows $windows

# Tests talk only to the simulated phones; a real adb server started by the
# run means some test reached the real tool.
nuevos=$(servidores_adb)
if [ -n "$nuevos" ]; then
  echo "A test started a real adb server (pids: $nuevos); stopping it." >&2
  kill $nuevos 2>/dev/null || true
  estado=1
fi
echo "built by $construido; Linux tests done at $linux; all done at $(desde)"
exit $estado
