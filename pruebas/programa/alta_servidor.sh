#!/bin/sh
# Enrolments that reach the stand-in back end: a ticket from POST
# /api/altas, delivered by dar_de_alta through the real adb client to the
# simulated phone, whose agent presents it to the stand-in. A good ticket
# lists the phone; a used or expired one is refused with its reason; a
# phone already listed is refused until it takes that device's place.
# Usage: alta_servidor.sh build/morvasta-invocar build/morvasta-telefono build/morvasta-servidor
set -u
invocar=$1
telefono=$2
servidor=$3
. "$(dirname "$0")/hogar.sh"
arrancar_servidor http
opciones_telefono="--servidor $url"
. "$(dirname "$0")/telefono_simulado.sh"

entrar() {
  curl -s -X POST "$url/api/auth/entrar" -H 'Content-Type: application/json' \
    --data-binary "{\"correo\":\"$1\",\"clave\":\"demo-1234\",\"tipo\":\"escritorio\"}" | jq -r '.token // empty'
}
DUENA="Authorization: Bearer $(entrar duena@demo.example)"
VENDEDORA="Authorization: Bearer $(entrar vendedor@demo.example)"
api() {  # method route [body] [header]
  curl -s -X "$1" "$url$2" -H "${4:-$DUENA}" -H 'Content-Type: application/json' ${3:+--data-binary "$3"}
}
# crear_alta serial [extra members]: the enrolment's id and ticket, "id boleto".
crear_alta() {
  api POST /api/altas "{\"consentimiento\":{\"version\":\"2026-09-27\",\"firmado\":true,\"localizacion\":true,\"fecha\":\"2026-10-01\"},\"serialAdb\":\"$1\"${2:-}}" |
    jq -r '"\(.id) \(.boleto)"'
}
# alta serial boleto: dar_de_alta's answer (first line).
alta() { "$invocar" dar_de_alta "{\"serial\":\"$1\",\"boleto\":\"$2\"}" | head -n 1; }
consulta() { "$invocar" consultar_alta "{\"serial\":\"$1\"}" | head -n 1; }
estado_de() { api GET "/api/altas/$1" | jq -c '{estado, deviceId, motivo}'; }
# One phone on the cable at a time: the previous one is unplugged.
enchufado=R58N123ABC
enchufar() {  # serial manufacturer model
  curl -s -X DELETE "$control/telefonos/$enchufado" >/dev/null
  curl -s -X POST "$control/telefonos" -d "{\"serial\":\"$1\",\"fabricante\":\"$2\",\"modelo\":\"$3\",\"versionAndroid\":\"14\"}" >/dev/null
  enchufado=$1
}
# es respuesta jq-test: dar_de_alta's answer passes the test.
es() { printf '%s' "$1" | jq -e "$2" >/dev/null 2>&1; }
boletos=""

# A good ticket: the phone is registered and listed, with its identity and label.
set -- $(crear_alta R58N123ABC ',"etiqueta":"Mostrador"')
alta1=$1 boleto1=$2 boletos="$boletos $2"
[ ${#boleto1} = 43 ] || falla "the ticket: [$boleto1]"
respuesta=$(alta R58N123ABC "$boleto1")
es "$respuesta" '.boletoEntregado and .entregaBoleto == "entregado"' || falla "good ticket: [$respuesta]"
equipo=$(api GET "/api/altas/$alta1" | jq -r 'select(.estado == "usado") | .deviceId')
[ -n "$equipo" ] || falla "the enrolment after a good ticket: $(estado_de "$alta1")"
api GET /api/devices | jq -e --arg id "$equipo" '[.[] | select(.id == $id)] | length == 1 and (.[0] |
  .serial == "R58N123ABC" and .etiqueta == "Mostrador" and .manufacturer == "samsung" and .model == "SM-A525M"
  and .androidVersion == "13" and .consentimiento.localizacion and .stale == false)' >/dev/null ||
  falla "the new device in the list: $(api GET /api/devices | jq -c --arg id "$equipo" '.[] | select(.id == $id)')"
[ "$(consulta R58N123ABC)" = '{"estado":"registrado"}' ] || falla "consultar_alta after registering: $(consulta R58N123ABC)"
cuantos=$(api GET /api/devices | jq length)

# The same ticket on another phone: refused, with the stand-in's reason.
enchufar ZY22USADO motorola "moto g24"
respuesta=$(alta ZY22USADO "$boleto1")
es "$respuesta" '.boletoEntregado == false and .entregaBoleto == "boleto-invalido"' ||
  falla "used ticket: [$respuesta]"
[ "$(consulta ZY22USADO)" = '{"estado":"sin-registro","motivo":"boleto_usado"}' ] ||
  falla "consultar_alta after a used ticket: $(consulta ZY22USADO)"

# A ticket past its hour: refused as expired, and the enrolment says so.
set -- $(crear_alta ZY22USADO)
alta2=$1 boleto2=$2 boletos="$boletos $2"
ahora=$(curl -s "$url/__prueba/fecha" | jq .ahoraMs)
curl -s -X PUT "$url/__prueba/fecha" -d "{\"ahoraMs\":$((ahora + 61 * 60 * 1000))}" >/dev/null
respuesta=$(alta ZY22USADO "$boleto2")
es "$respuesta" '.entregaBoleto == "boleto-invalido"' || falla "expired ticket: [$respuesta]"
[ "$(consulta ZY22USADO)" = '{"estado":"sin-registro","motivo":"boleto_vencido"}' ] ||
  falla "consultar_alta after an expired ticket: $(consulta ZY22USADO)"
[ "$(estado_de "$alta2")" = '{"estado":"vencido","deviceId":null,"motivo":null}' ] ||
  falla "the expired enrolment: $(estado_de "$alta2")"
[ "$(api GET /api/devices | jq length)" = "$cuantos" ] || falla "a refused ticket listed a device"

# A phone the list already has (a seeded device's serial): the agent takes
# the ticket, the stand-in refuses the registration and says why.
carmen=6650a1b2c3d4e5f603000001
credito_de_carmen=$(api GET /api/devices | jq -r --arg id "$carmen" '.[] | select(.id == $id) | .credito.codigo')
case "$credito_de_carmen" in C-[0-9]*) ;; *) falla "the seeded device's credit: [$credito_de_carmen]" ;; esac
enchufar R58W30KQ2LM samsung SM-A155M
set -- $(crear_alta R58W30KQ2LM)
alta3=$1 boleto3=$2 boletos="$boletos $2"
respuesta=$(alta R58W30KQ2LM "$boleto3")
es "$respuesta" '.entregaBoleto == "entregado"' || falla "registration refused: [$respuesta]"
[ "$(estado_de "$alta3")" = '{"estado":"rechazado","deviceId":null,"motivo":"equipo_ya_registrado"}' ] ||
  falla "the refused enrolment: $(estado_de "$alta3")"
