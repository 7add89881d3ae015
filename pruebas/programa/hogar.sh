# Sourced by the whole-program scripts, after setting $invocar (and
# $servidor to start the stand-in): a home of their own in $tmp, the
# background processes in $pids stopped on exit, failures counted in $fallas.
tmp=$(mktemp -d)
pids=""
trap 'for p in $pids; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; rm -rf "$tmp"' EXIT
export HOME="$tmp" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/datos"
fallas=0
falla() { echo "FAIL: $*"; fallas=1; }

# comprobar expected-exit expected-stdout command args...: one run of
# morvasta-invocar from $carpeta, with $ruta_de_programas as its PATH.
ruta_de_programas=$PATH
carpeta=$PWD
comprobar() {
  esperado_codigo=$1; esperado=$2; shift 2
  salida=$(cd "$carpeta" && env PATH="$ruta_de_programas" "$invocar" "$@"); codigo=$?
  [ "$codigo" = "$esperado_codigo" ] && [ "$salida" = "$esperado" ] ||
    falla "$* -> exit $codigo, [$salida]; expected exit $esperado_codigo, [$esperado]"
}

# arrancar_servidor scheme [options...]: a stand-in of its own; sets $url.
arrancar_servidor() {
  esquema=$1; shift
  rm -f "$tmp/puerto"; mkfifo "$tmp/puerto"
  "$servidor" --puerto 0 --base :memory: --prueba "$@" >"$tmp/puerto" 2>>"$tmp/servidor.log" &
  pids="$pids $!"
  read -r puerto <"$tmp/puerto"
  [ -n "$puerto" ] || { echo "the stand-in did not start"; cat "$tmp/servidor.log"; exit 1; }
  url=$esquema://127.0.0.1:$puerto
}

# esperar_archivo FILE: waits for a file that another process moves into
# place. It comes in moments; the two-minute bound only ends a broken run,
# far beyond what a busy machine needs.
esperar_archivo() {
  espera_fin=$(($(date +%s) + 120))
  while [ ! -f "$1" ] && [ "$(date +%s)" -lt "$espera_fin" ]; do sleep 0.05; done
}

terminar() {
  [ "$fallas" = 0 ] && echo ok
  exit "$fallas"
}
