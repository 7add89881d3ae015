#!/bin/sh
# Credits through the real binary: the plan simulation, a new sale and its
# refusals, changes, the list's search, filters, totals and paging, the
# contract's data; each caller reaches only its own business.
. "$(dirname "$0")/apoyo.sh"
. "$(dirname "$0")/apoyo_creditos.sh"
poner_hora 2026-03-01 10

# Month ends: 31 January, then the last day of each shorter month.
json POST /api/creditos/simular '{"precio":30000,"numeroCuotas":4,"frecuencia":"MENSUAL","primerVencimiento":"2026-01-31","cargoFinanciamiento":1001}' -H "$VENDEDOR"
igual "simulation" 200 "$ESTADO"
igual "due dates" '["2026-01-31","2026-02-28","2026-03-31","2026-04-30"]' "$(jq -c '[.cuotas[].vence]' "$TMP/cuerpo")"
igual "remainder on the last" '[7750,7750,7750,7751]' "$(jq -c '[.cuotas[].monto]' "$TMP/cuerpo")"
igual "total" 31001 "$(campo .total)"
json POST /api/creditos/simular '{"precio":30000,"prima":5000,"numeroCuotas":20,"frecuencia":"SEMANAL","primerVencimiento":"2026-03-09","tasaBp":1500}' -H "$VENDEDOR"
igual "rate on the financed amount" '25000 3750 28750 1437' "$(jq -r '"\(.financiado) \(.cargoFinanciamiento) \(.total) \(.montoCuota)"' "$TMP/cuerpo")"
SIMULAR='{"precio":30000,"prima":0,"numeroCuotas":4,"frecuencia":"SEMANAL","primerVencimiento":"2026-03-09","fechaVenta":"2026-03-01"}'
while IFS='|' read -r filtro campo_malo; do
  json POST /api/creditos/simular "$(printf '%s' "$SIMULAR" | jq -c "$filtro")" -H "$VENDEDOR"
  error 400 datos_invalidos "simulation with $filtro"
  igual "field of $filtro" "$campo_malo" "$(campo .campo)"
done <<'TABLA'
.precio = 0|precio
.prima = 30000|prima
.numeroCuotas = 121|numeroCuotas
.frecuencia = "DIARIA"|frecuencia
.primerVencimiento = "2026-03-01"|primerVencimiento
. + {"tasaBp":100,"cargoFinanciamiento":5}|cargo
.montoCuota = 1000|montoCuota
.precio = 10.5|precio
TABLA
json POST /api/creditos/simular "$SIMULAR" -H "$COBRADOR"
error 403 permiso "a collector does not simulate sales"