api GET "/api/altas/$alta3" | jq -e '.mensaje | contains("«Carmen Reyes»")' >/dev/null ||
  falla "the refusal names the listed device: $(api GET "/api/altas/$alta3")"
[ "$(consulta R58W30KQ2LM)" = '{"estado":"sin-registro","motivo":"equipo_ya_registrado"}' ] ||
  falla "consultar_alta after a refused registration: $(consulta R58W30KQ2LM)"

# Taking that device's place needs the release permission; with it the
# phone registers as the listed device.
[ "$(api POST /api/altas "{\"reemplazaDeviceId\":\"$carmen\",\"consentimiento\":{\"version\":\"2026-09-27\",\"firmado\":true,\"localizacion\":false,\"fecha\":\"2026-10-01\"}}" "$VENDEDORA" | jq -r .error)" = permiso ] ||
  falla "a seller replaced a device"
set -- $(crear_alta R58W30KQ2LM ",\"reemplazaDeviceId\":\"$carmen\"")
alta4=$1 boleto4=$2 boletos="$boletos $2"
respuesta=$(alta R58W30KQ2LM "$boleto4")
es "$respuesta" '.entregaBoleto == "entregado"' || falla "reprovisioning: [$respuesta]"
[ "$(estado_de "$alta4")" = "{\"estado\":\"usado\",\"deviceId\":\"$carmen\",\"motivo\":null}" ] ||
  falla "the reprovisioning enrolment: $(estado_de "$alta4")"
api GET /api/devices | jq -e --arg id "$carmen" '.[] | select(.id == $id) | .etiqueta == "Carmen Reyes" and
  .consentimiento.localizacion == true and .credito.codigo == "'"$credito_de_carmen"'" and .frpActive == false' \
  >/dev/null ||
  falla "the reprovisioned device: $(api GET /api/devices | jq -c --arg id "$carmen" '.[] | select(.id == $id)')"
[ "$(api GET /api/devices | jq length)" = $((cuantos)) ] || falla "reprovisioning added a row"
[ "$(consulta R58W30KQ2LM)" = '{"estado":"registrado"}' ] || falla "consultar_alta after reprovisioning"

# The cable pulled while the agent registers: the stand-in lists the phone,
# but the broadcast's answer never reaches the program. Back on the bus the
# agent says it took this ticket: delivered, and the enrolment names the
# phone's one device.
enchufar ZY22CORTE motorola "moto g24"
set -- $(crear_alta ZY22CORTE)
alta5=$1 boleto5=$2 boletos="$boletos $2"
curl -s -X DELETE "$url/__prueba/pedidos" >/dev/null
curl -s -X POST "$url/__prueba/fallas" -d '{"metodo":"POST","ruta":"/api/agente/registro","retener":true}' >/dev/null
alta ZY22CORTE "$boleto5" >"$tmp/corte" &
entrega=$!
espera_fin=$(($(date +%s) + 120))
until curl -s "$url/__prueba/pedidos" | jq -e 'any(.[]; .objetivo == "/api/agente/registro")' >/dev/null ||
  [ "$(date +%s)" -ge "$espera_fin" ]; do sleep 0.05; done
curl -s -X POST "$control/telefonos/ZY22CORTE/ausencia" -d '{"segundos": 3}' >/dev/null
curl -s -X POST "$url/__prueba/soltar" >/dev/null
wait "$entrega"
respuesta=$(cat "$tmp/corte")
es "$respuesta" '.boletoEntregado and .entregaBoleto == "entregado" and .advertencias == []' ||
  falla "registered while the cable was out: [$respuesta]"
equipo5=$(api GET /api/devices | jq -r '[.[] | select(.serial == "ZY22CORTE")] | if length == 1 then .[0].id else "" end')
[ -n "$equipo5" ] || falla "the phone registered with the cable out: $(api GET /api/devices | jq -c '[.[] | select(.serial == "ZY22CORTE")]')"
[ "$(estado_de "$alta5")" = "{\"estado\":\"usado\",\"deviceId\":\"$equipo5\",\"motivo\":null}" ] ||
  falla "the enrolment registered with the cable out: $(estado_de "$alta5")"

# No ticket in any log: the stand-in's, its request log, the program's.
curl -s "$url/__prueba/pedidos" >"$tmp/pedidos.json"
for b in $boletos; do
  if grep -rqF "$b" "$tmp/servidor.log" "$tmp/pedidos.json" "$XDG_DATA_HOME"; then falla "a ticket reached a log"; fi
done

terminar
