# Sourced by each test script: starts morvasta-servidor on a port of its
# own (loopback, in-memory database, test mode) and offers small helpers.
# Every check runs; the script fails at the end when one failed.
SERVIDOR=$1
TMP=$(mktemp -d)
FALLAS=0
PIDS=""
SALTO='
'

terminar() {
  for pid in $PIDS; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$TMP"
}
trap terminar EXIT

# arrancar [options...]: sets PUERTO and URL (a new server each call).
arrancar() {
  rm -f "$TMP/puerto"
  mkfifo "$TMP/puerto"
  "$SERVIDOR" --puerto 0 --base :memory: --prueba "$@" >"$TMP/puerto" 2>>"$TMP/servidor.log" &
  PIDS="$PIDS $!"
  PID=$!
  read -r PUERTO <"$TMP/puerto" || true
  if [ -z "$PUERTO" ]; then
    echo "the server did not start:"; cat "$TMP/servidor.log"; exit 1
  fi
  URL=${ESQUEMA:-http}://127.0.0.1:$PUERTO
}

# pedir METHOD PATH [curl options...]: ESTADO, then the body in $TMP/cuerpo
# and the headers in $TMP/cabeceras; SALIDA_CURL is curl's exit code.
pedir() {
  metodo=$1; ruta=$2; shift 2
  : >"$TMP/cuerpo"; : >"$TMP/cabeceras"
  ESTADO=$(curl -s -o "$TMP/cuerpo" -D "$TMP/cabeceras" -w '%{http_code}' -X "$metodo" \
    ${CURL_EXTRA:-} "$@" "$URL$ruta")
  SALIDA_CURL=$?
}

# json METHOD PATH BODY [curl options...]
json() {
  metodo=$1; ruta=$2; cuerpo=$3; shift 3
  pedir "$metodo" "$ruta" -H 'Content-Type: application/json' --data-binary "$cuerpo" "$@"
}

campo() { jq -r "$1" "$TMP/cuerpo"; }
cabecera() { grep -i "^$1:" "$TMP/cabeceras" | head -n 1 | cut -d: -f2- | tr -d '\r' | sed 's/^ //'; }

igual() {
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: expected [$2], got [$3]"
    FALLAS=$((FALLAS + 1))
  fi
}

contiene() {
  case "$3" in
    *"$2"*) ;;
    *) echo "FAIL: $1: [$3] does not contain [$2]"; FALLAS=$((FALLAS + 1)) ;;
  esac
}

no_contiene() {
  case "$3" in
    *"$2"*) echo "FAIL: $1: [$3] contains [$2]"; FALLAS=$((FALLAS + 1)) ;;
  esac
}

# error ESTADO CODIGO DESCRIPTION: the last answer was that status with
# {"error": CODIGO} and a Spanish message (one jq run reads both).
error() {
  igual "$3: status" "$1" "$ESTADO"
  leido=$(jq -r '.error, (if (.mensaje // "") == "" then "sin-mensaje" else "con-mensaje" end)' "$TMP/cuerpo")
  igual "$3: code" "$2" "${leido%"$SALTO"*}"
  if [ "${leido##*"$SALTO"}" != con-mensaje ]; then echo "FAIL: $3: no mensaje"; FALLAS=$((FALLAS + 1)); fi
}

# entrar CORREO [NEGOCIO]: a desktop sign-in; prints the token.
entrar() {
  if [ -n "${2:-}" ]; then extra=",\"negocioId\":\"$2\""; else extra=""; fi
  curl -s -X POST "$URL/api/auth/entrar" -H 'Content-Type: application/json' \
    --data-binary "{\"correo\":\"$1\",\"clave\":\"${CLAVE:-demo-1234}\",\"tipo\":\"escritorio\"$extra}" | jq -r '.token // empty'
}

# paginas PATH HEADER FILE: every item of every page of a list answered as
# {items, siguiente}, one compact JSON line each, in order; PATH may carry a
# query. The first page's answer is left in $TMP/primera.
paginas() {
  : >"$3"
  pedir GET "$1" -H "$2"
  cp "$TMP/cuerpo" "$TMP/primera"
  while :; do
    jq -c '.items[]' "$TMP/cuerpo" >>"$3"
    s=$(campo .siguiente)
    [ "$s" = null ] && break
    case $1 in *\?*) pedir GET "$1&cursor=$s" -H "$2" ;; *) pedir GET "$1?cursor=$s" -H "$2" ;; esac
  done
}

# adelantar MS: moves the server's clock MS milliseconds ahead.
adelantar() {
  ahora=$(curl -s "$URL/__prueba/fecha" | jq .ahoraMs)
  curl -s -X PUT "$URL/__prueba/fecha" -d "{\"ahoraMs\":$((ahora + $1))}" >/dev/null
}

compacto() { jq -c "$1" "$TMP/cuerpo"; }

terminar_pruebas() {
  if [ "$FALLAS" -ne 0 ]; then
    echo "$FALLAS check(s) failed"; echo "--- server log"; cat "$TMP/servidor.log"
    # A server that stopped answering: say how it ended.
    for pid in $PIDS; do
      kill -0 "$pid" 2>/dev/null || { wait "$pid"; echo "server $pid ended with status $?"; }
    done
    exit 1
  fi
  echo "ok"
}

NEGOCIO_1=6650a1b2c3d4e5f601000001
NEGOCIO_2=6650a1b2c3d4e5f601000002
