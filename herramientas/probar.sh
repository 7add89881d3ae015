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
MORVASTA_PAQUETES_EXTRA="g++-mingw-w64-x86-64-posix wine64 dpkg-dev" herramientas/preparar.sh --sin-construir
export WEBKIT_DISABLE_DMABUF_RENDERER=1
mkdir -p build
# The Windows programs' third-party libraries (fetched and built once) beside
# the Linux build, which the Windows side needs before it can go on.
nice -n 10 herramientas/windows/terceros.sh build-windows/terceros >build/terceros.registro 2>&1 &
terceros=$!
cmake --preset predeterminado >/dev/null
# What the other two builds take from this one comes first (the interface,
# whose npm build must not run beside another in interfaz/; the asset
# generator; the stand-in and the phones the Windows tests talk to): they
# then start beside the rest of this build and fill the cores its last
# steps leave idle.
cmake --build --preset predeterminado --target interfaz_construida generar_activos morvasta-servidor morvasta-telefono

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
estado=0
# The release as it ships and the Windows side are built (and tested) beside
# the rest of the Linux build and its tests, each with a few compilers: many
# compilers sharing the cores the tests leave lose their caches at every
# switch and do the same work at a far higher cost. Each side's output is
# kept apart and shown once it is done.
# The Windows side (its build, then its tests under Wine) is the longer one:
# three eighths of the cores at the tests' own priority, so that it ends
# about when they do (with a quarter, it ended a minute after them). The
# release has time to spare: half the cores, at a lower priority, so the
# tests' pages answer first.
trabajos_windows=$(($(nproc) * 3 / 8))
[ "$trabajos_windows" -ge 1 ] || trabajos_windows=1
trabajos_publicacion=$(($(nproc) / 2))
[ "$trabajos_publicacion" -ge 1 ] || trabajos_publicacion=1
# The release build has no test hooks: its window is watched from outside
# (on a display of its own) as it paints the sign-in screen and signs in.
(
  cmake --preset publicacion >/dev/null
  nice -n 10 cmake --build --preset publicacion --target morvasta --parallel "$trabajos_publicacion"
  (cd build && node ../pruebas/programa/publicacion.mjs "$PWD/../build-publicacion/morvasta" "$PWD/morvasta-servidor" \
    "$PWD/morvasta-telefono")
  echo "release side done at $(desde)"
) >build/publicacion.registro 2>&1 &
publicacion=$!
if ! wait "$terceros"; then
  cat build/terceros.registro
  echo "the Windows programs' third-party libraries did not build" >&2
  exit 1
fi
# The Windows programs, cross-compiled (third-party libraries built once
# into build-windows), then their tests under Wine on a display of their own.
(
  cmake --preset windows >/dev/null
  cmake --build --preset windows --parallel "$trabajos_windows"
  xvfb-run -a -s "-screen 0 1920x1080x24" herramientas/windows/probar.sh
  echo "Windows side done at $(desde)"
) >build/windows.registro 2>&1 &
windows=$!

# As many entries at once as the machine has cores; entries that keep many
# processes busy declare the cores they take. A failed build still waits
# for the other two sides and shows them.
if cmake --build --preset predeterminado; then
  construido=$(desde)
  xvfb-run -a -s "-screen 0 1920x1080x24" ctest --preset predeterminado --output-on-failure --parallel "$(nproc)" ||
    estado=$?
else
  construido="never (the build failed)"
  estado=1
fi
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
