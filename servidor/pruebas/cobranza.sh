#!/bin/sh
# Collection work through the real binary: permissions per role on every
# write route, the policy's recomputation, promises that pause the daily
# review's lock, locking and unlocking a credit's phones, restructure with a
# balance that moved, and annulment.
. "$(dirname "$0")/apoyo.sh"
. "$(dirname "$0")/apoyo_creditos.sh"
poner_politica
poner_hora 2026-03-01 7
C=$(nuevo_credito '.deviceIds = ["e1"]')
pagar "$C" 1000
P=$(campo .pago.id)

# Every write route refuses a role without its permission, whatever the
# interface shows.
while IFS='|' read -r metodo ruta cuerpo quien; do
  json "$metodo" "$(echo "$ruta" | sed "s/CREDITO/$C/; s/PAGO/$P/")" "$cuerpo" -H "$(eval echo \"\$$quien\")"
  error 403 permiso "$metodo $ruta as $quien"
done <<'TABLA'
POST|/api/creditos|{"idempotencia":"abcdefgh-1"}|COBRADOR
POST|/api/creditos/simular|{}|COBRADOR
PATCH|/api/creditos/CREDITO|{"notas":"x"}|VENDEDOR
POST|/api/creditos/CREDITO/anular|{"motivo":"por error"}|VENDEDOR
POST|/api/creditos/CREDITO/anular|{"motivo":"por error"}|COBRADOR
POST|/api/creditos/CREDITO/reestructurar|{"idempotencia":"abcdefgh-2"}|VENDEDOR
POST|/api/pagos/PAGO/anular|{"motivo":"por error"}|VENDEDOR
POST|/api/pagos/PAGO/anular|{"motivo":"por error"}|COBRADOR
POST|/api/creditos/CREDITO/ajustes|{"idempotencia":"abcdefgh-3"}|VENDEDOR
POST|/api/creditos/CREDITO/liquidar|{"idempotencia":"abcdefgh-4"}|COBRADOR
GET|/api/creditos/CREDITO/liquidacion||VENDEDOR
POST|/api/creditos/CREDITO/bloquear|{}|VENDEDOR
POST|/api/creditos/CREDITO/desbloquear|{"motivo":"ya pagó"}|COBRADOR
TABLA
# Payments and collection actions are every role's work.
for quien in VENDEDOR COBRADOR ADMIN; do
  json POST "/api/creditos/$C/gestiones" '{"tipo":"LLAMADA","resultado":"NO_CONTESTA"}' -H "$(eval echo \"\$$quien\")"
  igual "a collection action by $quien" 201 "$ESTADO"
done

# The policy's "por vencer" days move open credits at once.
poner_hora 2026-02-24 7
L=$(nuevo_credito '.clienteId = "k2" | .fechaVenta = "2026-02-24" | .primerVencimiento = "2026-03-02"')
pedir GET "/api/creditos/$L" -H "$COBRADOR"
igual "due in 6 days" AL_DIA "$(campo .estadoCobro)"
json PUT /api/negocio/cobranza "$(printf '%s' "$POLITICA" | jq -c '.diasPorVencer = 7')" -H "$DUENA"
pedir GET "/api/creditos?estado=POR_VENCER&clienteId=k2" -H "$COBRADOR"
igual "recomputed with the new policy" "$L" "$(campo '.items[0].id')"
json PUT /api/negocio/cobranza "$POLITICA" -H "$DUENA"

# A promise pauses the automatic lock up to its day, inclusive.
poner_hora 2026-03-05 7
pedir GET "/api/creditos/$C" -H "$COBRADOR"
igual "in mora before the review" "EN_MORA 3 activo" "$(jq -r '"\(.estadoCobro) \(.diasAtraso) \(.equipos[0].estado)"' "$TMP/cuerpo")"
while IFS='|' read -r filtro campo_malo; do
  json POST "/api/creditos/$C/gestiones" "$(jq -cn "{tipo: \"VISITA\", resultado: \"PROMESA\", promesaFecha: \"2026-03-07\", promesaMonto: 9000} | $filtro")" -H "$COBRADOR"
  error 400 datos_invalidos "promise with $filtro"
  igual "field of $filtro" "$campo_malo" "$(campo .campo)"
