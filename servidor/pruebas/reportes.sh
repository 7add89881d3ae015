#!/bin/sh
# Reports: on the demo portfolio the summary, cash and exports agree with
# the credit list; on a small history built day by day through the API, the
# agenda, summary and cash of a fixed day match figures worked out by hand;
# the exports read back with Python's csv module, names and periods
# checked, and only for reportes.ver.
. "$(dirname "$0")/apoyo.sh"

# csv_a_json: the CSV body as a JSON list of rows (lists of cells), read by
# Python's csv module after the byte-order mark.
csv_a_json() {
  python3 -c 'import csv, json, sys; print(json.dumps(list(csv.reader(open(sys.argv[1], encoding="utf-8-sig", newline="")))))' "$TMP/cuerpo"
}

# ---- The demo portfolio: the reports tell the same story as the list ----
arrancar
DUENA="Authorization: Bearer $(entrar duena@demo.example)"
COBRADOR="Authorization: Bearer $(entrar cobrador@demo.example)"
paginas /api/creditos "$DUENA" "$TMP/todos"
cp "$TMP/primera" "$TMP/lista"
pedir GET /api/reportes/resumen -H "$DUENA"
cp "$TMP/cuerpo" "$TMP/resumen"
igual "demo: owed" "$(jq .totales.porCobrar "$TMP/lista")" "$(jq .cartera.porCobrar "$TMP/resumen")"
igual "demo: overdue" "$(jq .totales.vencido "$TMP/lista")" "$(jq .cartera.vencido "$TMP/resumen")"
igual "demo: the buckets add up to what is overdue" "$(jq .cartera.vencido "$TMP/resumen")" "$(jq '[.antiguedad[].monto] | add' "$TMP/resumen")"
igual "demo: one bucket per credit with something overdue" "$(jq -s '[.[] | select(.vencido > 0)] | length' "$TMP/todos")" \
  "$(jq '[.antiguedad[].creditos] | add' "$TMP/resumen")"
igual "demo: open credits" "$(jq -s '[.[] | select(.saldo > 0)] | length' "$TMP/todos")" "$(jq .cartera.creditosActivos "$TMP/resumen")"
igual "demo: clients in mora" "$(jq -s '[.[] | select(.estadoCobro == "EN_MORA") | .cliente.id] | unique | length' "$TMP/todos")" \
  "$(jq .cartera.clientesEnMora "$TMP/resumen")"
igual "demo: collected today and this month" "$(jq -c '[.totales.cobradoHoy, .totales.cobradoMes]' "$TMP/lista")" \
  "$(jq -c '[.cobrado.hoy, .cobrado.mes]' "$TMP/resumen")"
igual "demo: a portfolio with something overdue" true "$(jq '.cartera.vencido > 0 and .proyeccion.proximos30 >= .proyeccion.proximos7' "$TMP/resumen")"
HOY=$(jq -r .hoy "$TMP/resumen")
MES=$(printf '%s' "$HOY" | cut -c1-7)-01
pedir GET "/api/reportes/caja?desde=$MES&hasta=$HOY" -H "$DUENA"
cp "$TMP/cuerpo" "$TMP/caja"
igual "demo: collected this month is the month's cash, down payments included" "$(jq .cobrado.mes "$TMP/resumen")" \
  "$(jq .total "$TMP/caja")"
