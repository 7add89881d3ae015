#!/bin/sh
# Without a display the program cannot build its window: it says so on
# stderr and exits 1.
set -u
programa=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp" XDG_DATA_HOME="$tmp/datos" "$programa" 2>"$tmp/err"
codigo=$?
[ "$codigo" -eq 1 ] || { echo "exit code $codigo, expected 1"; cat "$tmp/err"; exit 1; }
head -n 1 "$tmp/err" | grep -qx 'Morvasta no pudo abrir su ventana.' || { echo "stderr:"; cat "$tmp/err"; exit 1; }
if grep -q WebView2 "$tmp/err"; then echo "unexpected web-view hint"; cat "$tmp/err"; exit 1; fi
echo ok
