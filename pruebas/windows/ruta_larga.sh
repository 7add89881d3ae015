#!/bin/sh
# eco.exe installed in a folder whose path is longer than MAX_PATH reports
# its own whole path (plataforma's ruta_ejecutable). It is started from the
# Linux side: Wine's own CreateProcess refuses a program path that long.
# Usage: ruta_larga.sh WINE.SH eco.exe
set -eu
wine=$1
eco=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
carpeta=$tmp
i=0
while [ ${#carpeta} -le 300 ]; do
  carpeta="$carpeta/una-carpeta-de-nombre-largo-$i"
  i=$((i + 1))
done
mkdir -p "$carpeta"
cp "$eco" "$carpeta/eco.exe"
obtenida=$("$wine" "$carpeta/eco.exe" | tr -d '\r' | jq -r .ejecutable)
esperada="Z:$(printf '%s' "$carpeta/eco.exe" | tr / '\\')"
if [ "$obtenida" != "$esperada" ]; then
  printf "FAIL: the program's own path is [%s], not [%s]\n" "$obtenida" "$esperada"
  exit 1
fi