# A new sale: the server checks what the form checks.
while IFS='|' read -r filtro estado codigo campo_malo quien; do
  json POST /api/creditos "$(printf '%s' "$VENTA" | jq -c "$filtro | .idempotencia = \"$(clave)\"")" -H "$(eval echo \"\$$quien\")"
  error "$estado" "$codigo" "new credit with $filtro as $quien"
  igual "field of $filtro" "$campo_malo" "$(campo '.campo // ""')"
done <<'TABLA'
.clienteId = "k9"|400|datos_invalidos|clienteId|DUENA
.articulo = "   "|400|datos_invalidos|articulo|DUENA
.fechaVenta = "2026-03-02"|400|datos_invalidos|fechaVenta|DUENA
.diasGracia = 31|400|datos_invalidos|diasGracia|DUENA
.mora = {"tipo":"PORCENTAJE","valor":10001}|400|datos_invalidos|mora|DUENA
.primaMetodo = "CHEQUE"|400|datos_invalidos|primaMetodo|DUENA
.deviceIds = ["e3"]|409|equipo_liberado||DUENA
.deviceIds = ["e9"]|400|datos_invalidos|deviceIds|DUENA
.migracion = {"fechaCorte":"2026-03-01","pagadoAntes":20001}|400|datos_invalidos|pagadoAntes|DUENA
.migracion = {"fechaCorte":"2026-02-27","pagadoAntes":0}|400|datos_invalidos|fechaCorte|DUENA
.fechaVenta = "2026-02-25"|403|permiso|fechaVenta|VENDEDOR
.migracion = {"fechaCorte":"2026-03-01","pagadoAntes":100}|403|permiso|migracion|VENDEDOR
.|403|permiso||COBRADOR
TABLA
json POST /api/creditos "$VENTA" -H "$DUENA"
error 400 datos_invalidos "a money write without its key"

KEY=$(clave)
CUERPO=$(printf '%s' "$VENTA" | jq -c ".deviceIds = [\"e1\"] | .idempotencia = \"$KEY\"")
json POST /api/creditos "$CUERPO" -H "$VENDEDOR"
igual "created" 201 "$ESTADO"
C1=$(campo .id)
igual "first code" C-0001 "$(campo .codigo)"
igual "state" "ACTIVO POR_VENCER 20000 2026-03-02 10000" "$(jq -r '"\(.estado) \(.estadoCobro) \(.saldo) \(.proximoVence) \(.proximoMonto)"' "$TMP/cuerpo")"
igual "devices" '[{"bloqueadoPorMora":false,"estado":"activo","id":"e1","liberado":false,"nombre":"R58M"}]' "$(jq -c .equipos "$TMP/cuerpo")"
igual "terms kept on the credit" '2 {"tipo":"FIJO","valor":500} true' "$(jq -c -r '"\(.diasGracia) \(.mora|tojson) \(.bloqueoAutomatico)"' "$TMP/cuerpo")"
json POST /api/creditos "$CUERPO" -H "$VENDEDOR"
igual "same key and body: the same credit" "201 $C1" "$ESTADO $(campo .id)"
json POST /api/creditos "$(printf '%s' "$CUERPO" | jq -c '.precio = 25000')" -H "$VENDEDOR"
error 409 idempotencia_usada "same key, another body"
pedir GET "/api/creditos?clienteId=k1" -H "$DUENA"
igual "one credit in the portfolio" 1 "$(campo .totales.cantidad)"
# A refused request leaves its key free for the corrected one.
KEY=$(clave)
json POST /api/creditos "$(printf '%s' "$VENTA" | jq -c ".articulo = \"\" | .idempotencia = \"$KEY\"")" -H "$DUENA"
error 400 datos_invalidos "empty article"
json POST /api/creditos "$(printf '%s' "$VENTA" | jq -c ".clienteId = \"k2\" | .articulo = \"Cámara digital\" | .idempotencia = \"$KEY\"")" -H "$DUENA"
igual "the key after the fix" 201 "$ESTADO"
C2=$(campo .id)
json POST /api/creditos "$(printf '%s' "$VENTA" | jq -c ".deviceIds = [\"e1\"] | .idempotencia = \"$(clave)\"")" -H "$DUENA"
error 409 equipo_ocupado "a phone of another open credit"
json POST /api/creditos "$(printf '%s' "$VENTA" | jq -c ".fechaVenta = \"2026-02-25\" | .primerVencimiento = \"2026-03-04\" | .migracion = {fechaCorte: \"2026-02-28\", pagadoAntes: 1500} | .idempotencia = \"$(clave)\"")" -H "$ADMIN"
igual "an older sale entered with its past" "201 1500 2026-02-28" "$ESTADO $(campo .totales.saldoInicial) $(campo .fechaCorte)"

# Changes: only what is sent.
json PATCH "/api/creditos/$C1" '{"notas":"  llamar de tarde  "}' -H "$ADMIN"
igual "notes trimmed" "llamar de tarde" "$(campo .notas)"
json PATCH "/api/creditos/$C1" '{"notas":null,"articulo":"  Moto G24 "}' -H "$ADMIN"
igual "notes cleared, article trimmed" "null Moto G24" "$(campo .notas) $(campo .articulo)"
json PATCH "/api/creditos/$C1" '{"deviceIds":["e2","e1"]}' -H "$ADMIN"
igual "devices changed" '["e2","e1"]' "$(jq -c '[.equipos[].id]|sort|reverse' "$TMP/cuerpo")"
json PATCH "/api/creditos/$C2" '{"deviceIds":["e2"]}' -H "$ADMIN"
error 409 equipo_ocupado "another credit's phone"
json PATCH "/api/creditos/$C1" '{"deviceIds":[]}' -H "$ADMIN"
igual "devices removed" '[]' "$(jq -c .equipos "$TMP/cuerpo")"
json PATCH "/api/creditos/$C1" '{"articulo":""}' -H "$ADMIN"
error 400 datos_invalidos "empty article"
json PATCH "/api/creditos/$C1" '{"notas":"x"}' -H "$VENDEDOR"
error 403 permiso "a seller does not change credits"

