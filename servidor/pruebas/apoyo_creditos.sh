# Sourced by the credit tests after apoyo.sh: a server on the credit seed
# (in memory, or in the file BASE_EN_ARCHIVO names), sign-ins for each
# role, and helpers.
arrancar --semilla "$(dirname "$0")/semilla_cartera.json" ${BASE_EN_ARCHIVO:+--base "$BASE_EN_ARCHIVO"}
CLAVE=una-clave
DUENA="Authorization: Bearer $(entrar duena@x.example)"
ADMIN="Authorization: Bearer $(entrar admin@x.example)"
VENDEDOR="Authorization: Bearer $(entrar vendedor@x.example)"
COBRADOR="Authorization: Bearer $(entrar cobrador@x.example)"
OTRO="Authorization: Bearer $(entrar otro@x.example)"

# The collection policy of these tests: 2 days of grace, 3 days ahead is
# "por vencer", phones locked automatically from 3 days late, unlocked by
# the payment that ends the mora, the review at 8, promises up to 7 days.
POLITICA='{"diasGracia":2,"mora":{"tipo":"NINGUNO","valor":0},"diasPorVencer":3,"bloqueoAutomatico":{"activo":true,"diasDeAtraso":3},"desbloquearAlPagar":true,"recordatorios":{"activo":false,"diasAntes":[1,0]},"horaEvaluacion":8,"maxDiasPromesa":7}'
poner_politica() { json PUT /api/negocio/cobranza "$POLITICA" -H "$DUENA"; }

# A fresh idempotency key.
clave() { cat /proc/sys/kernel/random/uuid; }

# poner_hora DAY HOUR: the server's clock at that local hour (every zone of
# the businesses is UTC-6).
poner_hora() {
  curl -s -X PUT "$URL/__prueba/fecha" -d "{\"ahoraMs\":$(date -u -d "$1 $2:00:00 -0600" +%s)000}" >/dev/null
}

# A new credit for k1 sold on 1 March 2026: two weekly instalments of 100.00 due
# 2 and 9 March 2026, two days of grace, a fixed late fee of 5.00; the jq
# filter $1 changes the body. Prints its id.
VENTA='{"clienteId":"k1","articulo":"Samsung A15","fechaVenta":"2026-03-01","precio":20000,"numeroCuotas":2,"frecuencia":"SEMANAL","primerVencimiento":"2026-03-02","diasGracia":2,"mora":{"tipo":"FIJO","valor":500},"bloqueoAutomatico":true}'
nuevo_credito() {
  json POST /api/creditos "$(printf '%s' "$VENTA" | jq -c "${1:-.} | .idempotencia = \"$(clave)\"")" -H "$DUENA"
  if [ "$ESTADO" != 201 ]; then echo "FAIL: new credit with ${1:-.}: $ESTADO $(cat "$TMP/cuerpo")"; FALLAS=$((FALLAS + 1)); fi
  campo .id
}

# pagar ID MONTO [jq filter] [who]: a payment with a fresh key (its body
# written without jq when there is no filter: some tests pay many times).
pagar() {
  if [ -z "${3:-}" ]; then
    cuerpo_del_pago=$(printf '{"monto":%s,"metodo":"EFECTIVO","idempotencia":"%s"}' "$2" "$(clave)")
  else
    cuerpo_del_pago=$(jq -cn --argjson m "$2" --arg k "$(clave)" "{monto: \$m, metodo: \"EFECTIVO\", idempotencia: \$k} | $3")
  fi
  json POST "/api/creditos/$1/pagos" "$cuerpo_del_pago" -H "${4:-$DUENA}"
}
