#!/bin/sh
# The idempotency store in a database file: the offline unlock codes that
# payments answered are nowhere in the file nor its journal, nor their plain
# digests (eight digits are quickly tried), yet a replay still answers them
# and a phone still takes them after a restart; a key of any money write
# that comes back with other data is refused naming what the first attempt
# recorded; the store grows with the payments, not with their square; keys
# expire after a week; the codes' key survives a start killed while making
# it.
. "$(dirname "$0")/apoyo.sh"
BASE_EN_ARCHIVO=$TMP/cartera.sqlite
. "$(dirname "$0")/apoyo_creditos.sh"
poner_politica
poner_hora 2026-03-01 10
C1=$(nuevo_credito '.deviceIds = ["e1"]')
C2=$(nuevo_credito '.clienteId = "k2" | .deviceIds = ["e2"]')
# The daily review locks both for arrears; paying what is overdue unlocks
# them and answers each phone's code.
poner_hora 2026-03-05 9
pedir GET "/api/creditos?estado=EN_MORA" -H "$COBRADOR"
igual "both locked" "2" "$(jq '[.items[] | select(.bloqueadoPorMora)] | length' "$TMP/cuerpo")"
: >"$TMP/codigos"
for credito in "$C1" "$C2"; do
  printf '{"monto":10500,"metodo":"EFECTIVO","idempotencia":"%s"}' "$(clave)" >"$TMP/pago-$credito"
  json POST "/api/creditos/$credito/pagos" "$(cat "$TMP/pago-$credito")" -H "$COBRADOR"
  igual "paid $credito" 201 "$ESTADO"
  compacto .acciones.desbloqueo.codigos >"$TMP/codigos-$credito"
  jq -r '.acciones.desbloqueo.codigos[] | .codigo, .formateado' "$TMP/cuerpo" >>"$TMP/codigos"
  jq -r '.acciones.desbloqueo.codigos[] | "\(.deviceId) \(.codigo)"' "$TMP/cuerpo" >>"$TMP/por_equipo"
done
igual "two codes, each with its display form" 4 "$(wc -l <"$TMP/codigos")"

# A replay still answers the codes; the same key with another amount is
# refused, naming the receipt that was recorded.
for credito in "$C1" "$C2"; do
  json POST "/api/creditos/$credito/pagos" "$(cat "$TMP/pago-$credito")" -H "$COBRADOR"
  igual "replayed $credito" "201 $(cat "$TMP/codigos-$credito")" "$ESTADO $(compacto .acciones.desbloqueo.codigos)"
  json POST "/api/creditos/$credito/pagos" "$(jq -c '.monto = 100' "$TMP/pago-$credito")" -H "$COBRADOR"
  error 409 idempotencia_usada "the key with another amount"
  contiene "names the receipt" "ya quedó registrado con otros datos: es el recibo R-00000" "$(campo .mensaje)"
  contiene "points to the payments" "Mirá los pagos del crédito antes de cobrar de nuevo." "$(campo .mensaje)"
  pedir GET "/api/creditos/$credito" -H "$COBRADOR"
  igual "one payment on $credito" 1 "$(jq '.pagos | length' "$TMP/cuerpo")"
done

# A new credit whose key comes back with another article: the same sale.
VENTA_NUEVA="$(printf '%s' "$VENTA" | jq -c --arg k "$(clave)" '.clienteId = "k3" | .fechaVenta = "2026-03-05" | .primerVencimiento = "2026-03-12" | .idempotencia = $k')"
json POST /api/creditos "$VENTA_NUEVA" -H "$DUENA"
NUEVO=$(campo .id)
NUEVO_CODIGO=$(campo .codigo)
json POST /api/creditos "$VENTA_NUEVA" -H "$DUENA"
igual "the new credit replayed" "201 $NUEVO" "$ESTADO $(campo .id)"
json POST /api/creditos "$(printf '%s' "$VENTA_NUEVA" | jq -c '.articulo = "Samsung A25"')" -H "$DUENA"
error 409 idempotencia_usada "the sale's key with another article"
igual "names the credit" "$NUEVO $NUEVO_CODIGO" "$(campo .credito.id) $(campo .credito.codigo)"
contiene "says it plainly" "ya quedó registrado con otros datos: es el crédito $NUEVO_CODIGO" "$(campo .mensaje)"
pedir GET "/api/creditos?clienteId=k3" -H "$DUENA"
igual "one credit for the sale" 1 "$(campo .totales.cantidad)"

