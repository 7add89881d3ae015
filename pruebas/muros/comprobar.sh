#!/bin/sh
# comprobar.sh CMAKE BUILD_DIR PROBE=HEADER...: the first probe (a public
# header) must compile; every other must fail because its header is not
# found, not for any other reason.
set -u
cmake=$1 binario=$2
shift 2
fallas=0
publica=1
for caso in "$@"; do
  objetivo=${caso%%=*} cabecera=${caso#*=}
  salida=$("$cmake" --build "$binario" --target "$objetivo" 2>&1)
  rc=$?
  if [ "$publica" = 1 ]; then
    if [ $rc -ne 0 ]; then
      echo "FALLA: the public header $cabecera does not compile:"; echo "$salida"; fallas=$((fallas + 1))
    else
      echo "ok: $cabecera compiles from outside its module"
    fi
    publica=0
  elif [ $rc -eq 0 ]; then
    echo "FALLA: the internal header $cabecera compiles from outside its module"; fallas=$((fallas + 1))
  elif echo "$salida" | grep -q "$cabecera: No such file or directory"; then
    echo "ok: $cabecera is out of reach"
  else
    echo "FALLA: $cabecera failed for another reason:"; echo "$salida"; fallas=$((fallas + 1))
  fi
done
[ $fallas -eq 0 ]
