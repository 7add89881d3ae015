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

# A relative offset: a process started later reads the same moved clock as
# the ones before it. Monotonic clocks stay real, which timers and the
# browser's start-up rely on.
export FAKETIME="+$((destino - $(date +%s)))"
export FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME_FORCE_MONOTONIC_FIX=0
export LD_PRELOAD="$biblioteca${LD_PRELOAD:+:$LD_PRELOAD}"
echo "clock at $(TZ=America/Tegucigalpa date '+%Y-%m-%d %H:%M:%S %Z') (FAKETIME=$FAKETIME)"

if [ $# -ge 2 ]; then
  export WEBKIT_DISABLE_DMABUF_RENDERER=1
  cd build
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --parallel "$(nproc)" -R "$2"
fi
exec herramientas/probar.sh