done <<'TABLA'
.promesaFecha = "2026-03-04"|promesaFecha
.promesaFecha = "2026-03-13"|promesaFecha
.promesaMonto = 0|promesaMonto
.resultado = "QUIZAS"|resultado
.tipo = "PALOMA"|tipo
.nota = ("x" * 501)|nota
TABLA
KEY=$(clave)
PROMESA="{\"tipo\":\"VISITA\",\"resultado\":\"PROMESA\",\"promesaFecha\":\"2026-03-07\",\"promesaMonto\":9000,\"nota\":\"Cobra el viernes\",\"idempotencia\":\"$KEY\"}"
json POST "/api/creditos/$C/gestiones" "$PROMESA" -H "$COBRADOR"
igual "promise" "201 PROMESA 2026-03-07 9000 Kevin Mejía" "$ESTADO $(jq -r '"\(.resultado) \(.promesaFecha) \(.promesaMonto) \(.registradoPor.nombre)"' "$TMP/cuerpo")"
G=$(campo .id)
json POST "/api/creditos/$C/gestiones" "$PROMESA" -H "$COBRADOR"
igual "a retried collection action is recorded once" "201 $G" "$ESTADO $(campo .id)"
for dia in 2026-03-05 2026-03-06 2026-03-07; do
  poner_hora $dia 9
  pedir GET "/api/creditos/$C" -H "$COBRADOR"
  igual "paused on $dia" "activo 2026-03-07 2026-03-07" "$(jq -r '"\(.equipos[0].estado) \(.pausaBloqueoHasta) \(.promesa.fecha)"' "$TMP/cuerpo")"
done
poner_hora 2026-03-08 9
pedir GET "/api/creditos/$C" -H "$COBRADOR"
igual "no review on Sundays" "activo false" "$(jq -r '"\(.equipos[0].estado) \(.bloqueadoPorMora)"' "$TMP/cuerpo")"
poner_hora 2026-03-09 9
pedir GET "/api/creditos/$C" -H "$COBRADOR"
igual "locked after the promise" "restringido true" "$(jq -r '"\(.equipos[0].estado) \(.bloqueadoPorMora)"' "$TMP/cuerpo")"

# Unlock with a pause, then lock again by hand.
json POST "/api/creditos/$C/desbloquear" '{"motivo":"Prometió pagar el lunes","pausaHasta":"2026-04-09"}' -H "$ADMIN"
error 400 datos_invalidos "a pause beyond 30 days"
json POST "/api/creditos/$C/desbloquear" '{"motivo":"Prometió pagar el lunes","pausaHasta":"2026-03-11"}' -H "$ADMIN"
igual "unlock order" "200 1" "$ESTADO $(jq '.commandIds | length' "$TMP/cuerpo")"
pedir GET "/api/creditos/$C" -H "$COBRADOR"
igual "unlocked and paused" "activo false 2026-03-11" "$(jq -r '"\(.equipos[0].estado) \(.bloqueadoPorMora) \(.pausaBloqueoHasta)"' "$TMP/cuerpo")"
json POST "/api/creditos/$C/desbloquear" '{"motivo":"otra vez"}' -H "$ADMIN"
error 409 sin_bloqueo "nothing locked"
json POST "/api/creditos/$C/bloquear" '{}' -H "$ADMIN"
igual "locked by hand" "200 1" "$ESTADO $(jq '.commandIds | length' "$TMP/cuerpo")"
pedir GET "/api/creditos/$C" -H "$COBRADOR"
igual "locked for arrears" "restringido true" "$(jq -r '"\(.equipos[0].estado) \(.bloqueadoPorMora)"' "$TMP/cuerpo")"

