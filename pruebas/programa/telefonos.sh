#!/bin/sh
# The bridge, phone-list, agent-query and assistant commands through the
# real dispatcher, the real adb client and morvasta-telefono's demo phone,
# each command a process of its own, in a home of their own.
# Usage: telefonos.sh build/morvasta-invocar build/morvasta-telefono
set -u
invocar=$1
telefono=$2
. "$(dirname "$0")/telefono_simulado.sh"

# Answer (first line only; events would follow) and exit code of one command.
correr() {
  respuesta=$("$invocar" "$@" | head -n 1)
}
cumple() {  # jq-condition: on $respuesta
  printf '%s' "$respuesta" | jq -e "$1" >/dev/null || falla "$2: [$respuesta]"
}

# The demo phone, ready, as one Telefono with its 17 keys in order.
correr listar_telefonos '{}'
cumple 'length == 1 and (.[0] | keys_unsorted) == ["serial","estado","fabricante","modelo","versionAndroid",
  "situacion","problema","queHacer","segundosAsi","yaConfigurado","versionAgente","versionAgenteIncluida",
  "actualizacionPendiente","agenteSuelto","otroAdministrador","bateria","duplicado"]' "listar_telefonos keys"
cumple '.[0] | .serial == "R58N123ABC" and .situacion == "listo" and .estado == "device"
  and .fabricante == "samsung" and .modelo == "Galaxy A52" and .versionAndroid == "13" and .bateria == 85
  and .versionAgenteIncluida == 140 and .versionAgente == null and .yaConfigurado == false' "listar_telefonos"

# The server: its health record, its version, the operator's retry.
version=$(adb version | head -n 1)
correr estado_adb '{}'
cumple ". == {\"ok\":true,\"causa\":\"listo\",\"titulo\":\"\",\"texto\":\"\",\"queHacer\":\"\",\"detalle\":\"\",
  \"version\":\"$version\"}" "estado_adb"
correr preparar_adb '{}'
[ "$respuesta" = "\"$version\"" ] || falla "preparar_adb: [$respuesta]"
curl -sS -f -X DELETE "$control/transcripcion" >/dev/null
correr reintentar_adb '{}'
[ "$respuesta" = "\"$version\"" ] || falla "reintentar_adb: [$respuesta]"
curl -sS -f "$control/transcripcion" | jq -e 'any(.servicio == "host:kill")' >/dev/null ||
  falla "reintentar_adb did not stop the server"
grep -q "  adb.reintento pedido por el operador$" "$bitacora" ||
  falla "reintentar_adb was not written to the cable log"

# The assistant's findings: a fresh phone has no account, and says so.
uno='{"serial":"R58N123ABC"}'
correr estado_asistente "$uno"
cumple 'keys_unsorted == ["visible","estado","autorizado","setupTerminado","modoArchivos","instalarViaUsb",
  "depuracionSeguridad","cuentas"]' "estado_asistente keys"
cumple '. == {"visible":true,"estado":"device","autorizado":true,"setupTerminado":true,"modoArchivos":true,
  "instalarViaUsb":null,"depuracionSeguridad":null,"cuentas":0}' "estado_asistente"
curl -sS -f -X PATCH "$control/telefonos/R58N123ABC" -d '{"cuentas": 2, "instalarViaUsb": "1"}' >/dev/null
correr estado_asistente "$uno"
cumple '.cuentas == 2 and .instalarViaUsb == true' "estado_asistente with accounts"
correr revisar_antes_del_alta "$uno"
cumple '. == {"oemDesbloqueado":false,"bateria":85}' "revisar_antes_del_alta"

# The agent: absent, then installed and not yet registered.
correr consultar_alta "$uno"
cumple '. == {"estado":"sin-agente"}' "consultar_alta without agent"
correr reintentar_exencion_de_ahorro "$uno"
cumple '. == false' "reintentar_exencion_de_ahorro without agent"
curl -sS -f -X PATCH "$control/telefonos/R58N123ABC" -d '{"versionAgente": 140}' >/dev/null
correr consultar_alta "$uno"
cumple '. == {"estado":"sin-registro"}' "consultar_alta"
correr reintentar_exencion_de_ahorro "$uno"
cumple '. == true' "reintentar_exencion_de_ahorro"
respuesta=$("$invocar" consultar_alta '{"serial":"-H"}'); codigo=$?
[ $codigo -eq 2 ] && [ "$respuesta" = '"Este teléfono informa un número de serie que no podemos usar."' ] ||
  falla "consultar_alta with an option for a serial: exit $codigo [$respuesta]"
for linea in "asistente.sonda serial=R58N123ABC setup=1 mtp=true adbinstall=? adbinput=? cuentas=0" \
  "asistente.sonda serial=R58N123ABC setup=1 mtp=true adbinstall=1 adbinput=? cuentas=2" \
  "alta.consulta serial=R58N123ABC resultado=sin-agente" "alta.consulta serial=R58N123ABC resultado=sin-registro" \
  "ahorro_energia.reintento exento=true"; do
  grep -qF "  $linea" "$bitacora" || falla "not in the cable log: $linea"
done

# A phone waiting for its permission.
curl -sS -f -X PATCH "$control/telefonos/R58N123ABC" -d '{"estado": "unauthorized"}' >/dev/null
correr listar_telefonos '{}'
cumple '.[0] | .situacion == "sin-permiso" and .fabricante == "" and (.queHacer | startswith("Mirá la pantalla"))' \
  "listar_telefonos unauthorized"

# Without the tool the list fails with the operator's two paragraphs.
mkdir "$tmp/vacio"
respuesta=$(env PATH="$tmp/vacio" "$invocar" listar_telefonos '{}'); codigo=$?
[ $codigo -eq 2 ] || falla "listar_telefonos without adb: exit $codigo"
[ "$respuesta" = '"Morvasta trae adentro la herramienta que se comunica con los teléfonos por cable, y en esta computadora no está.\n\nVolvé a instalar Morvasta. Si el antivirus mostró un aviso cuando la instalaste, hay que permitirla y reinstalar."' ] ||
  falla "listar_telefonos without adb: [$respuesta]"

terminar
