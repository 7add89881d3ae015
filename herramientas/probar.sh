#!/bin/sh
# Every test: installs and builds as needed, then runs the C++ tests, the
# interface tests and the whole-program tests under a virtual display.
set -eu
cd "$(dirname "$0")/.."
herramientas/preparar.sh
export WEBKIT_DISABLE_DMABUF_RENDERER=1
exec xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --preset predeterminado --output-on-failure
