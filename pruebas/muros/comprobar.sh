#!/bin/sh
# comprobar.sh BUILD_DIR PROBE=HEADER...: the first probe (a public header)
# must compile; every other must fail because its header is not found, not
# for any other reason. Each probe is checked with its own compile line from
# the build's compile_commands.json (syntax only): fifteen runs of the build
# tool would each re-check the whole build first.
set -u
binario=$1
shift
base="$binario/compile_commands.json"
[ -f "$base" ] || { echo "FALLA: $base is missing"; exit 1; }
fallas=0
publica=1
for caso in "$@"; do
  objetivo=${caso%%=*} cabecera=${caso#*=}
  orden=$(jq -r --arg dir "/$objetivo.dir/" '.[] | select(.file | contains($dir)) | "cd \"\(.directory)\" && \(.command)"' "$base")
  if [ -z "$orden" ]; then
    echo "FALLA: no compile line for $objetivo in $base"; fallas=$((fallas + 1)); continue
  fi
  salida=$(sh -c "$orden -fsyntax-only" 2>&1)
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
