#!/bin/sh
# The C++ files of the project (not the third-party code the Windows build
# fetches into build-windows) against .clang-format.
#   herramientas/formato.sh            fails, naming each file off the style
#   herramientas/formato.sh --arreglar rewrites them in the style
set -eu
cd "$(dirname "$0")/.."
archivos=$(find src servidor simulador pruebas bench herramientas -name '*.cpp' -o -name '*.hpp' -o -name '*.h' | sort)
if [ "${1:-}" = "--arreglar" ]; then
  # shellcheck disable=SC2086
  clang-format -i $archivos
else
  # shellcheck disable=SC2086
  clang-format --dry-run --Werror $archivos
fi
