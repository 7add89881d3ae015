#!/bin/sh
# The test command, run again and again on a fresh clone while stress-ng
# loads the machine with twice as many busy workers as it has cores and two
# that keep a gigabyte each moving through memory: the check before a release
# that the suite holds on a loaded machine.
#   herramientas/bajo_carga.sh [RUNS] [COMMIT]
# RUNS defaults to 10, COMMIT to HEAD. Stops at the first failing run and
# keeps every run's output under the clone's folder (printed at the start).
set -u
cd "$(dirname "$0")/.."
vueltas=${1:-10}
commit=$(git rev-parse --verify "${2:-HEAD}^{commit}") || exit 2

if ! command -v stress-ng >/dev/null; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq stress-ng || exit 2
fi

carpeta=$(mktemp -d "${TMPDIR:-/tmp}/morvasta-bajo-carga.XXXXXX")
echo "clone and logs: $carpeta"
git clone -q "$PWD" "$carpeta/morvasta" && git -C "$carpeta/morvasta" checkout -q "$commit" || exit 2

# The test command runs once unloaded first: it builds all three builds (the
# tests', the release, the Windows programs), so that every run under load is
# the test command itself, and it shows the clone passes on a quiet machine.
inicio=$(date +%s)
(cd "$carpeta/morvasta" && herramientas/probar.sh) >"$carpeta/sin-carga.log" 2>&1 || {
  echo "the clone does not pass unloaded; see $carpeta/sin-carga.log"
  exit 2
}
echo "unloaded run: $(($(date +%s) - inicio)) s: $(tail -n 1 "$carpeta/sin-carga.log")"

nucleos=$(nproc)
stress-ng --cpu $((2 * nucleos)) --vm 2 --vm-bytes 1G --quiet &
carga=$!
trap 'kill "$carga" 2>/dev/null; wait "$carga" 2>/dev/null' EXIT INT TERM
echo "stress-ng --cpu $((2 * nucleos)) --vm 2 --vm-bytes 1G (pid $carga) at $(date -u +%H:%M:%SZ), $vueltas runs of herramientas/probar.sh"

n=1
while [ "$n" -le "$vueltas" ]; do
  inicio=$(date +%s)
  (cd "$carpeta/morvasta" && herramientas/probar.sh) >"$carpeta/vuelta-$n.log" 2>&1
  estado=$?
  resumen=$(grep -E 'tests passed|tests failed' "$carpeta/vuelta-$n.log" | tail -n 1)
  echo "run $n: exit $estado in $(($(date +%s) - inicio)) s: $resumen"
  if [ "$estado" -ne 0 ]; then
    grep -A 40 'The following tests FAILED' "$carpeta/vuelta-$n.log"
    echo "run $n failed; its output: $carpeta/vuelta-$n.log"
    exit 1
  fi
  n=$((n + 1))
done
echo "all $vueltas runs passed under load"
