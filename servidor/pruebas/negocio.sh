#!/bin/sh
# The business record, brand, collection policy and logo: permissions are
# checked on the server and each caller only reaches its own business.
. "$(dirname "$0")/apoyo.sh"
arrancar
DUENA="Authorization: Bearer $(entrar duena@demo.example)"
COBRADOR="Authorization: Bearer $(entrar cobrador@demo.example)"
OTRO="Authorization: Bearer $(entrar dueno2@demo.example)"

pedir GET /api/negocio -H "$COBRADOR"
igual "any member reads the business" "$NEGOCIO_1" "$(campo .id)"
igual "country" HN "$(campo .pais)"
igual "zone" America/Tegucigalpa "$(campo .zonaHoraria)"
pedir GET /api/negocio -H "$OTRO"
igual "each one reads its own" "$NEGOCIO_2" "$(campo .id)"
pedir GET /api/negocio
error 401 sesion "no session"

# Editing needs negocio.editar, whatever the interface shows.
MARCA='{"nombreVisible":" La Esperanza ","colorPrimario":"#1a2b3c","colorAcento":"24c","colorFondo":"#ffffff","telefonos":[{"numero":"+504 9999-0000","etiqueta":"Cobros"},{"numero":"2233-4455"}],"whatsapp":"+504 9999-0000","mensajeBloqueo":"  Pasá por la tienda.  ","mostrarMonto":true,"sobra":1}'
POLITICA='{"diasGracia":3,"mora":{"tipo":"PORCENTAJE","valor":550},"diasPorVencer":2,"bloqueoAutomatico":{"activo":true,"diasDeAtraso":5},"desbloquearAlPagar":true,"recordatorios":{"activo":true,"diasAntes":[0,3,1]},"horaEvaluacion":9,"maxDiasPromesa":7}'
while IFS='|' read -r metodo ruta cuerpo; do
  json "$metodo" "$ruta" "$cuerpo" -H "$COBRADOR"
  error 403 permiso "$metodo $ruta as a collector"
done <<TABLA
PATCH|/api/negocio|{"nombre":"Mío"}
PUT|/api/negocio/marca|$MARCA
PUT|/api/negocio/cobranza|$POLITICA
PUT|/api/negocio/logo|{"tipo":"image/png","datos":"iVBORw0KGgo="}
DELETE|/api/negocio/logo|{}
TABLA

json PATCH /api/negocio '{"nombre":"  Celulares   La Nueva ","direccion":"   ","telefono":"2233-0000","pais":"CR"}' -H "$DUENA"
igual "patch" 200 "$ESTADO"
igual "name with one blank each" "Celulares La Nueva" "$(campo .nombre)"
igual "blank address cleared" null "$(campo .direccion)"
igual "phone" 2233-0000 "$(campo .telefono)"
igual "country stays" HN "$(campo .pais)"
pedir GET /api/negocio -H "$OTRO"
igual "the other business is untouched" "Tecno Crédito Santa Ana" "$(campo .nombre)"
while IFS='|' read -r cuerpo campo_malo; do
  json PATCH /api/negocio "$cuerpo" -H "$DUENA"
  error 400 datos_invalidos "patch $cuerpo"
  igual "field of $cuerpo" "$campo_malo" "$(campo .campo)"
done <<'TABLA'
{"nombre":"A"}|nombre
{"telefono":"1234567890123456789012345678901"}|telefono
{"documentoFiscal":5}|documentoFiscal
{"moneda":"EUR"}|moneda
TABLA
# The currency is fixed once there are credits in it; a business without
# sales may still change it.
json PATCH /api/negocio '{"moneda":"USD"}' -H "$DUENA"
error 409 moneda_fija "currency of a business with credits"
json POST /api/registro '{"negocio":{"nombre":"Sin Ventas","pais":"HN"},"dueno":{"nombre":"Rosa","correo":"rosa@nueva.example","clave":"clave-segura"},"aceptaTerminos":{"version":"2026-09-27"},"tipo":"escritorio"}'
NUEVA="Authorization: Bearer $(campo .token)"
json PATCH /api/negocio '{"moneda":"USD"}' -H "$NUEVA"
igual "currency while it may change" USD "$(campo .moneda)"

