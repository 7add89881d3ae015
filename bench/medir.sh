#!/bin/sh
# Builds what the benchmarks need and prints the table: the program against
# its floors, alternated, medians and ratios. Extra arguments go to
# bench/medir.mjs (--rondas N, --solo arranque,api,alta,reposo,tamano,
# --reposo SECONDS, --asiento SECONDS). Run it on a quiet machine: the
# numbers are only as steady as the machine.
set -eu
cd "$(dirname "$0")/.."
herramientas/preparar.sh >/dev/null
export WEBKIT_DISABLE_DMABUF_RENDERER=1
exec xvfb-run -a -s "-screen 0 1920x1080x24" node bench/medir.mjs build "$@"
