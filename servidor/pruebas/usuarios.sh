#!/bin/sh
# The business's people through the real binary: who may change whom, as
# one table run from a fresh seed each row; sessions closed when someone is
# switched off or gets a new password; new people and accounts that already
# work elsewhere.
. "$(dirname "$0")/apoyo.sh"
CLAVE=una-clave
# Two owners, a second administrator, someone switched off, and someone who
# also owns the other business.
jq -c '.usuarios += [
  {"id":"u-duena2","nombre":"Rosa Duarte","correo":"duena2@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"DUENO"}]},
  {"id":"u-admin2","nombre":"Pedro Ríos","correo":"admin2@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"ADMIN"}]},
  {"id":"u-inactivo","nombre":"Tomás Bú","correo":"inactivo@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"COBRADOR","activo":false}]},
  {"id":"u-ambos","nombre":"Ana Ambos","correo":"ambos@x.example","clave":"una-clave","negocios":[{"id":"n1","rol":"VENDEDOR"},{"id":"n2","rol":"DUENO"}]}]' \
  "$(dirname "$0")/semilla_cartera.json" >"$TMP/semilla.json"
arrancar --semilla "$TMP/semilla.json"

reiniciar() { curl -s -X POST "$URL/__prueba/reiniciar" >/dev/null; }
# como ROLE: a bearer header for that seeded person of business n1.
como() {
  case $1 in
    DUENA) c=duena ;; DUENA2) c=duena2 ;; ADMIN) c=admin ;; ADMIN2) c=admin2 ;;
    VENDEDOR) c=vendedor ;; COBRADOR) c=cobrador ;;
  esac
  echo "Authorization: Bearer $(entrar $c@x.example n1)"
}

# Who may change whom: the owner anyone but herself, an administrator only
# sellers and collectors (and only into those roles), nobody else anyone.
while IFS='|' read -r quien objetivo cuerpo estado resultado; do
  reiniciar
  json PATCH "/api/usuarios/$objetivo" "$cuerpo" -H "$(como "$quien")"
  if [ "$estado" = 200 ]; then
    igual "$quien changes $objetivo with $cuerpo" "200 $resultado" "$ESTADO $(jq -r '"\(.rol) \(.activo)"' "$TMP/cuerpo")"
  else
    error "$estado" "$resultado" "$quien changes $objetivo with $cuerpo"
  fi
done <<'TABLA'
DUENA|u-duena|{"rol":"ADMIN"}|403|permiso
DUENA|u-duena|{"clave":"otra-clave-1"}|403|permiso
DUENA|u-duena2|{"rol":"ADMIN"}|200|ADMIN true
DUENA|u-duena2|{"activo":false}|200|DUENO false
DUENA|u-admin|{"rol":"DUENO"}|200|DUENO true
DUENA|u-vendedor|{"rol":"COBRADOR"}|200|COBRADOR true
DUENA|u-vendedor|{"clave":"otra-clave-1"}|200|VENDEDOR true
DUENA|u-inactivo|{"rol":"VENDEDOR"}|409|usuario_inactivo
DUENA|u-inactivo|{"clave":"otra-clave-1"}|409|usuario_inactivo
DUENA|u-inactivo|{"activo":true}|200|COBRADOR true
DUENA|u-ambos|{"activo":false}|200|VENDEDOR false
DUENA|u-ambos|{"clave":"otra-clave-1"}|403|permiso
DUENA|u-otro|{"activo":false}|404|no_encontrado
DUENA|u-vendedor|{"rol":"JEFE"}|400|datos_invalidos
DUENA|u-vendedor|{"activo":"no"}|400|datos_invalidos
DUENA|u-vendedor|{"clave":"corta"}|400|datos_invalidos
DUENA|u-vendedor|{"rol":"ADMIN","activo":true}|400|datos_invalidos
DUENA|u-vendedor|{}|400|datos_invalidos
DUENA|u-vendedor|{"nombre":"Otro"}|400|datos_invalidos
ADMIN|u-duena|{"activo":false}|403|permiso
ADMIN|u-duena|{"clave":"otra-clave-1"}|403|permiso
ADMIN|u-admin2|{"rol":"VENDEDOR"}|403|permiso
ADMIN|u-admin|{"activo":false}|403|permiso
ADMIN|u-vendedor|{"rol":"ADMIN"}|403|permiso
ADMIN|u-vendedor|{"rol":"DUENO"}|403|permiso
ADMIN|u-vendedor|{"rol":"COBRADOR"}|200|COBRADOR true
ADMIN|u-cobrador|{"activo":false}|200|COBRADOR false
ADMIN|u-cobrador|{"clave":"otra-clave-1"}|200|COBRADOR true
VENDEDOR|u-cobrador|{"activo":false}|403|permiso
COBRADOR|u-vendedor|{"rol":"COBRADOR"}|403|permiso
TABLA

