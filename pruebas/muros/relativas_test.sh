#!/bin/sh
# relativas_test.sh: relativas.sh passes on the tree and fails on each
# planted break, a copy of the tree with one include that reaches across.
set -u
aqui=$(dirname "$(realpath "$0")")
raiz=$(realpath "$aqui/../..")
copia=$(mktemp -d)
trap 'rm -rf "$copia"' EXIT
fallas=0
sh "$aqui/relativas.sh" "$raiz" || fallas=$((fallas + 1))

# What the check reads: the build files that make modules and the headers;
# each planted file is copied as it is planted.
(cd "$raiz" && git ls-files -z 'src/*' 'servidor/*' 'simulador/*' 'pruebas/*' 'herramientas/*' |
  grep -zE '(CMakeLists\.txt|\.hpp)$' | xargs -0 cp --parents -t "$copia")
# plantar FILE INCLUDE: the check fails on the copy with that line, naming it.
plantar() {
  { cat "$raiz/$1"; printf '#include "%s"\n' "$2"; } >"$copia/$1"
  salida=$(sh "$aqui/relativas.sh" "$copia")
  if [ $? -eq 0 ] || ! printf '%s\n' "$salida" | grep -q "^FALLA: $1:"; then
    echo "FALLA: the check let $1 include \"$2\":"; printf '%s\n' "$salida"; fallas=$((fallas + 1))
  else
    echo "ok: $1 including \"$2\" is refused"
  fi
  rm "$copia/$1"
}
plantar src/lib/arranque.cpp ../adb/alta/alta.hpp
plantar src/adb/comandos_alta.cpp alta/alta.hpp
plantar src/ventana/activos.cpp ../adb/telefonos/sondeo.hpp
plantar servidor/almacen/negocio.cpp ../rutas/csv.hpp
plantar servidor/credito/plan.cpp ../almacen/include/fechas.hpp
plantar simulador/servidor.cpp ../src/adb/alta/alta.hpp
[ $fallas -eq 0 ]
