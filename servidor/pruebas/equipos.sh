#!/bin/sh
# The device routes: each caller sees its own business's devices, newest
# enrolment first, with every member the interface reads; a role without
# equipos.ver sees none, one that cannot locate sees no position; one
# device with its orders and trail; rename,
# consent, unlink and the street plan; what each role may not do; the demo
# fleet; a bad seed is refused.
. "$(dirname "$0")/apoyo.sh"
cat >"$TMP/semilla.json" <<'SEMILLA'
{"negocios":[{"id":"n1","nombre":"Uno","pais":"HN"},{"id":"n2","nombre":"Dos","pais":"SV"}],
 "usuarios":[
  {"id":"u1","nombre":"Ana","correo":"ana@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"VENDEDOR"}]},
  {"id":"u2","nombre":"Beto","correo":"beto@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"COBRADOR"}]},
  {"id":"u3","nombre":"Ciro","correo":"ciro@x.example","clave":"una-clave","negocios":[{"id":"n2","rol":"DUENO"},{"id":"n1","rol":"ADMIN"}]}],
 "equipos":[
  {"id":"e1","negocio":"n1","etiqueta":"Caja","serial":"R58A","altaHaceDias":10,"credito":{"id":"c1","codigo":"CR-0001"},
   "consentimiento":{"version":"2026-09-27","firmado":true,"localizacion":true},
   "ubicacion":{"lat":14.0818,"lon":-87.2068,"precisionM":40,"haceMin":5}},
  {"id":"e9","negocio":"n2","serial":"ZY22","etiqueta":"Vitrina"},
  {"id":"e2","negocio":"n1","serial":"R58M","manufacturer":"samsung","model":"SM-A145M","altaHaceDias":2,
   "desiredState":"RESTRICTED","reportedState":"ACTIVE","vistoHaceMin":3000,"simulacion":{"silencio":true}}]}
SEMILLA
arrancar --semilla "$TMP/semilla.json"
CLAVE=una-clave
VENDEDORA="Authorization: Bearer $(entrar ana@x.example)"
COBRADOR="Authorization: Bearer $(entrar beto@x.example)"
EN_DOS="Authorization: Bearer $(entrar ciro@x.example n2)"
ADMIN="Authorization: Bearer $(entrar ciro@x.example n1)"

pedir GET /api/devices -H "$VENDEDORA"
igual "status" 200 "$ESTADO"
igual "a bare list, the business's own, newest enrolment first" '["e2","e1"]' "$(compacto '[.[].id]')"
for clave in id serial imei nombre etiqueta manufacturer model androidVersion stale lastSeenAt desiredState \
  reportedState isDeviceOwner releasedAt createdAt releasePending releaseFailed frpActive frpSupported \
  oemUnlockAllowed frpPendiente frpFallo segundoPlanoSano exentoDeAhorro contactoMs contactoAt credito \
  consentimiento intentosFallidosOffline bloqueadoPorMora; do
  igual "every item has $clave" true "$(compacto "all(has(\"$clave\"))")"
done
igual "items as seeded" '["SM-A145M","RESTRICTED","ACTIVE"]' "$(compacto '.[0] | [.model, .desiredState, .reportedState]')"
igual "nested members kept" CR-0001 "$(campo '.[1].credito.codigo')"
igual "the business is not part of an item" false "$(campo '.[0] | has("negocio")')"
igual "50 hours without a report: stale on the server's clock" '[true,false]' "$(compacto '[.[].stale]')"
igual "a consent record is dated the day of the enrolment" true \
  "$(campo '.[1].consentimiento.fecha | test("^[0-9]{4}-[0-9]{2}-[0-9]{2}$")')"
pedir GET /api/devices -H "$EN_DOS"
igual "the other business" '["e9"]' "$(compacto '[.[].id]')"

# After a switch the list follows the session's business.
json POST /api/auth/cambiar-negocio '{"negocioId":"n1"}' -H "$EN_DOS"
pedir GET /api/devices -H "Authorization: Bearer $(campo .token)"
igual "after the switch" '["e2","e1"]' "$(compacto '[.[].id]')"

pedir GET /api/devices -H "$COBRADOR"
igual "no equipos.ver: an answer all the same" 200 "$ESTADO"
igual "no equipos.ver: no devices" '[]' "$(compacto .)"
pedir GET /api/devices
error 401 sesion "no session"

# The browser road: the cookie counts only with X-Morvasta.
json POST /api/auth/entrar '{"correo":"ana@x.example","clave":"una-clave","tipo":"web"}' -H 'X-Morvasta: 1'
C="Cookie: $(cabecera Set-Cookie | cut -d';' -f1)"
pedir GET /api/devices -H "$C" -H 'X-Morvasta: 1'
igual "with the cookie" '["e2","e1"]' "$(compacto '[.[].id]')"
pedir GET /api/devices -H "$C"
error 403 origen "cookie without X-Morvasta"

# One device: its item with the position, pending orders and trail.
pedir GET /api/devices/e1 -H "$ADMIN"
igual "one device" '["e1",14.0818,-87.2068,40,[],[]]' \
  "$(compacto '[.device.id, .device.lastLat, .device.lastLon, .device.lastAccuracyM, .pendingCommands, .lastAudit]')"
pedir GET /api/devices/e2 -H "$ADMIN"
igual "a seeded pending-free device has no position" false "$(campo '.device | has("lastLat")')"
# A position only for a role that may ask for one (it locates): the list,
# the device and its plan.
while read -r quien lista equipo plano; do
  eval "cabecera_rol=\$$quien"
  pedir GET /api/devices -H "$cabecera_rol"
  igual "$quien: positions in the list" "$lista" "$(compacto '[.[] | select(has("lastLat") or has("lastLocationAt")) | .id]')"
  pedir GET /api/devices/e1 -H "$cabecera_rol"
  igual "$quien: the device's position" "$(echo "$equipo" | tr _ ' ')" "$ESTADO $(compacto '.device // {} | [.lastLat, .lastLon, .lastAccuracyM, .lastLocationAt != null]')"
  pedir GET /api/devices/e1/mapa -H "$cabecera_rol"
  igual "$quien: the plan" "$(echo "$plano" | tr _ ' ')" "$ESTADO $(campo '.error // .lat')"
done <<'TABLA'
ADMIN ["e1"] 200_[14.0818,-87.2068,40,true] 200_14.0818
VENDEDORA [] 200_[null,null,null,false] 403_permiso
COBRADOR [] 403_[null,null,null,false] 403_permiso
TABLA
for ruta in /api/devices/e9 /api/devices/nada /api/devices/e9/mapa; do
  pedir GET "$ruta" -H "$ADMIN"
  error 404 no_encontrado "$ruta from another business or unknown"
done

# What each role may not do, called straight, as the interface would never.
while read -r quien metodo ruta cuerpo; do
  eval "cabecera_rol=\$$quien"
  json "$metodo" "$ruta" "$cuerpo" -H "$cabecera_rol"
  error 403 permiso "$quien $metodo $ruta"
done <<'TABLA'
COBRADOR GET /api/devices/e1 {}
COBRADOR GET /api/devices/e1/mapa {}
VENDEDORA GET /api/devices/e1/mapa {}
COBRADOR POST /api/devices/e1/commands {"type":"PING","reason":"x"}
COBRADOR PATCH /api/devices/e1/consentimiento {}
COBRADOR POST /api/altas {}
COBRADOR GET /api/altas/x {}
COBRADOR GET /api/negocio/ajustes {}
VENDEDORA POST /api/devices/e1/commands {"type":"LOCK","reason":"bloquear"}
VENDEDORA POST /api/devices/e1/codigo-desbloqueo {"motivo":"pagó"}
VENDEDORA PATCH /api/devices/e1/etiqueta {"etiqueta":"x"}
VENDEDORA POST /api/devices/e2/desvincular {}
ADMIN PUT /api/negocio/ajustes/cuentas-rescate {"cuentas":[]}
ADMIN PUT /api/negocio/ajustes/confirmacion-muro {}
TABLA

# Rename: trimmed, cleared with "", refused past 80 characters.
json PATCH /api/devices/e1/etiqueta '{"etiqueta":"  Doña Ana  "}' -H "$ADMIN"
igual "renamed" '200 ["Doña Ana","Doña Ana"]' "$ESTADO $(compacto '[.etiqueta, .nombre]')"
json PATCH /api/devices/e1/etiqueta '{"etiqueta":""}' -H "$ADMIN"
igual "name cleared: the row falls back to the serial" '[null,null,"R58A"]' "$(compacto '[.etiqueta, .nombre, .serial]')"
largo=$(printf 'x%.0s' $(seq 81))
for cuerpo in "{\"etiqueta\":\"$largo\"}" '{}' '{"etiqueta":5}' 'no es json'; do
  json PATCH /api/devices/e1/etiqueta "$cuerpo" -H "$ADMIN"
  error 400 datos_invalidos "rename with $cuerpo"
done
pedir GET /api/devices/e1 -H "$ADMIN"
igual "each rename in the trail, with who did it" '["RENAMED","u3"]' "$(compacto '.lastAudit[0] | [.event, .by]')"

# Consent: a seller records it (she enrols phones); location never alone.
json PATCH /api/devices/e2/consentimiento \
  '{"version":"2026-09-27","firmado":true,"localizacion":false,"fecha":"2026-10-02"}' -H "$VENDEDORA"
igual "consent recorded" '200 {"fecha":"2026-10-02","firmado":true,"localizacion":false,"version":"2026-09-27"}' \
  "$ESTADO $(compacto .consentimiento)"
for cuerpo in '{"version":"2026-09-27","firmado":false,"localizacion":true,"fecha":"2026-10-02"}' \
  '{"version":"2026-09-27","firmado":true,"localizacion":false,"fecha":"2026-02-30"}' \
  '{"version":"","firmado":true,"localizacion":false,"fecha":"2026-10-02"}' \
  '{"firmado":true,"localizacion":false,"fecha":"2026-10-02"}' '[]'; do
  json PATCH /api/devices/e2/consentimiento "$cuerpo" -H "$VENDEDORA"
  error 400 datos_invalidos "consent $cuerpo"
done

# The street plan: a real PNG around the position; none without one.
pedir GET /api/devices/e1/mapa -H "$ADMIN"
igual "plan" '200 [480,320,14.0818,-87.2068,40]' "$ESTADO $(compacto '[.ancho, .alto, .lat, .lon, .precisionM]')"
igual "plan: a zoom whose circle fits" true "$(campo '.zoom >= 3 and .zoom <= 18 and .radioPx > 0 and .radioPx <= 110')"
igual "plan: taken when the position was" true "$(campo '.tomadaEn | test("Z$")')"
campo '.imagen' >"$TMP/imagen"
contiene "plan: a data: address" "data:image/png;base64," "$(head -c 22 "$TMP/imagen")"
cut -d, -f2 "$TMP/imagen" | base64 -d >"$TMP/plano.png"
igual "plan: the image decodes" "PNG 480x320" "$(identify -format '%m %wx%h' "$TMP/plano.png" 2>&1)"
pedir GET /api/devices/e2/mapa -H "$ADMIN"
error 404 sin_ubicacion "no position, no plan"

# A locate's outcome in the trail holds the position, for those who locate.
json POST /api/devices/e1/commands '{"type":"LOCATE","reason":"pedido de ubicación"}' -H "$ADMIN"
adelantar 10000
for quien in ADMIN VENDEDORA; do
  eval "cabecera_rol=\$$quien"
  pedir GET /api/devices/e1 -H "$cabecera_rol"
  igual "$quien: the locate in the trail" \
    "$([ $quien = ADMIN ] && echo '"APPLIED" true' || echo '"APPLIED" false')" \
    "$(campo '[.lastAudit[] | select(.event == "APPLIED")][0] | "\(.event | tojson) \(.detail | has("lat") and has("lon"))"')"
done

# Unlinking is for a phone that no longer answers.
json POST /api/devices/e1/desvincular '{}' -H "$ADMIN"
error 409 equipo_en_contacto "unlinking a phone that reports"
json POST /api/devices/e2/desvincular '{}' -H "$ADMIN"
igual "a silent phone unlinked" 204 "$ESTADO"
pedir GET /api/devices -H "$ADMIN"
igual "it leaves the list" '["e1"]' "$(compacto '[.[].id]')"
pedir GET /api/devices/e2 -H "$ADMIN"
error 404 no_encontrado "an unlinked device"

# The demo fleet: every state the list tells apart.
arrancar
DUENA="Authorization: Bearer $(CLAVE=demo-1234 entrar duena@demo.example)"
pedir GET /api/devices -H "$DUENA"
igual "about twenty devices" true "$(campo 'length >= 20')"
while read -r nombre prueba; do
  igual "demo fleet: $nombre" true "$(campo "any(.[]; $prueba)")"
done <<'ESTADOS'
active .desiredState == "ACTIVE" and .reportedState == "ACTIVE" and .stale == false and .releasedAt == null
locked .desiredState == "RESTRICTED" and .reportedState == "RESTRICTED" and .bloqueadoPorMora == true
locking .desiredState == "RESTRICTED" and .reportedState == "ACTIVE" and .stale == false
waiting-silent .desiredState == "RESTRICTED" and .reportedState == "ACTIVE" and .stale == true
releasing .releasePending == true
released .releasedAt != null and .isDeviceOwner == false
release-failed .releaseFailed == true
silent .stale == true and .releasedAt == null
arrears .credito.estadoCobro == "EN_MORA" and .credito.diasAtraso > 0
no-exemption .exentoDeAhorro == false
throttled .segundoPlanoSano == false
oem-unlock .oemUnlockAllowed == true
protected .frpActive == true
unprotected .frpActive == false and .frpSupported == true and .releasedAt == null
unsupported .frpSupported == false
rescue-pending .frpPendiente == true
rescue-failed .frpFallo == true
wrong-codes .intentosFallidosOffline >= 5
no-location-consent .consentimiento.localizacion == false
no-consent .consentimiento == null
with-position has("lastLat")
ESTADOS
pedir GET /api/devices -H "Authorization: Bearer $(CLAVE=demo-1234 entrar dueno2@demo.example)"
igual "the second demo business has its own" true "$(campo 'length >= 4')"

# A base of the first stand-in (devices as one JSON column, no schema
# version) is seeded afresh: the fleet is there, nothing breaks.
arrancar --base "$TMP/vieja.sqlite"
kill "$PID"; wait "$PID"
python3 - "$TMP/vieja.sqlite" <<'VIEJA'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for tabla in ("auditoria", "ordenes", "codigos_offline", "telefonos_simulados", "altas", "cuentas_rescate",
              "muro_confirmado", "equipos"):
    db.execute("DROP TABLE " + tabla)
db.execute("CREATE TABLE equipos(id TEXT PRIMARY KEY, negocio_id TEXT NOT NULL, datos TEXT NOT NULL)")
db.execute("INSERT INTO equipos VALUES ('viejo', '6650a1b2c3d4e5f601000001', '{\"id\":\"viejo\"}')")
db.execute("PRAGMA user_version = 0")
db.commit()
VIEJA
arrancar --base "$TMP/vieja.sqlite"
pedir GET /api/devices -H "Authorization: Bearer $(CLAVE=demo-1234 entrar duena@demo.example)"
igual "an old base, seeded afresh" '200 true false' "$ESTADO $(campo 'length >= 20') $(campo 'any(.[]; .id == "viejo")')"

while IFS='|' read -r nombrado malo; do
  printf '{"negocios":[{"id":"n1","nombre":"Uno","pais":"HN"}],"usuarios":[],%s}' "$malo" >"$TMP/mala.json"
  "$SERVIDOR" --semilla "$TMP/mala.json" >/dev/null 2>"$TMP/error"
  igual "bad seed [$malo]: exit" 2 "$?"
  contiene "bad seed [$malo]: named" "$nombrado" "$(cat "$TMP/error")"
done <<'MALAS'
equipos: a list|"equipos":{}
equipo e1: negocio|"equipos":[{"id":"e1"}]
equipo e1: negocio|"equipos":[{"id":"e1","negocio":"n9"}]
equipos: a unique text id|"equipos":[{"id":"e1","negocio":"n1"},{"id":"e1","negocio":"n1"}]
equipos: a unique text id|"equipos":[{"negocio":"n1"}]
equipo e1: desiredState|"equipos":[{"id":"e1","negocio":"n1","desiredState":"LOCKED"}]
equipo e1: unknown member nombres|"equipos":[{"id":"e1","negocio":"n1","nombres":"x"}]
equipo e1: ordenes|"equipos":[{"id":"e1","negocio":"n1","ordenes":[{"reason":"x"}]}]
equipo e1: ordenes|"equipos":[{"id":"e1","negocio":"n1","ordenes":[{"type":"LOCK","reason":"x","resultado":"LISTO"}]}]
equipo e1: simulacion|"equipos":[{"id":"e1","negocio":"n1","simulacion":{"demoraMs":"mucho"}}]
equipo e1: ubicacion|"equipos":[{"id":"e1","negocio":"n1","ubicacion":{"lat":14}}]
rescate: each account|"rescate":[{"negocio":"n1","cuentas":[{"numero":1}]}]
MALAS
# A seeded order the device cannot take stops the start, naming the device.
printf '{"negocios":[{"id":"n1","nombre":"Uno","pais":"HN"}],"usuarios":[],"equipos":[{"id":"e1","negocio":"n1","ordenes":[{"type":"LOCATE","reason":"x"}]}]}' >"$TMP/mala.json"
"$SERVIDOR" --semilla "$TMP/mala.json" >/dev/null 2>"$TMP/error"
igual "impossible seeded order: exit" 1 "$?"
contiene "impossible seeded order: named" "equipo e1" "$(cat "$TMP/error")"

terminar_pruebas