# Every money write's key that comes back with other data is refused
# naming what its first attempt recorded, on whatever credit it comes back.
# reusar WHAT PATH BODY PATH2 CHANGE NAMED: the first attempt on PATH, then
# its key on PATH2 with the jq filter CHANGE; NAMED is a jq filter on the
# first answer giving the words the refusal must hold.
reusar() {
  k=$(clave)
  json POST "$2" "$(printf '%s' "$3" | jq -c --arg k "$k" '.idempotencia = $k')" -H "$DUENA"
  case "$ESTADO" in 2??) ;; *) echo "FAIL: $1: first attempt: $ESTADO $(cat "$TMP/cuerpo")"; FALLAS=$((FALLAS + 1)) ;; esac
  nombrado=$(jq -r "$6" "$TMP/cuerpo")
  json POST "$4" "$(printf '%s' "$3" | jq -c --arg k "$k" ".idempotencia = \$k | $5")" -H "$DUENA"
  error 409 idempotencia_usada "$1"
  contiene "$1: names what was recorded" "El primer intento ya quedó registrado con otros datos: $nombrado" "$(campo .mensaje)"
}
A=$(nuevo_credito '.clienteId = "k2"')
B=$(nuevo_credito '.clienteId = "k2"')
R=$(nuevo_credito '.clienteId = "k2"')
L=$(nuevo_credito '.clienteId = "k2" | .numeroCuotas = 3 | .frecuencia = "MENSUAL" | .primerVencimiento = "2026-04-01" | .cargoFinanciamiento = 3000')
pedir GET "/api/creditos/$A" -H "$DUENA"
CODIGO_A=$(campo .codigo)
DESCUENTO='{"tipo":"DESCUENTO","monto":1000,"motivo":"Pronto pago"}'
reusar "a discount with another amount" "/api/creditos/$A/ajustes" "$DESCUENTO" "/api/creditos/$A/ajustes" '.monto = 2000' \
  '"es el descuento del crédito '"$CODIGO_A"'"'
reusar "a discount's key on another credit" "/api/creditos/$A/ajustes" "$DESCUENTO" "/api/creditos/$B/ajustes" '.' \
  '"es el descuento del crédito '"$CODIGO_A"'"'
reusar "forgiveness with another reason" "/api/creditos/$A/ajustes" '{"tipo":"CONDONACION","monto":200,"motivo":"Feriado"}' \
  "/api/creditos/$A/ajustes" '.motivo = "Otro motivo"' '"son los recargos perdonados del crédito '"$CODIGO_A"'"'
reusar "a settlement with another method" "/api/creditos/$L/liquidar" '{"monto":20000,"metodo":"EFECTIVO"}' \
  "/api/creditos/$L/liquidar" '.metodo = "TARJETA"' '"es el recibo \(.pago.recibo)"'
pedir GET "/api/creditos/$R" -H "$DUENA"
reusar "a restructure with another plan" "/api/creditos/$R/reestructurar" \
  "{\"precio\":$(campo .saldo),\"numeroCuotas\":4,\"frecuencia\":\"SEMANAL\",\"primerVencimiento\":\"2026-03-12\",\"motivo\":\"Perdió el trabajo\"}" \
  "/api/creditos/$R/reestructurar" '.numeroCuotas = 5' '"es el crédito \(.codigo)"'
# importados NAME: a chunk of two credits, for NAME Uno and NAME Dos.
importados() {
  jq -cn --arg n "$1" '{csv: "cliente,articulo,fecha_venta,precio,cuotas,frecuencia,primer_vencimiento\n\($n) Uno,Moto G24,2026-03-04,1000.00,2,SEMANAL,2026-03-11\n\($n) Dos,Moto G24,2026-03-04,1000.00,2,SEMANAL,2026-03-11\n"}'
}
# los_dos_siguientes: how the next two credits made are named. Credit codes
# go up by one: an import's two are the next ones.
los_dos_siguientes() {
  pedir GET /api/creditos -H "$DUENA"
  ultimo=$(expr "$(campo '.items[0].codigo' | cut -c3-)" + 0)
  printf '"creó 2 créditos, del %s al %s"' "$(printf 'C-%04d' $((ultimo + 1)))" "$(printf 'C-%04d' $((ultimo + 2)))"
}
PAGO_DE_A='{"monto":1000,"metodo":"EFECTIVO"}'
COMO_PAGO='{monto: 1000, metodo: "EFECTIVO", idempotencia}'
reusar "an import with another chunk" /api/importar/creditos "$(importados Importada)" \
  /api/importar/creditos '.csv |= sub("Dos"; "Tres")' "$(los_dos_siguientes)"