# The business always keeps an active owner: the last one cannot be demoted
# or switched off by anyone, herself included.
reiniciar
DUENA=$(como DUENA)
json PATCH /api/usuarios/u-duena2 '{"activo":false}' -H "$DUENA"
for cuerpo in '{"rol":"ADMIN"}' '{"activo":false}'; do
  json PATCH /api/usuarios/u-duena "$cuerpo" -H "$(como DUENA2 2>/dev/null)"
  error 401 sesion "a switched-off owner"
  json PATCH /api/usuarios/u-duena "$cuerpo" -H "$DUENA"
  error 403 permiso "the last owner herself with $cuerpo"
  json PATCH /api/usuarios/u-duena "$cuerpo" -H "$(como ADMIN)"
  error 403 permiso "an administrator on the last owner with $cuerpo"
done
pedir GET /api/usuarios -H "$DUENA"
igual "one active owner" 1 "$(jq '[.[] | select(.rol == "DUENO" and .activo)] | length' "$TMP/cuerpo")"

# Switching someone off closes their sessions in this business, on the
# desktop and in the browser; switching them on again does not revive them.
reiniciar
DUENA=$(como DUENA)
V1=$(como VENDEDOR)
V2=$(como VENDEDOR)
curl -s -c "$TMP/galletas" -X POST "$URL/api/auth/entrar" -H 'X-Morvasta: 1' -H 'Content-Type: application/json' \
  --data-binary '{"correo":"vendedor@x.example","clave":"una-clave","tipo":"web"}' >/dev/null
A_N1="Authorization: Bearer $(entrar ambos@x.example n1)"
A_N2="Authorization: Bearer $(entrar ambos@x.example n2)"
json PATCH /api/usuarios/u-vendedor '{"activo":false}' -H "$DUENA"
json PATCH /api/usuarios/u-ambos '{"activo":false}' -H "$DUENA"
for s in "$V1" "$V2" "$A_N1"; do
  pedir GET /api/auth/yo -H "$s"
  igual "a session of someone switched off" 401 "$ESTADO"
done
pedir GET /api/auth/yo -b "$TMP/galletas" -H 'X-Morvasta: 1'
igual "the browser session too" 401 "$ESTADO"
pedir GET /api/auth/yo -H "$A_N2"
igual "the other business's session stays" "200 n2" "$ESTADO $(campo .negocio.id)"
json POST /api/auth/entrar '{"correo":"vendedor@x.example","clave":"una-clave","tipo":"escritorio"}'
error 403 sin_negocio "signing in while switched off"
json PATCH /api/usuarios/u-vendedor '{"activo":true}' -H "$DUENA"
pedir GET /api/auth/yo -H "$V1"
igual "switched on again: the old session stays closed" 401 "$ESTADO"
igual "switched on again: a new sign-in works" true "$([ -n "$(entrar vendedor@x.example)" ] && echo true)"

# A new password closes every session of that person and replaces the old one.
V1=$(como VENDEDOR)
json PATCH /api/usuarios/u-vendedor '{"clave":"clave-nueva-1"}' -H "$DUENA"
igual "password set" 200 "$ESTADO"
pedir GET /api/auth/yo -H "$V1"
igual "their session closed" 401 "$ESTADO"
pedir GET /api/auth/yo -H "$DUENA"
igual "the owner's stays" 200 "$ESTADO"
igual "the old password" "" "$(entrar vendedor@x.example)"
igual "the new one" true "$([ -n "$(CLAVE=clave-nueva-1 entrar vendedor@x.example)" ] && echo true)"

# New people.
reiniciar
DUENA=$(como DUENA)
ADMIN=$(como ADMIN)
json POST /api/usuarios '{"nombre":"  Carla   Núñez ","correo":" Carla@Correo.HN ","rol":"COBRADOR","clave":"primera-clave"}' -H "$ADMIN"
igual "a new collector" '201 {"activo":true,"correo":"carla@correo.hn","nombre":"Carla Núñez","rol":"COBRADOR","ultimoIngresoAt":null}' \
  "$ESTADO $(jq -c 'del(.id)' "$TMP/cuerpo")"
