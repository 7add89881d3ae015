#!/bin/sh
# Journal upload with its credential, the update check, the required
# version and the 426 gate.
. "$(dirname "$0")/apoyo.sh"
CREDENCIAL=0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef
arrancar --credencial-diario "$CREDENCIAL"

LOTE='{"build":"b","instalacion":"mor_0123456789ab","lineas":[{"seq":1,"evento":"a"},{"seq":2,"evento":"b"}],"origen":"pc","sesion":"s1","so":"Linux","tEnvio":1,"version":"2.2.0"}'
while IFS='|' read -r autorizacion estado; do
  json POST /api/diario "$LOTE" -H 'X-Morvasta: 1' ${autorizacion:+-H "Authorization: $autorizacion"}
  error "$estado" credencial "journal with [$autorizacion]"
done <<'TABLA'
|401
Basic abc|401
Bearer 0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdee|403
Bearer |401
TABLA
json POST /api/diario "$LOTE" -H "Authorization: Bearer $CREDENCIAL"
igual "journal accepted" 200 "$ESTADO"
igual "entries received" 2 "$(campo .recibidas)"
json POST /api/diario "$LOTE" -H "Authorization: Bearer  $CREDENCIAL "
igual "the same batch again" 2 "$(campo .repetidas)"
igual "stored once" '["a","b"]' "$(curl -s "$URL/__prueba/diario" | jq -c '[.[].linea.evento]')"
igual "stored with its batch" mor_0123456789ab "$(curl -s "$URL/__prueba/diario" | jq -r '.[0].instalacion')"
json POST /api/diario '{"lineas":"x"}' -H "Authorization: Bearer $CREDENCIAL"
error 400 datos_invalidos "a batch without its data"

# Update check: 204 without a newer record, the record when there is one.
pedir GET '/api/escritorio/actualizacion?version=2.2.0&variante=normal&target=windows&arch=x86_64'
igual "no update" 204 "$ESTADO"
json PUT /__prueba/actualizaciones '[{"version":"2.3.0","notes":"n","pub_date":"2026-01-05T00:00:00Z","url":"https://morvasta.app/x.msi","signature":"s","obligatoria":true,"novedades":[{"version":"2.3.0","fecha":"2026-01-05","notas":"Mejoras"}]},{"version":"2.4.0","target":"linux","url":"u","signature":"s"}]'
igual "records set" 204 "$ESTADO"
pedir GET '/api/escritorio/actualizacion?version=2.2.0&variante=normal&target=windows&arch=x86_64' -H 'X-Morvasta-Version: 2.2.0'
igual "update found" 200 "$ESTADO"
igual "the newest for windows" 2.3.0 "$(campo .version)"
igual "mandatory flag kept" true "$(campo .obligatoria)"
pedir GET '/api/escritorio/actualizacion?version=2.3.0&target=windows&arch=x86_64'
igual "up to date" 204 "$ESTADO"
pedir GET '/api/escritorio/actualizacion?version=2.3.1&target=linux'
igual "linux record" 2.4.0 "$(campo .version)"
pedir GET '/api/escritorio/actualizacion?target=windows'
error 400 datos_invalidos "check without a version"
json PUT /__prueba/actualizaciones '[{"version":"dos"}]'
error 400 datos_invalidos "a record without a version"

pedir GET /api/escritorio/version
igual "no minimum" null "$(campo .minima)"
igual "download page" https://morvasta.app/descargar "$(campo .url)"

# The gate: a program below the minimum gets 426 with the download page,
# except on the routes that lead it to the new version.
arrancar --version-minima 2.3.0 --url-descarga https://morvasta.app/descargar/2.3.0 --credencial-diario "$CREDENCIAL"
T=$(entrar duena@demo.example)
while IFS='|' read -r version estado; do
  pedir GET /api/auth/yo -H "Authorization: Bearer $T" ${version:+-H "X-Morvasta-Version: $version"}
  igual "yo with version [$version]" "$estado" "$ESTADO"
done <<'TABLA'
2.2.0|426
2.2.9|426
x.y|426
2.3.0|200
2.10.0|200
|200
TABLA
pedir GET /api/auth/yo -H "Authorization: Bearer $T" -H 'X-Morvasta-Version: 2.2.0'
error 426 actualizar "below the minimum"
igual "where to download" https://morvasta.app/descargar/2.3.0 "$(campo .url)"
json POST /api/auth/entrar '{"correo":"duena@demo.example","clave":"demo-1234","tipo":"escritorio"}' -H 'X-Morvasta-Version: 2.2.0'
error 426 actualizar "sign-in below the minimum"
pedir GET '/api/escritorio/actualizacion?version=2.2.0' -H 'X-Morvasta-Version: 2.2.0'
igual "the update check stays open" 204 "$ESTADO"
pedir GET /api/escritorio/version -H 'X-Morvasta-Version: 2.2.0'
igual "the version answer stays open" 2.3.0 "$(campo .minima)"
json POST /api/diario "$LOTE" -H "Authorization: Bearer $CREDENCIAL" -H 'X-Morvasta-Version: 2.2.0'
igual "the journal stays open" 200 "$ESTADO"

# Without a configured credential every upload is refused.
arrancar --credencial-diario ""
json POST /api/diario "$LOTE" -H "Authorization: Bearer $CREDENCIAL"
error 403 credencial "journal with no credential configured"

terminar_pruebas