# The same key on another route names what the first attempt recorded too.
reusar "an import's key on a payment" /api/importar/creditos "$(importados Cobrada)" \
  "/api/creditos/$A/pagos" "$COMO_PAGO" "$(los_dos_siguientes)"
reusar "an import's key on an adjustment" /api/importar/creditos "$(importados Ajustada)" \
  "/api/creditos/$A/ajustes" '{tipo: "DESCUENTO", monto: 100, motivo: "Pronto pago", idempotencia}' "$(los_dos_siguientes)"
reusar "a payment's key on an import" "/api/creditos/$A/pagos" "$PAGO_DE_A" \
  /api/importar/creditos "$(importados Pagada) + {idempotencia}" '"es el recibo \(.pago.recibo)"'
reusar "a sale's key on a payment" /api/creditos "$(printf '%s' "$VENTA" | jq -c '.clienteId = "k2"')" \
  "/api/creditos/$A/pagos" "$COMO_PAGO" '"es el crédito \(.codigo)"'
reusar "a payment's key on a sale" "/api/creditos/$A/pagos" "$PAGO_DE_A" \
  /api/creditos "$VENTA + {idempotencia}" '"es el recibo \(.pago.recibo)"'

# No code in the file, its write-ahead log or its shared memory, while the
# server runs and after it closed the file.
buscar_codigos() {
  while read -r codigo; do
    for archivo in "$BASE_EN_ARCHIVO" "$BASE_EN_ARCHIVO-wal" "$BASE_EN_ARCHIVO-shm" "$BASE_EN_ARCHIVO-journal"; do
      [ -f "$archivo" ] || continue
      if grep -a -q -F "$codigo" "$archivo"; then
        echo "FAIL: $1: the code [$codigo] is in $(basename "$archivo")"; FALLAS=$((FALLAS + 1))
      fi
    done
  done <"$TMP/codigos"
}
# A code's digest without a key: what anyone would compute for each of the
# 10^8 codes.
while read -r equipo codigo; do
  printf '%s' "$equipo:$codigo" | sha256sum | cut -d' ' -f1 >>"$TMP/codigos"
done <"$TMP/por_equipo"
buscar_codigos "running"

# Forty payments, then forty more on one credit: the second forty take
# about as much room as the first.
G=$(nuevo_credito '.clienteId = "k3" | .fechaVenta = "2026-03-05" | .precio = 10000000 | .numeroCuotas = 100 | .primerVencimiento = "2026-03-12"')
paginas_de_la_base() { sqlite3 -readonly "$BASE_EN_ARCHIVO" 'PRAGMA page_count'; }
cuarenta_pagos() {
  i=0
  while [ $i -lt 40 ]; do
    pagar "$G" 100
    [ "$ESTADO" = 201 ] || { echo "FAIL: payment $i: $ESTADO"; FALLAS=$((FALLAS + 1)); }
    i=$((i + 1))
  done
}
P0=$(paginas_de_la_base); cuarenta_pagos; P1=$(paginas_de_la_base); cuarenta_pagos; P2=$(paginas_de_la_base)
if [ $((P2 - P1)) -gt $(((P1 - P0) * 12 / 10 + 3)) ]; then
  echo "FAIL: the store grows faster than the payments: $((P1 - P0)) pages, then $((P2 - P1))"; FALLAS=$((FALLAS + 1))
fi

# A week after its write a key is gone; a newer one stays. The clock runs
# on from each hour set, so every key is hours away from its week's end.
claves() { sqlite3 -readonly "$BASE_EN_ARCHIVO" 'SELECT COUNT(*) FROM claves_de_idempotencia'; }
ANTES=$(claves)
poner_hora 2026-03-11 9
pagar "$G" 100
igual "the two sales of 1 March are gone" $((ANTES - 2 + 1)) "$(claves)"
poner_hora 2026-03-18 8
pagar "$G" 100
igual "only the keys of the last week" 2 "$(claves)"

kill "$PID"; wait "$PID" 2>/dev/null
buscar_codigos "closed"
igual "the codes' key, beside the file, for its owner only" 600 "$(stat -c %a "$BASE_EN_ARCHIVO.llave")"

