#!/bin/sh
# The harness answers through the real dispatcher and keeps its output stable.
set -u
invocar=$1
fallas=0
comprobar() {  # expected-exit expected-stdout command args...
  esperado_codigo=$1; esperado=$2; shift 2
  salida=$("$invocar" "$@"); codigo=$?
  if [ "$codigo" != "$esperado_codigo" ] || [ "$salida" != "$esperado" ]; then
    echo "FAIL: $* -> exit $codigo, output [$salida]; expected exit $esperado_codigo, [$esperado]"
    fallas=1
  fi
}
comprobar 0 'null' ritmo_vigilante '{"activa":false}'
comprobar 2 '"comando desconocido: Estado_adb"' Estado_adb '{}'
comprobar 2 '"argumento `activa` inválido para el comando `ritmo_vigilante`: falta"' ritmo_vigilante '{}'
comprobar 2 '"argumentos ilegibles: no es un texto JSON"' ritmo_vigilante '{"activa":'
comprobar 2 '"argumentos ilegibles: no es un texto JSON"' ritmo_vigilante '{"lat":1e400}'
# Several commands share one process and stop at the first refusal.
comprobar 0 'null
null' ritmo_vigilante '{"activa":false}' ritmo_vigilante '{"activa":true}'
comprobar 2 '"comando desconocido: nada"' nada '{}' ritmo_vigilante '{"activa":true}'
comprobar 2 '' ritmo_vigilante '{}' ritmo_vigilante
exit $fallas
