#!/bin/sh
# The test command, or chosen CTest entries, with every process of the run on
# one clock moved to a business moment (the demo businesses' time zone,
# America/Tegucigalpa): the check that no test depends on the day or the hour.
#   herramientas/en_fecha.sh 'YYYY-MM-DD HH:MM[:SS]' [ENTRY_REGEX]
# Without ENTRY_REGEX it runs herramientas/probar.sh; with it, those entries
# of the existing build/ (ctest -R). The clock runs on from that moment:
# '2027-12-31 23:55' crosses the midnight a few minutes in.
set -eu
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 'YYYY-MM-DD HH:MM[:SS]' [ENTRY_REGEX]" >&2; exit 2; }
destino=$(TZ=America/Tegucigalpa date -d "$1" +%s) || exit 2

if ! dpkg-query -W -f='${Status}' libfaketime 2>/dev/null | grep -q "ok installed"; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq libfaketime || exit 2
fi
biblioteca=$(dpkg -L libfaketime | grep '/libfaketimeMT\.so\.1$' | head -n 1)

# What comes from the network (packages, the interface's modules, the Windows
# side's sources) is fetched on the real clock: certificates and signatures
# are checked against it.
if [ $# -lt 2 ]; then
  MORVASTA_PAQUETES_EXTRA="g++-mingw-w64-x86-64-posix wine64 dpkg-dev" herramientas/preparar.sh
  herramientas/windows/terceros.sh build-windows/terceros
fi

# libfaketime hands every process of the run one semaphore, taken around
# each stat() and at each start, for counters an offset never uses. A
# process stopped or killed while it held it (the tests stop and kill whole
# process trees) froze every other process of the run. The run's own
# semaphore lets a million in at once, so no process waits on another.
# Named as libfaketime names its own.
semaforo="faketime_sem_morvasta_$$" memoria="faketime_shm_morvasta_$$"
python3 - "$semaforo" "$memoria" <<'FIN'
import _multiprocessing, sys
_multiprocessing.SemLock(1, 1_000_000, 2**31 - 1, "/" + sys.argv[1], False)
with open("/dev/shm/" + sys.argv[2], "wb") as memoria:
    memoria.write(bytes(4096))
FIN
trap 'rm -f "/dev/shm/sem.$semaforo" "/dev/shm/$memoria"' EXIT
export FAKETIME_SHARED="/$semaforo /$memoria"

# A relative offset: a process started later reads the same moved clock as
# the ones before it. Monotonic clocks stay real, which timers and the
# browser's start-up rely on.
export FAKETIME="+$((destino - $(date +%s)))"
export FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME_FORCE_MONOTONIC_FIX=0
export LD_PRELOAD="$biblioteca${LD_PRELOAD:+:$LD_PRELOAD}"
echo "clock at $(TZ=America/Tegucigalpa date '+%Y-%m-%d %H:%M:%S %Z') (FAKETIME=$FAKETIME)"

estado=0
if [ $# -ge 2 ]; then
  export WEBKIT_DISABLE_DMABUF_RENDERER=1
  (cd build && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --parallel "$(nproc)" -R "$2") || estado=$?
else
  herramientas/probar.sh || estado=$?
fi
exit $estado
