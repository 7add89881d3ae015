#!/bin/sh
# Money on a credit through the real binary, on the server's settable
# clock: late fees and the grace boundary, payments with their maximum,
# back-dating, receipts, idempotency (replay, another body, a refusal's key,
# a write cut after commit), unlock codes, annulment, adjustments and the
# settlement; a paid or settled credit never paid again, whoever pays first,
# whatever the dates, however many pay at once.
. "$(dirname "$0")/apoyo.sh"
. "$(dirname "$0")/apoyo_creditos.sh"
poner_politica
poner_hora 2026-03-01 10
C=$(nuevo_credito '.deviceIds = ["e1"]')

# Before the review's hour: late within grace, then in mora with its fee.
while IFS='|' read -r dia esperado; do
  poner_hora "$dia" 7
  pedir GET "/api/creditos/$C" -H "$COBRADOR"
  igual "on $dia" "$esperado" "$(jq -r '"\(.estadoCobro) \(.diasAtraso) \(.vencido) \(.cuotas[0].recargo) \(.equipos[0].estado)"' "$TMP/cuerpo")"
done <<'TABLA'
2026-03-02|POR_VENCER 0 0 0 activo
2026-03-04|ATRASADO 2 10000 0 activo
2026-03-05|EN_MORA 3 10500 500 activo
TABLA
# The daily review, from the policy's hour: in mora for 3 days, locked.
poner_hora 2026-03-05 9
pedir GET "/api/creditos?estado=EN_MORA" -H "$COBRADOR"
igual "locked by the review" "restringido true true" "$(jq -r '.items[0] | "\(.equipos[0].estado) \(.equipos[0].bloqueadoPorMora) \(.bloqueadoPorMora)"' "$TMP/cuerpo")"

# The maximum, back-dating and the fields.
pagar "$C" 30000
error 409 excede_saldo "more than owed"
igual "maximum" 20500 "$(campo .maximo)"
pagar "$C" 20500 '.fecha = "2026-03-04" | .nota = "Pagó el miércoles, se anota tarde"'
error 409 excede_saldo "paid before the fee day: the fee is not owed"
igual "maximum back then" 20000 "$(campo .maximo)"
while IFS='|' read -r filtro quien estado codigo campo_malo; do
  pagar "$C" 1000 "$filtro" "$(eval echo \"\$$quien\")"
  error "$estado" "$codigo" "payment with $filtro as $quien"
  igual "field of $filtro" "$campo_malo" "$(campo '.campo // ""')"
done <<'TABLA'
.fecha = "2026-03-03"|COBRADOR|403|permiso|fecha
.fecha = "2026-03-03"|DUENA|400|datos_invalidos|nota
.fecha = "2026-03-06"|DUENA|400|datos_invalidos|fecha
.fecha = "2026-02-28"|DUENA|400|datos_invalidos|fecha
.metodo = "CHEQUE"|DUENA|400|datos_invalidos|metodo
.monto = 0|DUENA|400|datos_invalidos|monto
.monto = 12.5|DUENA|400|datos_invalidos|monto
.referencia = ("x" * 81)|DUENA|400|datos_invalidos|referencia
.fecha = "9999-12-31"|DUENA|400|datos_invalidos|fecha
TABLA
# A date of a year long gone reads as a date, and is out of range.
pagar "$C" 1000 '.fecha = "1000-12-01" | .nota = "Se anota tarde"'
igual "a payment in the year 1000" "400 fecha El pago no puede ser de antes de la venta." \
  "$ESTADO $(campo .campo) $(campo .mensaje)"