# Search: name without accents, phone digits, document, code, article.
while IFS='|' read -r q esperado; do
  pedir GET "/api/creditos?q=$q" -H "$COBRADOR"
  igual "search $q" "$esperado" "$(jq -c '[.items[].codigo]' "$TMP/cuerpo")"
done <<'TABLA'
pena|["C-0003","C-0001"]
PEÑA|["C-0003","C-0001"]
99998888|["C-0003","C-0001"]
0801-1990|["C-0003","C-0001"]
c-0002|["C-0002"]
camara|["C-0002"]
zzz|[]
TABLA
pedir GET "/api/creditos?estado=EN_MORA" -H "$COBRADOR"
igual "nobody late yet" 0 "$(campo .totales.cantidad)"
pedir GET "/api/creditos?estado=NADA" -H "$COBRADOR"
error 400 datos_invalidos "unknown state"

# Paging: 35 credits of one client over two pages, none twice, none lost.
# (one curl run for the 33 sales)
i=0
: >"$TMP/ventas.curl"
while [ $i -lt 33 ]; do
  [ $i -gt 0 ] && echo next >>"$TMP/ventas.curl"
  printf 'url = "%s/api/creditos"\nheader = "%s"\nheader = "Content-Type: application/json"\ndata = "%s"\noutput = "/dev/null"\nwrite-out = "%%{http_code}\\n"\n' \
    "$URL" "$DUENA" "$(printf '%s' "$VENTA" | jq -c ".clienteId = \"k3\" | .idempotencia = \"$(clave)\"" | sed 's/"/\\"/g')" \
    >>"$TMP/ventas.curl"
  i=$((i + 1))
done
igual "33 sales" 33 "$(curl -s -K "$TMP/ventas.curl" | grep -c 201)"
pedir GET "/api/creditos" -H "$DUENA"
igual "totals cover every page" 36 "$(campo .totales.cantidad)"
igual "what is owed" $((36 * 20000 - 1500)) "$(campo .totales.porCobrar)"
SIGUIENTE=$(campo .siguiente)
jq -r '.items[].id' "$TMP/cuerpo" >"$TMP/pagina"
pedir GET "/api/creditos?cursor=$SIGUIENTE" -H "$DUENA"
igual "last page" null "$(campo .siguiente)"
jq -r '.items[].id' "$TMP/cuerpo" >>"$TMP/pagina"
igual "every credit once" "36 36" "$(wc -l <"$TMP/pagina" | tr -d ' ') $(sort -u "$TMP/pagina" | wc -l | tr -d ' ')"
pedir GET "/api/creditos?cursor=abc" -H "$DUENA"
error 400 datos_invalidos "bad cursor"

# Another business sees none of it.
pedir GET "/api/creditos/$C1" -H "$OTRO"
error 404 no_encontrado "another business's credit"
pedir GET "/api/creditos" -H "$OTRO"
igual "another business's list" 0 "$(campo .totales.cantidad)"
json PATCH "/api/creditos/$C1" '{"notas":"x"}' -H "$OTRO"
error 404 no_encontrado "another business's change"

# The contract's data.
pedir GET "/api/creditos/$C1/documento" -H "$COBRADOR"
igual "contract" "Celulares Uno José Peña C-0001 2 2026-09-27" "$(jq -r '"\(.negocio.nombre) \(.cliente.nombre) \(.credito.codigo) \(.cuotas|length) \(.clausula.version)"' "$TMP/cuerpo")"
igual "contract terms" '20000 0 20000 {"tipo":"FIJO","valor":500} 2' "$(jq -c -r '"\(.credito.precio) \(.credito.prima) \(.credito.total) \(.credito.mora|tojson) \(.credito.diasGracia)"' "$TMP/cuerpo")"

# The first members of the last answer that hold a date in 1970.
en_1970() { grep -o '"[A-Za-z]*":"1970[^"]*"' "$TMP/cuerpo" | head -n 3 | tr '\n' ' '; }

