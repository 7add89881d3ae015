#!/bin/sh
# The device list: each caller sees its own business's devices, as the
# seed holds them and in its order; a role without equipos.ver sees none;
# a bad seed is refused.
. "$(dirname "$0")/apoyo.sh"
cat >"$TMP/semilla.json" <<'SEMILLA'
{"negocios":[{"id":"n1","nombre":"Uno","pais":"HN"},{"id":"n2","nombre":"Dos","pais":"SV"}],
 "usuarios":[
  {"id":"u1","nombre":"Ana","correo":"ana@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"VENDEDOR"}]},
  {"id":"u2","nombre":"Beto","correo":"beto@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"COBRADOR"}]},
  {"id":"u3","nombre":"Ciro","correo":"ciro@x.example","clave":"una-clave","negocios":[{"id":"n2","rol":"DUENO"},{"id":"n1","rol":"ADMIN"}]}],
 "equipos":[
  {"id":"e2","negocio":"n1","serial":"R58M","manufacturer":"samsung","model":"SM-A145M","desiredState":"RESTRICTED","reportedState":"ACTIVE","lastSeenAt":"2026-05-01T12:00:00Z"},
  {"id":"e9","negocio":"n2","serial":"ZY22","etiqueta":"Vitrina"},
  {"id":"e1","negocio":"n1","nombre":"Caja","credito":{"id":"c1","codigo":"CR-0001"}}]}
SEMILLA
compacto() { jq -c "$1" "$TMP/cuerpo"; }
arrancar --semilla "$TMP/semilla.json"
CLAVE=una-clave
VENDEDORA="Authorization: Bearer $(entrar ana@x.example)"
COBRADOR="Authorization: Bearer $(entrar beto@x.example)"
EN_DOS="Authorization: Bearer $(entrar ciro@x.example n2)"

pedir GET /api/devices -H "$VENDEDORA"
igual "status" 200 "$ESTADO"
igual "a bare list, the business's own, in the seed's order" '["e2","e1"]' "$(compacto '[.[].id]')"
igual "items as the seed holds them" SM-A145M "$(campo '.[0].model')"
igual "nested members kept" CR-0001 "$(campo '.[1].credito.codigo')"
igual "the business is not part of an item" false "$(campo '.[0] | has("negocio")')"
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

# The demo seed has no devices yet.
arrancar
pedir GET /api/devices -H "Authorization: Bearer $(CLAVE=demo-1234 entrar duena@demo.example)"
igual "demo seed" '[]' "$(compacto .)"

for malo in '"equipos":{}' '"equipos":[{"id":"e1"}]' '"equipos":[{"id":"e1","negocio":"n9"}]' \
  '"equipos":[{"id":"e1","negocio":"n1"},{"id":"e1","negocio":"n1"}]' '"equipos":[{"negocio":"n1"}]'; do
  printf '{"negocios":[{"id":"n1","nombre":"Uno","pais":"HN"}],"usuarios":[],%s}' "$malo" >"$TMP/mala.json"
  "$SERVIDOR" --semilla "$TMP/mala.json" >/dev/null 2>"$TMP/error"
  igual "bad seed [$malo]: exit" 2 "$?"
  contiene "bad seed [$malo]: named" "equipo" "$(cat "$TMP/error")"
done

terminar_pruebas