igual "she enters with that password" COBRADOR \
  "$(curl -s -X POST "$URL/api/auth/entrar" -H 'Content-Type: application/json' --data-binary '{"correo":"carla@correo.hn","clave":"primera-clave","tipo":"escritorio"}' | jq -r .usuario.rol)"
pedir GET /api/usuarios -H "$DUENA"
igual "her first entry" true "$(jq '[.[] | select(.correo == "carla@correo.hn")][0].ultimoIngresoAt | test("^20")' "$TMP/cuerpo")"
igual "the list: active first, then by role" '["DUENO","DUENO","ADMIN","ADMIN","VENDEDOR","VENDEDOR","COBRADOR","COBRADOR","COBRADOR"]' \
  "$(jq -c '[.[] | .rol]' "$TMP/cuerpo")"
igual "the one switched off last" "u-inactivo false" "$(jq -r '.[-1] | "\(.id) \(.activo)"' "$TMP/cuerpo")"
curl -s -X DELETE "$URL/__prueba/correos" >/dev/null
json POST /api/usuarios '{"nombre":"Otro Nombre","correo":"OTRO@x.example","rol":"VENDEDOR","clave":"no-se-usa-1"}' -H "$DUENA"
igual "an account from another business joins" '201 true Jorge Alvarado VENDEDOR' \
  "$ESTADO $(jq -r '"\(.cuentaExistente) \(.nombre) \(.rol)"' "$TMP/cuerpo")"
igual "told by e-mail" "otro@x.example" "$(curl -s "$URL/__prueba/correos" | jq -r '.[0].para')"
igual "the password typed was not used" "" "$(CLAVE=no-se-usa-1 entrar otro@x.example)"
igual "it chooses between its businesses" true \
  "$(curl -s -X POST "$URL/api/auth/entrar" -H 'Content-Type: application/json' --data-binary '{"correo":"otro@x.example","clave":"una-clave","tipo":"escritorio"}' | jq .elegirNegocio)"
while IFS='|' read -r quien cuerpo estado codigo; do
  json POST /api/usuarios "$cuerpo" -H "$(como "$quien")"
  error "$estado" "$codigo" "$quien adds $cuerpo"
done <<'TABLA'
DUENA|{"nombre":"Otro Nombre","correo":"otro@x.example","rol":"VENDEDOR","clave":"una-clave-1"}|409|ya_en_el_negocio
DUENA|{"nombre":"Tomás","correo":"inactivo@x.example","rol":"VENDEDOR","clave":"una-clave-1"}|409|ya_en_el_negocio
ADMIN|{"nombre":"Jefa Nueva","correo":"jefa@x.example","rol":"ADMIN","clave":"una-clave-1"}|403|permiso
ADMIN|{"nombre":"Jefa Nueva","correo":"jefa@x.example","rol":"DUENO","clave":"una-clave-1"}|403|permiso
DUENA|{"nombre":"J","correo":"jefa@x.example","rol":"ADMIN","clave":"una-clave-1"}|400|datos_invalidos
DUENA|{"nombre":"Jefa Nueva","correo":"jefa@x","rol":"ADMIN","clave":"una-clave-1"}|400|datos_invalidos
DUENA|{"nombre":"Jefa Nueva","correo":"jefa@x.example","rol":"JEFA","clave":"una-clave-1"}|400|datos_invalidos
DUENA|{"nombre":"Jefa Nueva","correo":"jefa@x.example","rol":"ADMIN","clave":"corta"}|400|datos_invalidos
VENDEDOR|{"nombre":"Jefa Nueva","correo":"jefa@x.example","rol":"COBRADOR","clave":"una-clave-1"}|403|permiso
TABLA
json POST /api/usuarios '{"nombre":"Jefa Nueva","correo":"jefa@x.example","rol":"ADMIN","clave":"una-clave-1"}' -H "$DUENA"
igual "the owner adds an administrator" "201 ADMIN" "$ESTADO $(campo .rol)"
pedir GET /api/usuarios -H "$(como COBRADOR)"
error 403 permiso "a collector lists the people"
pedir GET /api/usuarios -H "Authorization: Bearer $(entrar otro@x.example n2)"
igual "another business's people" '["u-ambos","u-otro"]' "$(jq -c '[.[].id]' "$TMP/cuerpo")"

terminar_pruebas
