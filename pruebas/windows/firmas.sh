#!/bin/sh
# firmas.sh DIR: signatures made by Debian's minisign for the Windows
# signature test (which cannot run minisign itself): two key pairs, one
# installer-like file, its signature in the current (prehashed) and the
# legacy form, each as the base64 text the program's settings and release
# records hold.
set -eu
mkdir -p "$1"
cd "$1"
rm -f ./*.pub ./*.sec ./*.minisig
for clave in una otra; do minisign -G -W -p "$clave.pub" -s "$clave.sec" </dev/null >/dev/null; done
head -c 300000 /dev/urandom >datos
minisign -S -s una.sec -m datos -t "morvasta 2.3.0" </dev/null >/dev/null
mv datos.minisig actual.minisig
minisign -S -l -s una.sec -m datos -t "morvasta 2.3.0" </dev/null >/dev/null
mv datos.minisig legado.minisig
for f in una.pub otra.pub actual.minisig legado.minisig; do base64 -w0 "$f" >"$f.b64"; done