# Dates, today being 2026-03-01: a sale from ten years back to today, its
# first instalment after it and at most a year later, so that no due date
# leaves four-digit years (nor reads back as 1970). Each row goes to the
# simulation and, with a sale date, to a new sale: refused naming the field
# and saying why, or accepted with its last due date.
while IFS='|' read -r venta primera cuotas frecuencia resultado mensaje; do
  caso="sale $venta, first due $primera, $cuotas $frecuencia"
  PLAN=$(jq -cn --arg v "$venta" --arg p "$primera" --argjson n "$cuotas" --arg f "$frecuencia" \
    '{precio: 20000, numeroCuotas: $n, frecuencia: $f, primerVencimiento: $p} + (if $v == "" then {} else {fechaVenta: $v} end)')
  json POST /api/creditos/simular "$PLAN" -H "$DUENA"
  igual "simulation, $caso" "$resultado" "$(campo 'if .cuotas then .cuotas[-1].vence else .campo end')"
  contiene "simulation, $caso: why" "$mensaje" "$(campo '.mensaje // ""')"
  no_contiene "simulation, $caso: no 1970" 1970 "$(en_1970)"
  [ -z "$venta" ] && continue
  json POST /api/creditos "$(printf '%s' "$VENTA" | jq -c --argjson p "$PLAN" --arg k "$(clave)" '. + $p | .clienteId = "k2" | .idempotencia = $k')" -H "$DUENA"
  igual "new sale, $caso" "$resultado" "$(campo 'if .cuotas then .cuotas[-1].vence else .campo end')"
  contiene "new sale, $caso: why" "$mensaje" "$(campo '.mensaje // ""')"
  no_contiene "new sale, $caso: no 1970" 1970 "$(en_1970)"
done <<'TABLA'
2026-03-01|9999-12-01|120|MENSUAL|primerVencimiento|fuera de rango: la primera cuota vence como mucho un año después de la venta
|9999-12-01|120|MENSUAL|primerVencimiento|fuera de rango
2026-03-01|2027-03-01|120|MENSUAL|2037-02-01|
2026-03-01|2027-03-02|2|SEMANAL|primerVencimiento|fuera de rango
1000-12-01|1000-12-08|2|SEMANAL|fechaVenta|Esa fecha está fuera de rango: la venta puede ser de hasta 10 años atrás, desde el 1 mar 2016.
2026-03-01|1000-12-08|2|SEMANAL|primerVencimiento|La primera cuota tiene que vencer después del día de la venta.
9999-12-31|2026-03-08|2|SEMANAL|fechaVenta|todavía no llegó
2026-02-29|2026-03-08|2|SEMANAL|fechaVenta|Elegí la fecha de la venta.
2024-02-29|2024-03-31|24|MENSUAL|2026-02-28|
2024-02-29|2025-02-28|2|MENSUAL|2025-03-28|
2024-02-29|2025-03-01|2|MENSUAL|primerVencimiento|fuera de rango
2026-01-31|2026-02-28|3|MENSUAL|2026-04-28|
2026-01-31|2026-01-31|3|MENSUAL|primerVencimiento|después del día de la venta
2016-03-01|2016-03-31|120|MENSUAL|2026-02-28|
2016-02-29|2016-03-31|2|MENSUAL|fechaVenta|fuera de rango
TABLA
# The cut-off of a sale entered with its past: from the sale to today.
while IFS='|' read -r corte resultado mensaje; do
  json POST /api/creditos "$(printf '%s' "$VENTA" | jq -c --arg c "$corte" --arg k "$(clave)" '.clienteId = "k2" | .fechaVenta = "2026-02-01" | .primerVencimiento = "2026-02-08" | .migracion = {fechaCorte: $c, pagadoAntes: 0} | .idempotencia = $k')" -H "$DUENA"
  igual "cut-off $corte" "$resultado" "$ESTADO $(campo '.campo // ""')"
  contiene "cut-off $corte: why" "$mensaje" "$(campo '.mensaje // ""')"
done <<'TABLA'
1000-12-01|400 fechaCorte|No puede ser antes de la venta.
9999-12-31|400 fechaCorte|Elegí hasta qué día están anotados los pagos.
2026-02-29|400 fechaCorte|Elegí hasta qué día están anotados los pagos.
2026-01-31|400 fechaCorte|No puede ser antes de la venta.
2026-02-28|201 |
TABLA
pedir GET "/api/creditos?clienteId=k2" -H "$DUENA"
no_contiene "no 1970 in the list" 1970 "$(en_1970)"
for id in $(jq -r '.items[].id' "$TMP/cuerpo"); do
  pedir GET "/api/creditos/$id" -H "$DUENA"
  no_contiene "no 1970 in $id" 1970 "$(en_1970)"
done

terminar_pruebas