# A refused payment's key works once the amount is fixed; the payment takes
# the crédito out of mora and answers the phone's unlock code.
KEY=$(clave)
json POST "/api/creditos/$C/pagos" "{\"monto\":30000,\"metodo\":\"EFECTIVO\",\"idempotencia\":\"$KEY\"}" -H "$COBRADOR"
error 409 excede_saldo "too much"
PAGO="{\"monto\":10500,\"metodo\":\"EFECTIVO\",\"fecha\":\"2026-03-05\",\"idempotencia\":\"$KEY\"}"
json POST "/api/creditos/$C/pagos" "$PAGO" -H "$COBRADOR"
igual "payment" 201 "$ESTADO"
P1=$(campo .pago.id)
igual "receipt" "R-000001 10500 2026-03-05 Kevin Mejía" "$(jq -r '.pago | "\(.recibo) \(.monto) \(.fecha) \(.registradoPor.nombre)"' "$TMP/cuerpo")"
igual "out of mora" "AL_DIA 10000 0 activo false" "$(jq -r '.credito | "\(.estadoCobro) \(.saldo) \(.vencido) \(.equipos[0].estado) \(.bloqueadoPorMora)"' "$TMP/cuerpo")"
CODIGO=$(campo .acciones.desbloqueo.codigo)
case "$CODIGO" in [0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]) ;; *) echo "FAIL: unlock code [$CODIGO]"; FALLAS=$((FALLAS + 1)) ;; esac
igual "one code per phone" "e1 R58M $CODIGO" "$(jq -r '.acciones.desbloqueo.codigos[0] | "\(.deviceId) \(.equipo) \(.codigo)"' "$TMP/cuerpo")"
igual "unlock order" 1 "$(jq '.acciones.desbloqueo.commandIds | length' "$TMP/cuerpo")"
json POST "/api/creditos/$C/pagos" "$PAGO" -H "$COBRADOR"
igual "the same key replays" "201 $P1 $CODIGO" "$ESTADO $(campo .pago.id) $(campo .acciones.desbloqueo.codigo)"
json POST "/api/creditos/$C/pagos" "$(printf '%s' "$PAGO" | jq -c '.monto = 9000')" -H "$COBRADOR"
error 409 idempotencia_usada "the key with another amount"
pedir GET "/api/creditos/$C" -H "$COBRADOR"
igual "one payment in the ledger" 1 "$(jq '.pagos | length' "$TMP/cuerpo")"

# The receipt's picture of the credit around the payment.
pedir GET "/api/pagos/$P1/recibo" -H "$COBRADOR"
igual "applied" '[{"capital":10000,"cuota":1,"recargo":500}]' "$(jq -c .foto.aplicado "$TMP/cuerpo")"
igual "picture" "20500 10000 1 2026-03-09 10000" "$(jq -r '.foto | "\(.saldoAntes) \(.saldoDespues) \(.cuotasPagadas) \(.proximoVence) \(.proximoMonto)"' "$TMP/cuerpo")"
igual "receipt data" "José Peña C-0001 2 Comprobante de pago. No es factura." "$(jq -r '"\(.cliente.nombre) \(.credito.codigo) \(.credito.numeroCuotas) \(.leyenda)"' "$TMP/cuerpo")"

# A payment whose answer is cut after the commit, sent again with its key:
# one payment.
curl -s -X POST "$URL/__prueba/fallas" -d "{\"metodo\":\"POST\",\"ruta\":\"/api/creditos/$C/pagos\",\"cortarTrasBytes\":10}" >/dev/null
KEY=$(clave)
json POST "/api/creditos/$C/pagos" "{\"monto\":4000,\"metodo\":\"TRANSFERENCIA\",\"referencia\":\"T-1\",\"idempotencia\":\"$KEY\"}" -H "$DUENA"
if [ "$SALIDA_CURL" -eq 0 ] && [ "$ESTADO" = 201 ]; then echo "FAIL: the answer was not cut"; FALLAS=$((FALLAS + 1)); fi
json POST "/api/creditos/$C/pagos" "{\"monto\":4000,\"metodo\":\"TRANSFERENCIA\",\"referencia\":\"T-1\",\"idempotencia\":\"$KEY\"}" -H "$DUENA"
igual "retried after the cut" 201 "$ESTADO"
P2=$(campo .pago.id)
pedir GET "/api/creditos/$C" -H "$COBRADOR"
igual "two payments, not three" "2 6000" "$(jq '.pagos | length' "$TMP/cuerpo") $(campo .saldo)"

