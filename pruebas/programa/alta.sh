#!/bin/sh
# An enrolment end to end through the real dispatcher, the real adb client
# and morvasta-telefono's demo phone: the answer, then the progress events
# in order; the phone then names our agent as its device owner, and a second
# enrolment of the same phone is refused.
# Usage: alta.sh build/morvasta-invocar build/morvasta-telefono
set -u
invocar=$1
telefono=$2
. "$(dirname "$0")/telefono_simulado.sh"

boleto="Zx8_Qm2-Lp5vRt9yWb3nHc7kJd1fGs4aUe6iOo0qPz-"
"$invocar" dar_de_alta "{\"serial\":\"R58N123ABC\",\"boleto\":\"$boleto\"}" >"$tmp/salida"
codigo=$?
[ $codigo -eq 0 ] || falla "dar_de_alta: exit $codigo"

receptor="work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver"
cat >"$tmp/esperada" <<FIN
{"serial":"R58N123ABC","deviceOwner":true,"detalle":"Success: Device owner set to package ComponentInfo{$receptor}\\nActive admin set to component {$receptor}","advertencias":[],"exentoDeAhorro":true,"boletoEntregado":true,"entregaBoleto":"entregado"}
{"evento":"alta-progreso","datos":{"serial":"R58N123ABC","etapa":"revisando","texto":"Revisando el teléfono antes de empezar.","intento":1}}
{"evento":"alta-progreso","datos":{"serial":"R58N123ABC","etapa":"instalando","texto":"Instalando la aplicación en el teléfono. En equipos lentos puede tardar un par de minutos.","intento":1}}
{"evento":"alta-progreso","datos":{"serial":"R58N123ABC","etapa":"haciendo-dueno","texto":"Dándole al teléfono los permisos de administración.","intento":1}}
{"evento":"alta-progreso","datos":{"serial":"R58N123ABC","etapa":"verificando","texto":"Comprobando que el candado haya quedado puesto.","intento":1}}
{"evento":"alta-progreso","datos":{"serial":"R58N123ABC","etapa":"entregando-boleto","texto":"Enlazando el teléfono con tu negocio.","intento":1}}
{"evento":"alta-progreso","datos":{"serial":"R58N123ABC","etapa":"ahorro-energia","texto":"Sacando la aplicación del ahorro de energía.","intento":1}}
FIN
cmp -s "$tmp/salida" "$tmp/esperada" || { falla "dar_de_alta printed:"; diff "$tmp/esperada" "$tmp/salida"; }

# The phone, asked through the real client, names our agent as its owner;
# the simulated agent took the ticket.
ANDROID_ADB_SERVER_PORT=$MORVASTA_PUERTO_ADB adb -s R58N123ABC shell dumpsys device_policy | grep -q "admin=ComponentInfo{$receptor}" ||
  falla "the phone does not name our agent as device owner"
respuesta=$("$invocar" listar_telefonos '{}' | head -n 1)
printf '%s' "$respuesta" | jq -e '.[0] | .yaConfigurado == true and .versionAgente == 140' >/dev/null ||
  falla "listar_telefonos after the enrolment: [$respuesta]"
curl -sS -f "$control/telefonos" | jq -e --arg b "$boleto" '.[0].agente | .registrado and .ultimoBoleto == $b' \
  >/dev/null || falla "the agent did not take the ticket"

# The ticket reached the phone only.
if grep -rqF "$boleto" "$XDG_DATA_HOME"; then falla "the ticket was written to a log"; fi
grep -qF "  alta.ok serial=R58N123ABC boleto=entregado avisos=" "$bitacora" || falla "no alta.ok line"

# Enrolled and registered: a second enrolment leaves the phone alone.
respuesta=$("$invocar" dar_de_alta "{\"serial\":\"R58N123ABC\",\"boleto\":\"$boleto\"}" | head -n 1)
[ "$respuesta" = '"Este teléfono ya está registrado en Morvasta.\n\nSi es de tu negocio, lo encontrás en la lista de equipos. Para volver a darlo de alta, primero liberalo desde esa lista."' ] ||
  falla "second dar_de_alta: [$respuesta]"

terminar