igual "demo: by method and by person add up" "$(campo .total) $(campo .total)" \
  "$(jq -r '"\([.porMetodo[].monto] | add // 0) \([.porUsuario[].monto] | add // 0)"' "$TMP/cuerpo")"
pedir GET "/api/reportes/exportar?tipo=creditos" -H "$DUENA"
csv_a_json >"$TMP/filas"
igual "demo: every credit exported" "$(jq .totales.cantidad "$TMP/lista")" "$(jq 'length - 1' "$TMP/filas")"
igual "demo: the balances add up" "$(jq .cartera.porCobrar "$TMP/resumen")" \
  "$(jq '[.[1:][] | .[7] | tonumber * 100 | round] | add' "$TMP/filas")"
pedir GET "/api/reportes/exportar?tipo=pagos&desde=$MES&hasta=$HOY" -H "$DUENA"
csv_a_json >"$TMP/filas"
igual "demo: the month's payments" "$(jq '.total - .primas.monto' "$TMP/caja")" \
  "$(jq '[.[1:][] | select(.[8] == "no") | .[7] | tonumber * 100 | round] | add // 0' "$TMP/filas")"
pedir GET /api/reportes/agenda -H "$COBRADOR"
igual "demo: the collector's agenda" "200 $HOY true" "$ESTADO $(campo .fecha) $(jq '.atrasados | length > 0' "$TMP/cuerpo")"
# Paid credits to release are those whose phone the device list still
# shows held: not released, no release on its way.
POR_LIBERAR=$(jq -c '[.porLiberar[].id] | sort' "$TMP/cuerpo")
pedir GET /api/devices -H "$DUENA"
igual "demo: the agenda's phones to release are the device list's" \
  "$(jq -c '[.[] | select(.credito.estadoCobro == "PAGADO" and .releasedAt == null and .releasePending == false) | .credito.id] | unique' "$TMP/cuerpo")" \
  "$POR_LIBERAR"
igual "demo: something to release" true "$(printf '%s' "$POR_LIBERAR" | jq 'length > 0')"

# Names, periods and permissions of the exports, on a fixed day.
curl -s -X PUT "$URL/__prueba/fecha" -d '{"fecha":"2026-06-15"}' >/dev/null
while IFS='|' read -r consulta nombre primera; do
  pedir GET "/api/reportes/exportar?$consulta" -H "$DUENA"
  igual "$consulta: status" 200 "$ESTADO"
  igual "$consulta: type" "text/csv; charset=utf-8" "$(cabecera Content-Type)"
  igual "$consulta: name" "attachment; filename=\"$nombre\"" "$(cabecera Content-Disposition)"
  igual "$consulta: header line" "$primera" "$(csv_a_json | jq -r '.[0] | join(",")')"
done <<'TABLA'
tipo=creditos|morvasta-creditos.csv|codigo,cliente,documento,telefono,articulo,fecha_venta,total,saldo,vencido,dias_atraso,estado,proxima_cuota,monto_proxima_cuota
tipo=pagos&desde=2026-05-01&hasta=2026-05-31|morvasta-pagos-2026-05-01-a-2026-05-31.csv|recibo,fecha,cliente,credito,metodo,referencia,cobro,monto,anulado,motivo_anulacion
tipo=pagos&desde=2026-05-01&hasta=2026-05-01|morvasta-pagos-2026-05-01.csv|recibo,fecha,cliente,credito,metodo,referencia,cobro,monto,anulado,motivo_anulacion
tipo=pagos&desde=2025-01-01&hasta=2026-06-15|morvasta-pagos-2025-01-01-a-2026-06-15.csv|recibo,fecha,cliente,credito,metodo,referencia,cobro,monto,anulado,motivo_anulacion
TABLA

while IFS='|' read -r consulta codigo; do
  pedir GET "/api/reportes/exportar?$consulta" -H "$DUENA"
  error 400 "$codigo" "export with [$consulta]"
done <<'TABLA'
tipo=pagos&desde=2026-05-31&hasta=2026-05-01|periodo_invalido
tipo=pagos&desde=2026-05-01|periodo_invalido
tipo=pagos&desde=2026-02-30&hasta=2026-03-01|periodo_invalido
tipo=pagos&desde=2026-06-16&hasta=2026-06-20|periodo_invalido
tipo=clientes|datos_invalidos
|datos_invalidos
TABLA

pedir GET "/api/reportes/exportar?tipo=creditos" -H "$COBRADOR"
error 403 permiso "a collector exports"
pedir GET "/api/reportes/resumen" -H "$COBRADOR"
error 403 permiso "a collector's summary"
pedir GET "/api/reportes/exportar?tipo=creditos"
error 401 sesion "no session"

# ---- A small history, day by day, and the figures of 20 March 2026 ----
. "$(dirname "$0")/apoyo_creditos.sh"
# vender WHO BODY: a sale with a fresh key; prints its id.
vender() {
  json POST /api/creditos "$(printf '%s' "$2" | jq -c ".idempotencia = \"$(clave)\"")" -H "$1"
  if [ "$ESTADO" != 201 ]; then echo "FAIL: sale $2: $ESTADO $(cat "$TMP/cuerpo")"; FALLAS=$((FALLAS + 1)); fi
  campo .id
}
SIN_RECARGO='"diasGracia":2,"mora":{"tipo":"NINGUNO","valor":0}'
# ir_a DAY: 10:00 of that day. Every session is used on each day visited, so
# none lies idle for the 30 days that end it.
ir_a() {
  poner_hora "$1" 10
  for s in "$DUENA" "$ADMIN" "$VENDEDOR" "$COBRADOR" "$OTRO"; do curl -s -o /dev/null "$URL/api/auth/yo" -H "$s"; done
}
ir_a 2026-01-10
B=$(vender "$DUENA" "{\"clienteId\":\"k2\",\"articulo\":\"Moto G24\",\"fechaVenta\":\"2026-01-10\",\"precio\":30000,\"numeroCuotas\":3,\"frecuencia\":\"MENSUAL\",\"primerVencimiento\":\"2026-01-20\",$SIN_RECARGO}")
ir_a 2026-02-01
G=$(vender "$DUENA" "{\"clienteId\":\"k3\",\"articulo\":\"Tecno Spark\",\"fechaVenta\":\"2026-02-01\",\"precio\":10000,\"numeroCuotas\":1,\"frecuencia\":\"SEMANAL\",\"primerVencimiento\":\"2026-02-15\",\"deviceIds\":[\"e1\"],$SIN_RECARGO}")
ir_a 2026-02-15
pagar "$G" 10000 . "$COBRADOR"
igual "payment G 10000" 201 "$ESTADO"
ir_a 2026-03-01
D=$(nuevo_credito)  # k1: two weekly 100.00 due 2 and 9 March, a 5.00 late fee after two days of grace
ir_a 2026-03-02
E=$(vender "$DUENA" "{\"clienteId\":\"k2\",\"articulo\":\"Audífonos\",\"fechaVenta\":\"2026-03-02\",\"precio\":10000,\"numeroCuotas\":1,\"frecuencia\":\"SEMANAL\",\"primerVencimiento\":\"2026-03-16\",$SIN_RECARGO}")
ir_a 2026-03-05
F=$(vender "$DUENA" "{\"clienteId\":\"k3\",\"articulo\":\"Cargador\",\"fechaVenta\":\"2026-03-05\",\"precio\":10000,\"numeroCuotas\":1,\"frecuencia\":\"SEMANAL\",\"primerVencimiento\":\"2026-03-19\",$SIN_RECARGO}")
ir_a 2026-03-10
C=$(vender "$VENDEDOR" "{\"clienteId\":\"k3\",\"articulo\":\"Samsung A15\",\"fechaVenta\":\"2026-03-10\",\"precio\":40000,\"prima\":10000,\"primaMetodo\":\"EFECTIVO\",\"numeroCuotas\":3,\"frecuencia\":\"SEMANAL\",\"primerVencimiento\":\"2026-03-17\",$SIN_RECARGO}")
# The day of a sale with a down payment: every figure of what was collected
# counts the same money as the cash, for the business and for the seller.
while IFS='|' read -r quien esperado; do
  sesion=$(eval echo \"\$$quien\")
  pedir GET /api/creditos -H "$sesion"
  lista=$(campo .totales.cobradoHoy)
  pedir GET "/api/reportes/caja?desde=2026-03-10&hasta=2026-03-10" -H "$sesion"
  igual "collected on the day of a sale, $quien" "$esperado $esperado" "$lista $(campo .total)"
done <<'TABLA'
DUENA|10000
VENDEDOR|10000
COBRADOR|0
TABLA
pedir GET /api/reportes/resumen -H "$DUENA"
igual "summary on the day of a sale" 10000 "$(campo .cobrado.hoy)"
ir_a 2026-03-11
pagar "$D" 20000  # the first fee and instalment, 95.00 of the second
igual "payment D 20000" 201 "$ESTADO"
ir_a 2026-03-13
json POST "/api/creditos/$D/ajustes" "{\"tipo\":\"DESCUENTO\",\"monto\":500,\"motivo\":\"Redondeo acordado\",\"idempotencia\":\"$(clave)\"}" -H "$DUENA"
igual "discount: only the second fee is left" "200 500 500" "$ESTADO $(campo .credito.saldo) $(campo .credito.totales.recargosPendientes)"
ir_a 2026-03-16
pagar "$E" 5000 '.metodo = "TARJETA"' "$ADMIN"
igual "payment E 5000" 201 "$ESTADO"
PAGO_E=$(campo .pago.id)
ir_a 2026-03-17
pagar "$C" 10000 '.metodo = "TRANSFERENCIA"' "$COBRADOR"
igual "payment C 10000" 201 "$ESTADO"
ir_a 2026-03-18
json POST "/api/pagos/$PAGO_E/anular" '{"motivo":"La tarjeta fue rechazada"}' -H "$DUENA"
igual "annulled" 200 "$ESTADO"
json POST "/api/creditos/$E/gestiones" '{"tipo":"LLAMADA","resultado":"PROMESA","promesaFecha":"2026-03-20","promesaMonto":10000}' -H "$DUENA"
igual "promise" 201 "$ESTADO"
I=$(vender "$DUENA" '{"clienteId":"k1","articulo":"Tablet","fechaVenta":"2026-03-15","precio":15000,"prima":5000,"numeroCuotas":1,"frecuencia":"MENSUAL","primerVencimiento":"2026-04-15","migracion":{"fechaCorte":"2026-03-18","pagadoAntes":0}}')
ir_a 2026-03-19
pagar "$B" 5000 '.metodo = "DEPOSITO"' "$ADMIN"
igual "payment B 5000" 201 "$ESTADO"
ir_a 2026-03-20
pagar "$C" 5000 . "$VENDEDOR"
igual "payment C 5000" 201 "$ESTADO"

# On 20 March (a Friday; the week began on the 16th):
#   B k2 300.00 in three months, 50.00 paid: 250.00 owed, 150.00 overdue
#     since 20 January (59 days, 31-60), one instalment due today.
#   C k3 three weekly 100.00, 150.00 paid: 150.00 owed, next on the 24th.
#   D k1 only its second late fee: 5.00 overdue (bucket "0"), in mora.
#   E k2 100.00 due on the 16th, its payment annulled (4 days, 1-7), in mora.
#   F k3 100.00 due yesterday, within grace (1-7).
#   G paid, its phone still held.  I k1 due 15 April, entered with its past.
# In mora: B, D, E (clients k2 and k1), 355.00 of 705.00 owed: 50.4 %.
pedir GET /api/reportes/resumen -H "$ADMIN"
igual "summary: portfolio" '{"clientesEnMora":2,"creditosActivos":6,"enMoraPct":50.4,"porCobrar":70500,"vencido":35500}' "$(jq -c .cartera "$TMP/cuerpo")"
igual "summary: ageing" '[["0",1,500],["1-7",2,20000],["8-30",0,0],["31-60",1,15000],["61-90",0,0],["91+",0,0]]' \
  "$(jq -c '[.antiguedad[] | [.tramo, .creditos, .monto]]' "$TMP/cuerpo")"
# Next 7 days: B's 100.00 today and the 50.00 C still owes of the 24th; next
# 30 days add C's 31 March and I's 15 April.
igual "summary: projection" '{"proximos30":35000,"proximos7":15000}' "$(jq -c .proyeccion "$TMP/cuerpo")"
# Today C's 50.00; this week 100.00 (17th) + 50.00 (19th) + 50.00; this
# month also D's 200.00 and C's down payment, 100.00; E's annulled payment
# never counts, nor I's down payment (entered with its past).
igual "summary: collected" '{"hoy":5000,"mes":50000,"semana":20000}' "$(jq -c .cobrado "$TMP/cuerpo")"
igual "summary: day" 2026-03-20 "$(campo .hoy)"

codigo() { curl -s "$URL/api/creditos/$1" -H "$DUENA" | jq -r .codigo; }
pedir GET /api/reportes/agenda -H "$COBRADOR"
igual "agenda of the day" \
  "{\"atrasados\":[\"$(codigo $B)\",\"$(codigo $D)\",\"$(codigo $E)\",\"$(codigo $F)\"],\"fecha\":\"2026-03-20\",\"porLiberar\":[\"$(codigo $G)\"],\"promesasHoy\":[\"$(codigo $E)\"],\"vencenHoy\":[\"$(codigo $B)\"]}" \
  "$(jq -S -c '{fecha, promesasHoy: [.promesasHoy[].codigo], vencenHoy: [.vencenHoy[].codigo], atrasados: [.atrasados[].codigo], porLiberar: [.porLiberar[].codigo]}' "$TMP/cuerpo")"
pedir GET "/api/reportes/agenda?fecha=2026-03-19" -H "$COBRADOR"
igual "agenda of the day before" \
  "{\"atrasados\":[\"$(codigo $B)\",\"$(codigo $D)\",\"$(codigo $E)\"],\"promesasHoy\":[],\"vencenHoy\":[\"$(codigo $F)\"]}" \
  "$(jq -S -c '{promesasHoy: [.promesasHoy[].codigo], vencenHoy: [.vencenHoy[].codigo], atrasados: [.atrasados[].codigo]}' "$TMP/cuerpo")"
pedir GET "/api/reportes/agenda?fecha=20-03-2026" -H "$COBRADOR"
error 400 datos_invalidos "agenda of a day that does not read"

# The cash of 1 to 20 March: D's 200.00 (owner, cash), C's 100.00 (collector,
# transfer), B's 50.00 (administrator, deposit), C's 50.00 and its 100.00
# down payment (seller, cash); E's 50.00 by card was annulled; I's down
# payment came before this cash (entered with its past).
pedir GET "/api/reportes/caja?desde=2026-03-01&hasta=2026-03-20" -H "$DUENA"
igual "cash: total" 50000 "$(campo .total)"
igual "cash: by method" '[["EFECTIVO",3,35000],["TRANSFERENCIA",1,10000],["DEPOSITO",1,5000]]' \
  "$(jq -c '[.porMetodo[] | [.metodo, .cantidad, .monto]]' "$TMP/cuerpo")"
igual "cash: by person" '[["u-duena",1,20000],["u-vendedor",2,15000],["u-cobrador",1,10000],["u-admin",1,5000]]' \
  "$(jq -c '[.porUsuario[] | [.usuario.id, .cantidad, .monto]]' "$TMP/cuerpo")"
igual "cash: down payments and annulments" '{"cantidad":1,"monto":10000} {"cantidad":1,"monto":5000}' \
  "$(jq -c .primas "$TMP/cuerpo") $(jq -c .anulaciones "$TMP/cuerpo")"
igual "cash: the payments in order" '[["2026-03-11",20000,false],["2026-03-16",5000,true],["2026-03-17",10000,false],["2026-03-19",5000,false],["2026-03-20",5000,false]]' \
  "$(jq -c '[.pagos[] | [.fecha, .monto, .anulado]]' "$TMP/cuerpo")"
igual "cash: a payment's line" "R-000002 $(codigo $D) José Peña Marta Duarte EFECTIVO" \
  "$(jq -r '.pagos[0] | "\(.recibo) \(.creditoCodigo) \(.cliente.nombre) \(.registradoPor.nombre) \(.metodo)"' "$TMP/cuerpo")"
pedir GET "/api/reportes/caja?desde=2026-03-01&hasta=2026-03-20&usuarioId=u-admin" -H "$DUENA"
igual "cash of one person" '0 5000 2 {"cantidad":1,"monto":5000}' \
  "$(jq -c -r '"\(.primas.monto) \(.total) \(.pagos | length) \(.anulaciones | tojson)"' "$TMP/cuerpo")"
# A collector sees his own cash, whoever he asks for.
pedir GET "/api/reportes/caja?desde=2026-03-01&hasta=2026-03-20&usuarioId=u-duena" -H "$COBRADOR"
igual "a collector's own cash" '10000 [["u-cobrador",1,10000]]' \
  "$(jq -c -r '"\(.total) \([.porUsuario[] | [.usuario.id, .cantidad, .monto]] | tojson)"' "$TMP/cuerpo")"
pedir GET "/api/reportes/caja?desde=2026-02-01&hasta=2026-02-28" -H "$DUENA"
igual "cash of February" '10000 0' "$(jq -r '"\(.total) \(.primas.monto)"' "$TMP/cuerpo")"
while IFS='|' read -r consulta; do
  pedir GET "/api/reportes/caja?$consulta" -H "$DUENA"
  error 400 periodo_invalido "cash of [$consulta]"
done <<'TABLA'
desde=2026-03-20&hasta=2026-03-01
desde=2026-03-21&hasta=2026-03-22
desde=2025-03-19&hasta=2026-03-20
desde=2026-03-01
TABLA
pedir GET "/api/reportes/caja?desde=2025-03-20&hasta=2026-03-20" -H "$DUENA"
igual "a cash period of 365 days between its dates" 200 "$ESTADO"

# The exports of that history, read by Python's csv module.
pedir GET "/api/reportes/exportar?tipo=creditos" -H "$ADMIN"
csv_a_json >"$TMP/filas"
igual "export: B as it stands" '["Moto G24","300.00","250.00","150.00","59","En mora","2026-03-20","100.00"]' \
  "$(jq -c --arg c "$(codigo $B)" '.[] | select(.[0] == $c) | [.[4], .[6], .[7], .[8], .[9], .[10], .[11], .[12]]' "$TMP/filas")"
igual "export: every credit" 7 "$(jq 'length - 1' "$TMP/filas")"
pedir GET "/api/reportes/exportar?tipo=pagos&desde=2026-03-01&hasta=2026-03-20" -H "$ADMIN"
csv_a_json >"$TMP/filas"
igual "export: the annulled payment" '["Tarjeta","Óscar Ramos","50.00","sí","La tarjeta fue rechazada"]' \
  "$(jq -c '.[] | select(.[8] == "sí") | [.[4], .[6], .[7], .[8], .[9]]' "$TMP/filas")"
igual "export: payments of the period" 5 "$(jq 'length - 1' "$TMP/filas")"

# A spreadsheet never runs a client's name or phone as a formula, and the
# cell still reads as typed.
OTRO_NOMBRE='=HYPERLINK("http://x.example","clic"), sí'
json POST /api/clientes "$(jq -cn --arg n "$OTRO_NOMBRE" '{nombre: $n, telefono: "+504 9999-1111", documento: "@123"}')" -H "$OTRO"
K=$(campo .id)
vender "$OTRO" "{\"clienteId\":\"$K\",\"articulo\":\"-Funda\",\"fechaVenta\":\"2026-03-20\",\"precio\":1000,\"numeroCuotas\":1,\"frecuencia\":\"SEMANAL\",\"primerVencimiento\":\"2026-03-27\"}" >/dev/null
pedir GET "/api/reportes/exportar?tipo=creditos" -H "$OTRO"
csv_a_json >"$TMP/filas"
igual "export: formulas neutralised" "$(jq -cn --arg n "'$OTRO_NOMBRE" '[$n, "'"'"'@123", "'"'"'+504 9999-1111", "'"'"'-Funda"]')" \
  "$(jq -c '.[1] | [.[1], .[2], .[3], .[4]]' "$TMP/filas")"

terminar_pruebas