# Only your own cash for a role that sees only its own.
pedir GET /api/creditos -H "$COBRADOR"
igual "the collector's own cash" "10500 10500" "$(campo .totales.cobradoHoy) $(campo .totales.cobradoMes)"
pedir GET /api/creditos -H "$DUENA"
igual "the owner's cash" "14500 14500" "$(campo .totales.cobradoHoy) $(campo .totales.cobradoMes)"

# Annulling the payment that lifted the mora re-opens its instalment and
# locks the phone again.
json POST "/api/pagos/$P1/anular" '{"motivo":"La plata era de otro crédito"}' -H "$ADMIN"
igual "annulled" 200 "$ESTADO"
# The later payment now goes to the first instalment, its fee first.
igual "re-opened" "EN_MORA VENCIDA 6500 true" "$(jq -r '.credito | "\(.estadoCobro) \(.cuotas[0].estado) \(.cuotas[0].saldo) \(.bloqueadoPorMora)"' "$TMP/cuerpo")"
igual "locked again" 1 "$(jq '.acciones.bloqueo.commandIds | length' "$TMP/cuerpo")"
igual "marked" "La plata era de otro crédito" "$(jq -r ".credito.pagos[] | select(.id == \"$P1\") | .anulado.motivo" "$TMP/cuerpo")"
json POST "/api/pagos/$P1/anular" '{"motivo":"otra vez"}' -H "$ADMIN"
error 409 pago_anulado "annulled twice"
json POST "/api/pagos/$P2/anular" '{"motivo":"no"}' -H "$ADMIN"
error 400 datos_invalidos "a motive of two letters"

# Settlement: quoted and settled at the server's date, whatever date the
# client names; an amount other than the quote is refused.
S=$(nuevo_credito '.clienteId = "k2" | .fechaVenta = "2026-03-05" | .precio = 30000 | .numeroCuotas = 3 | .frecuencia = "MENSUAL" | .primerVencimiento = "2026-04-01" | .cargoFinanciamiento = 3000 | .deviceIds = ["e2"]')
pedir GET "/api/creditos/$S/liquidacion?fecha=2020-01-01" -H "$ADMIN"
igual "quote" "2026-03-05 33000 3000 30000" "$(jq -r '"\(.fecha) \(.saldo) \(.cargoNoDevengado) \(.montoParaLiquidar)"' "$TMP/cuerpo")"
KEY=$(clave)
json POST "/api/creditos/$S/liquidar" "{\"monto\":29000,\"metodo\":\"EFECTIVO\",\"fecha\":\"2020-01-01\",\"idempotencia\":\"$KEY\"}" -H "$ADMIN"
error 409 liquidacion_distinta "an amount other than the quote"
igual "the quote in the refusal" 30000 "$(campo .montoParaLiquidar)"
json POST "/api/creditos/$S/liquidar" "{\"monto\":30000,\"metodo\":\"EFECTIVO\",\"idempotencia\":\"$KEY\"}" -H "$ADMIN"
igual "settled" "200 30000 PAGADO 0 true" "$ESTADO $(campo .pago.monto) $(campo .credito.estadoCobro) $(campo .credito.saldo) $(campo .acciones.sugerirLiberar)"
igual "the waived charge" '[{"tipo":"DESCUENTO","monto":3000}]' "$(jq -c '[.credito.ajustes[] | {tipo, monto}]' "$TMP/cuerpo")"
PS=$(campo .pago.id)
json POST "/api/creditos/$S/liquidar" "{\"monto\":0,\"metodo\":\"EFECTIVO\",\"idempotencia\":\"$(clave)\"}" -H "$ADMIN"
error 409 nada_que_liquidar "nothing left"
pagar "$S" 100
error 409 sin_saldo "a paid credit takes no payment"
json POST "/api/pagos/$PS/anular" '{"motivo":"El cliente se arrepintió"}' -H "$ADMIN"
igual "a settlement annulled with its discount" "ACTIVO 33000 true" "$(jq -r '.credito | "\(.estado) \(.saldo) \(.ajustes[0].anulado)"' "$TMP/cuerpo")"