# A start killed while it wrote the key left its temporary file: a whole
# key or part of one, never the one in use. The next start removes those of
# its own database and nothing else.
OTRA_LLAVE=$(printf '%064d' 7)
printf '%s\n' "$OTRA_LLAVE" >"$BASE_EN_ARCHIVO.llave.Ab12Cd"
printf '%s' "$(printf '%s' "$OTRA_LLAVE" | cut -c1-30)" >"$BASE_EN_ARCHIVO.llave.x9Y8z7"
: >"$BASE_EN_ARCHIVO.llave.eMp7y0"
cp "$BASE_EN_ARCHIVO.llave" "$BASE_EN_ARCHIVO.llave.copia1"
printf 'notas del dueño\n' >"$BASE_EN_ARCHIVO.llave.Zz99Zz"
printf '%s\n' "$OTRA_LLAVE" >"$TMP/otra.sqlite.llave.Qw12Er"
printf '%s\n' "$OTRA_LLAVE" >"$BASE_EN_ARCHIVO.llave.Ab12Cd.viejo"

# The same file, a new server: a phone still takes its code.
arrancar --base "$BASE_EN_ARCHIVO"
PID_BASE=$PID
read -r equipo codigo <"$TMP/por_equipo"
igual "a code after a restart" '{"aceptado":true}' \
  "$(curl -s -X POST "$URL/__prueba/equipos/$equipo/codigo" -d "{\"codigo\":\"$codigo\"}" | jq -c .)"
igual "temporary keys of this database gone; a copy of the key, other files and another database's kept" \
  "cartera.sqlite.llave cartera.sqlite.llave.Ab12Cd.viejo cartera.sqlite.llave.Zz99Zz cartera.sqlite.llave.copia1 otra.sqlite.llave.Qw12Er" \
  "$(cd "$TMP" && ls -d ./*.llave* | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"

# A first start killed after making the key file and before writing it left
# it empty: the database never used a key, so the next start makes one.
NUEVA=$TMP/nueva.sqlite
arrancar --base "$NUEVA" --semilla "$(dirname "$0")/semilla_cartera.json"
kill "$PID"; wait "$PID" 2>/dev/null
: >"$NUEVA.llave"
arrancar --base "$NUEVA"
igual "an empty key beside a database that never used one, made anew" "600 1" \
  "$(stat -c %a "$NUEVA.llave") $(grep -c -x -E '[0-9a-f]{64}' "$NUEVA.llave")"
kill "$PID"; wait "$PID" 2>/dev/null
# The codes of this database were made with its key: with the key missing or
# empty it does not start, says why, and makes no key; once the key is back,
# a code given out before still works.
kill "$PID_BASE"; wait "$PID_BASE" 2>/dev/null
cp -p "$BASE_EN_ARCHIVO.llave" "$TMP/llave.guardada"
HUELLA_BASE=$(sha256sum <"$BASE_EN_ARCHIVO")
for caso in falta vacia; do
  if [ "$caso" = falta ]; then rm "$BASE_EN_ARCHIVO.llave"; else : >"$BASE_EN_ARCHIVO.llave"; fi
  timeout 60 "$SERVIDOR" --puerto 0 --base "$BASE_EN_ARCHIVO" --prueba >/dev/null 2>"$TMP/sin_llave.log"
  igual "the key $caso beside a database that used it: no start" "1" "$?"
  contiene "the key $caso: says so" \
    "cartera.sqlite.llave: the codes' key is missing or empty, and the database holds unlock codes made with it" \
    "$(cat "$TMP/sin_llave.log")"
  igual "the key $caso: no key made, the database untouched" "$caso $HUELLA_BASE" \
    "$(if [ -s "$BASE_EN_ARCHIVO.llave" ]; then echo hecha; elif [ -e "$BASE_EN_ARCHIVO.llave" ]; then echo vacia; else echo falta; fi) $(sha256sum <"$BASE_EN_ARCHIVO")"
done
cp -p "$TMP/llave.guardada" "$BASE_EN_ARCHIVO.llave"
arrancar --base "$BASE_EN_ARCHIVO"
equipo=$(tail -n 1 "$TMP/por_equipo" | cut -d' ' -f1)
codigo=$(tail -n 1 "$TMP/por_equipo" | cut -d' ' -f2)
igual "the key back: a code given out before" '{"aceptado":true}' \
  "$(curl -s -X POST "$URL/__prueba/equipos/$equipo/codigo" -d "{\"codigo\":\"$codigo\"}" | jq -c .)"
terminar_pruebas
