#!/bin/sh
# relativas.sh ROOT: no quoted include reaches, by a path relative to its
# own file ("../adb/alta/alta.hpp", "alta/alta.hpp"), into another module's
# folder. The compiler finds such a path whatever the targets' include
# folders and links say, so the probes never see it; another module's
# public header is named bare, through the library that offers it, which
# keeps the order of the libraries too.
# A module is a folder whose CMakeLists.txt declares a library; a file
# belongs to the deepest one that holds it.
set -u
raiz=$(realpath "$1")
cd "$raiz" || exit 1
modulos=$(grep -l 'add_library(' $(find src servidor simulador pruebas herramientas -name CMakeLists.txt 2>/dev/null) |
  sed 's|/CMakeLists.txt$||' | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2-)

# modulo_de PATH: the module folder holding PATH (relative to the root), or
# nothing.
modulo_de() {
  for m in $modulos; do
    case "$1/" in "$m"/*) echo "$m"; return ;; esac
  done
}

fallas=0
# Bare names are the probes' business; only paths with a slash can reach out.
grep -rnE --include='*.cpp' --include='*.hpp' --include='*.h' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*/' \
  src servidor simulador pruebas herramientas 2>/dev/null >"${TMPDIR:-/tmp}/relativas.$$"
while IFS= read -r linea; do
  archivo=${linea%%:*}
  incluido=$(printf '%s\n' "$linea" | sed -E 's/^[^"]*"([^"]*)".*/\1/')
  candidato=$(dirname "$archivo")/$incluido
  [ -e "$candidato" ] || continue  # found through an include folder instead
  destino=$(realpath -m --relative-to="$raiz" "$candidato")
  propio=$(modulo_de "$archivo")
  ajeno=$(modulo_de "$destino")
  [ -n "$ajeno" ] && [ "$ajeno" != "$propio" ] || continue
  echo "FALLA: ${linea%%:*}:$(echo "$linea" | cut -d: -f2) includes $destino, of the module $ajeno, by a relative path"
  fallas=$((fallas + 1))
done <"${TMPDIR:-/tmp}/relativas.$$"
rm -f "${TMPDIR:-/tmp}/relativas.$$"
[ $fallas -eq 0 ] && echo "ok: no include reaches into another module by a relative path"
[ $fallas -eq 0 ]