json PUT /api/negocio/marca "$MARCA" -H "$DUENA"
igual "brand saved" 200 "$ESTADO"
igual "brand normalised" '{"colorAcento":"#2244CC","colorFondo":"#FFFFFF","colorPrimario":"#1A2B3C","mensajeBloqueo":"Pasá por la tienda.","mostrarMonto":true,"nombreVisible":"La Esperanza","telefonos":[{"etiqueta":"Cobros","numero":"+504 9999-0000"},{"numero":"2233-4455"}],"whatsapp":"+504 9999-0000"}' "$(jq -c .marca "$TMP/cuerpo")"
while IFS='|' read -r filtro campo_malo; do
  json PUT /api/negocio/marca "$(printf '%s' "$MARCA" | jq -c "$filtro")" -H "$DUENA"
  error 400 datos_invalidos "brand with $filtro"
  igual "field of $filtro" "$campo_malo" "$(campo .campo)"
done <<'TABLA'
.nombreVisible = "12345678901234567890123456789012345678901"|nombreVisible
.colorPrimario = "#EEEEEE"|colorPrimario
.colorFondo = "blanco"|colorFondo
.telefonos += [{"numero":"1234567"},{"numero":"1234567"}]|telefonos
.telefonos[0].numero = "99-AB-00"|telefonos
.whatsapp = "123"|whatsapp
.mensajePago = ("x" * 241)|mensajePago
TABLA

json PUT /api/negocio/cobranza "$POLITICA" -H "$DUENA"
igual "policy saved" 200 "$ESTADO"
igual "days from the largest" '[3,1,0]' "$(jq -c .cobranza.recordatorios.diasAntes "$TMP/cuerpo")"
igual "surcharge" 550 "$(campo .cobranza.mora.valor)"
while IFS='|' read -r filtro mensaje; do
  json PUT /api/negocio/cobranza "$(printf '%s' "$POLITICA" | jq -c "$filtro")" -H "$DUENA"
  error 400 datos_invalidos "policy with $filtro"
  igual "message of $filtro" "$mensaje" "$(campo .mensaje)"
done <<'TABLA'
.diasGracia = 31|Los días de gracia van de 0 a 30.
.bloqueoAutomatico.diasDeAtraso = 0|Los días de atraso para bloquear van de 1 a 365.
.horaEvaluacion = 13|La hora de revisión va de 6 a 12.
.mora = {"tipo":"FIJO","valor":100000001}|Ese recargo es demasiado alto para una cuota. Revisá el monto.
.mora.valor = 10001|El recargo en porcentaje va de 0,01 % a 100 %.
.recordatorios.diasAntes = []|Elegí al menos un día para el recordatorio, o apagalos.
.recordatorios.diasAntes = [7,5,3,2,1,0]|Elegí hasta 5 días de recordatorio.
TABLA

# Logo: a PNG, JPEG or WebP of 256 KB at most, answered as a data address.
PNG=$(printf '\211PNG\r\n\032\nresto' | base64 -w0)
pedir GET /api/negocio/logo -H "$DUENA"
error 404 sin_logo "no logo yet"
json PUT /api/negocio/logo "{\"tipo\":\"image/png\",\"datos\":\"$PNG\"}" -H "$DUENA"
igual "logo saved" 204 "$ESTADO"
pedir GET /api/negocio/logo -H "$COBRADOR"
igual "logo as data address" "data:image/png;base64,$PNG" "$(campo .datos)"
pedir GET /api/negocio -H "$DUENA"
igual "business has a logo" true "$(campo .tieneLogo)"
pedir GET /api/negocio/logo -H "$OTRO"
error 404 sin_logo "another business's logo"
GRANDE=$( (printf '\211PNG\r\n\032\n'; head -c 262144 /dev/zero) | base64 -w0)
printf '{"tipo":"image/png","datos":"%s"}' "$GRANDE" >"$TMP/grande.json"
while IFS='|' read -r cuerpo; do
  json PUT /api/negocio/logo "$cuerpo" -H "$DUENA"
  error 400 datos_invalidos "logo $cuerpo"
done <<TABLA
{"tipo":"image/jpeg","datos":"$PNG"}
{"tipo":"image/gif","datos":"R0lGODlh"}
{"tipo":"image/png","datos":"no es base64"}
TABLA
pedir PUT /api/negocio/logo -H "$DUENA" -H 'Content-Type: application/json' --data-binary "@$TMP/grande.json"
error 400 datos_invalidos "logo over 256 KB"
pedir DELETE /api/negocio/logo -H "$DUENA"
igual "logo removed" 204 "$ESTADO"
pedir GET /api/negocio/logo -H "$DUENA"
error 404 sin_logo "logo gone"

terminar_pruebas
