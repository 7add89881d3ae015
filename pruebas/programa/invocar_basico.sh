#!/bin/sh
# The harness answers through the real dispatcher and keeps its output stable.
set -u
invocar=$1
. "$(dirname "$0")/hogar.sh"
comprobar 0 'null' ritmo_vigilante '{"activa":false}'
comprobar 2 '"comando desconocido: Estado_adb"' Estado_adb '{}'
comprobar 2 '"argumento `activa` inválido para el comando `ritmo_vigilante`: falta"' ritmo_vigilante '{}'
comprobar 2 '"argumentos ilegibles: no es un texto JSON"' ritmo_vigilante '{"activa":'
comprobar 2 '"argumentos ilegibles: no es un texto JSON"' ritmo_vigilante '{"lat":1e400}'
comprobar 2 '"argumentos ilegibles: un miembro repetido"' ritmo_vigilante '{"activa":false,"activa":true}'
comprobar 2 '"argumentos ilegibles: un miembro repetido"' diario_registrar '{"nivel":"info","evento":"x","datos":{"a":1,"a":2}}'
# Several commands share one process and stop at the first refusal.
comprobar 0 'null
null' ritmo_vigilante '{"activa":false}' ritmo_vigilante '{"activa":true}'
comprobar 2 '"comando desconocido: nada"' nada '{}' ritmo_vigilante '{"activa":true}'
comprobar 2 '' ritmo_vigilante '{}' ritmo_vigilante
exit "$fallas"