# Adjustments: forgiveness up to the pending fees, a discount up to the
# balance without fees. The second instalment's fee falls due on the 12th.
poner_hora 2026-03-12 7
while IFS='|' read -r tipo monto maximo; do
  json POST "/api/creditos/$C/ajustes" "{\"tipo\":\"$tipo\",\"monto\":$monto,\"motivo\":\"Acordado con el cliente\",\"idempotencia\":\"$(clave)\"}" -H "$ADMIN"
  error 409 excede_saldo "$tipo of $monto"
  igual "maximum of $tipo" "$maximo" "$(campo .maximo)"
done <<'TABLA'
CONDONACION|501|500
DESCUENTO|16501|16500
TABLA
json POST "/api/creditos/$C/ajustes" "{\"tipo\":\"CONDONACION\",\"monto\":500,\"motivo\":\"Feriado\",\"idempotencia\":\"$(clave)\"}" -H "$ADMIN"
igual "fees forgiven" "16500 500 0" "$(jq -r '.credito | "\(.saldo) \(.totales.condonado) \(.totales.recargosPendientes)"' "$TMP/cuerpo")"
json POST "/api/creditos/$C/ajustes" "{\"tipo\":\"DESCUENTO\",\"monto\":1000,\"motivo\":\"Pronto pago\",\"idempotencia\":\"$(clave)\"}" -H "$ADMIN"
igual "discount, oldest first" "15500 1000 1000" "$(jq -r '.credito | "\(.saldo) \(.totales.descontado) \(.cuotas[0].descontado)"' "$TMP/cuerpo")"
json POST "/api/creditos/$C/ajustes" "{\"tipo\":\"DESCUENTO\",\"monto\":1000,\"motivo\":\"Pronto pago\",\"idempotencia\":\"$(clave)\"}" -H "$COBRADOR"
error 403 permiso "a collector does not adjust"

# A credit entered with its past: what was paid up to the cut-off is
# already counted.
M=$(nuevo_credito '.clienteId = "k2" | .migracion = {fechaCorte: "2026-03-04", pagadoAntes: 10000}')
pagar "$M" 1000 '.fecha = "2026-03-03" | .nota = "Se anota tarde"'
error 400 datos_invalidos "a payment before the cut-off of a credit entered with its past"
pagar "$M" 1000 '.fecha = "2026-03-04" | .nota = "Se anota tarde"'
igual "a payment on the cut-off day" 201 "$ESTADO"

# A paid credit never takes its balance twice, whoever pays first and
# whatever date each payment carries: on 6 March the first instalment's fee
# is due (20500 owed, 20000 paid before the 5th); the payment that pays it
# all, then others dated before, on or after it, by someone else.
poner_hora 2026-03-06 10
# fechado ID MONTO FECHA WHO: a payment of that date, with a note.
fechado() {
  json POST "/api/creditos/$1/pagos" \
    "$(printf '{"monto":%s,"metodo":"EFECTIVO","fecha":"%s","nota":"Se anota tarde","idempotencia":"%s"}' "$2" "$3" "$(clave)")" \
    -H "$(eval echo \"\$$4\")"
}
while IFS='|' read -r quien1 fecha1 monto1 despues; do
  T=$(nuevo_credito '.clienteId = "k3"')
  fechado "$T" "$monto1" "$fecha1" "$quien1"
  igual "$quien1 pays it all on $fecha1" 201 "$ESTADO"
  for intento in $despues; do
    fechado "$T" 1000 "${intento#*:}" "${intento%:*}"
    error 409 sin_saldo "paid by $quien1 on $fecha1, then ${intento%:*} on ${intento#*:}"
  done
  pedir GET "/api/creditos/$T" -H "$DUENA"
  igual "paid by $quien1 on $fecha1, once" "PAGADO 0 0 $monto1 1" \
    "$(jq -r '"\(.estadoCobro) \(.saldo) \(.saldoAFavor) \(.totales.pagado) \([.pagos[] | select(.anulado == null)] | length)"' "$TMP/cuerpo")"
