#!/bin/sh
# Builds as needed and opens the program.
set -eu
cd "$(dirname "$0")/.."
herramientas/preparar.sh
export WEBKIT_DISABLE_DMABUF_RENDERER=1
exec build/morvasta