# Restructure: the plan was drawn on a balance that a payment then moved.
pedir GET "/api/creditos/$C" -H "$ADMIN"
VISTO=$(campo .saldo)
pagar "$C" 2000 '.' "$COBRADOR"
KEY=$(clave)
PLAN="{\"numeroCuotas\":4,\"frecuencia\":\"SEMANAL\",\"primerVencimiento\":\"2026-03-16\",\"motivo\":\"Perdió el trabajo\",\"idempotencia\":\"$KEY\"}"
json POST "/api/creditos/$C/reestructurar" "$(printf '%s' "$PLAN" | jq -c ".precio = $VISTO")" -H "$ADMIN"
error 409 saldo_distinto "the balance moved"
igual "the balance now" $((VISTO - 2000)) "$(campo .saldo)"
json POST "/api/creditos/$C/reestructurar" "$(printf '%s' "$PLAN" | jq -c ".precio = $((VISTO - 2000)) | .primerVencimiento = \"2026-03-09\"")" -H "$ADMIN"
error 400 datos_invalidos "first instalment today"
json POST "/api/creditos/$C/reestructurar" "$(printf '%s' "$PLAN" | jq -c ".precio = $((VISTO - 2000))")" -H "$ADMIN"
igual "restructured with the same key" 201 "$ESTADO"
N=$(campo .id)
igual "new credit" "$((VISTO - 2000)) 4 C-0001 e1 2026-03-09" "$(jq -r '"\(.total) \(.cuotas|length) \(.origen.codigo) \(.equipos[0].id) \(.fechaVenta)"' "$TMP/cuerpo")"
NUEVO="$N $(campo .codigo) $(campo .estadoCobro)"
pedir GET /api/devices -H "$ADMIN"
igual "the device list shows the phone on the new credit" "$NUEVO" \
  "$(jq -r '.[] | select(.id == "e1") | "\(.credito.id) \(.credito.codigo) \(.credito.estadoCobro)"' "$TMP/cuerpo")"
pedir GET "/api/creditos/$C" -H "$ADMIN"
igual "old credit closed" "REESTRUCTURADO REESTRUCTURADO 0 $N []" "$(jq -c -r '"\(.estado) \(.estadoCobro) \(.saldo) \(.reestructuradoEn.id) \(.equipos)"' "$TMP/cuerpo")"
pagar "$C" 100
error 409 credito_cerrado "a payment to a closed credit"

# Annulment: not while a payment stands.
A=$(nuevo_credito '.clienteId = "k2" | .fechaVenta = "2026-03-09" | .primerVencimiento = "2026-03-16" | .deviceIds = ["e2"]')
json POST "/api/creditos/$A/bloquear" '{}' -H "$ADMIN"
error 409 sin_atraso "a credit up to date"
pagar "$A" 500
PA=$(campo .pago.id)
json POST "/api/creditos/$A/anular" '{"motivo":"Devolvió el equipo"}' -H "$ADMIN"
error 409 tiene_pagos "annulment with a payment"
json POST "/api/pagos/$PA/anular" '{"motivo":"Se devuelve la plata"}' -H "$ADMIN"
json POST "/api/creditos/$A/anular" '{"motivo":"Devolvió el equipo"}' -H "$ADMIN"
igual "annulled" "200 ANULADO ANULADO 0 Devolvió el equipo" "$ESTADO $(jq -r '"\(.estado) \(.estadoCobro) \(.saldo) \(.anulado.motivo)"' "$TMP/cuerpo")"
pedir GET /api/devices -H "$ADMIN"
igual "the device list shows the phone's credit annulled" "$A ANULADO 0" \
  "$(jq -r '.[] | select(.id == "e2") | "\(.credito.id) \(.credito.estadoCobro) \(.credito.vencido)"' "$TMP/cuerpo")"
json POST "/api/creditos/$A/anular" '{"motivo":"Devolvió el equipo"}' -H "$ADMIN"
error 409 credito_cerrado "annulled twice"
json POST "/api/creditos/$A/gestiones" '{"tipo":"LLAMADA","resultado":"OTRO"}' -H "$COBRADOR"
error 409 credito_cerrado "a collection action on an annulled credit"

terminar_pruebas