done <<'TABLA'
DUENA|2026-03-06|20500|COBRADOR:2026-03-05 ADMIN:2026-03-04
COBRADOR|2026-03-05|20500|DUENA:2026-03-06 ADMIN:2026-03-05
ADMIN|2026-03-04|20000|COBRADOR:2026-03-06 DUENA:2026-03-03
TABLA
# Part paid today: one dated before the fee's day may take what clears the
# first instalment, not the whole balance of back then.
T=$(nuevo_credito '.clienteId = "k3"')
pagar "$T" 10000
fechado "$T" 20000 2026-03-04 ADMIN
error 409 excede_saldo "a back-dated payment beyond what is owed now"
igual "what it may take" 10000 "$(campo .maximo)"
fechado "$T" 10000 2026-03-04 ADMIN
igual "the rest, dated back: paid, the fee gone, nothing over" "201 PAGADO 0 0" \
  "$ESTADO $(jq -r '.credito | "\(.estadoCobro) \(.saldoAFavor) \(.totales.recargos)"' "$TMP/cuerpo")"
# Nearly all of the first instalment paid on the 3rd and the rest with the
# fee today: one cent dated before the fee's day would clear the instalment
# and waive the fee that today's payment already covered. Nothing fits on
# that date, and the refusal says so; dated today it is taken.
T=$(nuevo_credito '.clienteId = "k3"')
fechado "$T" 9999 2026-03-03 ADMIN
pagar "$T" 10001
igual "what is still owed" "201 500" "$ESTADO $(campo .credito.saldo)"
fechado "$T" 1 2026-03-04 ADMIN
error 409 excede_saldo "a back-dated payment with nowhere to fit"
igual "nowhere to fit: the maximum and why" \
  "0 En esa fecha no cabe ningún pago: lo que debía entonces ya lo cubren pagos posteriores. Con la fecha de hoy sí se puede anotar." \
  "$(campo .maximo) $(campo .mensaje)"
fechado "$T" 500 2026-03-06 ADMIN
igual "the same money dated today" "201 PAGADO" "$ESTADO $(campo .credito.estadoCobro)"
# A settled credit takes no payment dated before its settlement.
T=$(nuevo_credito '.clienteId = "k3" | .numeroCuotas = 3 | .frecuencia = "MENSUAL" | .primerVencimiento = "2026-04-01" | .cargoFinanciamiento = 3000')
json POST "/api/creditos/$T/liquidar" "{\"monto\":20000,\"metodo\":\"EFECTIVO\",\"idempotencia\":\"$(clave)\"}" -H "$ADMIN"
igual "settled" "200 PAGADO" "$ESTADO $(campo .credito.estadoCobro)"
fechado "$T" 1000 2026-03-05 COBRADOR
error 409 sin_saldo "a payment dated before the settlement"
# Eight payments of the whole balance at once, by two people, dated today
# and yesterday: one is taken.
T=$(nuevo_credito '.clienteId = "k3"')
CURLS=""
for i in 1 2 3 4 5 6 7 8; do
  if [ $((i % 2)) -eq 0 ]; then quien=$DUENA; fecha=2026-03-06; else quien=$COBRADOR; fecha=2026-03-05; fi
  curl -s -o /dev/null -w '%{http_code}\n' -X POST "$URL/api/creditos/$T/pagos" -H "$quien" -H 'Content-Type: application/json' \
    --data-binary "{\"monto\":20500,\"metodo\":\"EFECTIVO\",\"fecha\":\"$fecha\",\"idempotencia\":\"carrera-$$-$i\"}" >>"$TMP/carrera" &
  CURLS="$CURLS $!"
done
# shellcheck disable=SC2086
wait $CURLS
igual "racing payments: one taken" "1 7" "$(grep -c '^201$' "$TMP/carrera") $(grep -c '^409$' "$TMP/carrera")"
pedir GET "/api/creditos/$T" -H "$DUENA"
igual "racing payments: paid once" "PAGADO 0 20500" "$(jq -r '"\(.estadoCobro) \(.saldoAFavor) \(.totales.pagado)"' "$TMP/cuerpo")"

terminar_pruebas
