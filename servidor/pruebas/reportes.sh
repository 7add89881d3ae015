#!/bin/sh
# Report exports: CSV with a download name, only for reportes.ver, the
# period checked.
. "$(dirname "$0")/apoyo.sh"
arrancar
DUENA="Authorization: Bearer $(entrar duena@demo.example)"
COBRADOR="Authorization: Bearer $(entrar cobrador@demo.example)"

while IFS='|' read -r consulta nombre primera; do
  pedir GET "/api/reportes/exportar?$consulta" -H "$DUENA"
  igual "$consulta: status" 200 "$ESTADO"
  igual "$consulta: type" "text/csv; charset=utf-8" "$(cabecera Content-Type)"
  igual "$consulta: name" "attachment; filename=\"$nombre\"" "$(cabecera Content-Disposition)"
  igual "$consulta: header line" "$primera" "$(head -n 1 "$TMP/cuerpo" | tr -d '\r')"
done <<'TABLA'
tipo=creditos|morvasta-creditos.csv|codigo,cliente,saldo,vencido,estado,proximaCuota
tipo=pagos&desde=2026-05-01&hasta=2026-05-31|morvasta-pagos-2026-05-01-a-2026-05-31.csv|recibo,fecha,cliente,credito,metodo,cobro,monto,anulado
tipo=pagos&desde=2026-05-01&hasta=2026-05-01|morvasta-pagos-2026-05-01.csv|recibo,fecha,cliente,credito,metodo,cobro,monto,anulado
TABLA

while IFS='|' read -r consulta codigo; do
  pedir GET "/api/reportes/exportar?$consulta" -H "$DUENA"
  error 400 "$codigo" "export with [$consulta]"
done <<'TABLA'
tipo=pagos&desde=2026-05-31&hasta=2026-05-01|periodo_invalido
tipo=pagos&desde=2026-05-01|periodo_invalido
tipo=pagos&desde=2026-02-30&hasta=2026-03-01|periodo_invalido
tipo=clientes|datos_invalidos
|datos_invalidos
TABLA

pedir GET "/api/reportes/exportar?tipo=creditos" -H "$COBRADOR"
error 403 permiso "a collector exports"
pedir GET "/api/reportes/exportar?tipo=creditos"
error 401 sesion "no session"

terminar_pruebas
