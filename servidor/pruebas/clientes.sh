#!/bin/sh
# Clients through the real binary: the form's rules checked by the server,
# a new client and changes, one client with its credits, the search
# (accents, document, phone digits) and paging across a page boundary
# while clients are added, and each business seeing only its own.
. "$(dirname "$0")/apoyo.sh"
. "$(dirname "$0")/apoyo_creditos.sh"

poner_hora 2026-03-01 10
NUEVO='{"nombre":"Rosa Amador","telefono":"9876-5432"}'
while IFS='|' read -r filtro estado codigo campo_malo quien; do
  json POST /api/clientes "$(printf '%s' "$NUEVO" | jq -c "$filtro")" -H "$(eval echo \"\$$quien\")"
  error "$estado" "$codigo" "new client with $filtro as $quien"
  igual "field of $filtro" "$campo_malo" "$(campo '.campo // ""')"
done <<'TABLA'
.nombre = "   "|400|datos_invalidos|nombre|VENDEDOR
.nombre = " R "|400|datos_invalidos|nombre|VENDEDOR
del(.nombre)|400|datos_invalidos|nombre|VENDEDOR
.nombre = ("x" * 121)|400|datos_invalidos|nombre|VENDEDOR
.correo = "rosa@correo"|400|datos_invalidos|correo|VENDEDOR
.correo = "rosa @correo.hn"|400|datos_invalidos|correo|VENDEDOR
.telefono = "9876"|400|datos_invalidos|telefono|VENDEDOR
.telefono = "9876-5432 ext 2"|400|datos_invalidos|telefono|VENDEDOR
.telefono2 = "1234567890123456"|400|datos_invalidos|telefono2|VENDEDOR
.documento = ("1" * 41)|400|datos_invalidos|documento|VENDEDOR
.direccion = ("x" * 301)|400|datos_invalidos|direccion|VENDEDOR
.notas = ("x" * 1001)|400|datos_invalidos|notas|VENDEDOR
.telefono = 98765432|400|datos_invalidos|telefono|VENDEDOR
.referencias = [{"nombre":"Luis"}]|400|datos_invalidos|referencias|VENDEDOR
.referencias = [{"telefono":"9999-0000"}]|400|datos_invalidos|referencias|VENDEDOR
.referencias = [{"nombre":"Luis","telefono":"12"}]|400|datos_invalidos|referencias|VENDEDOR
.referencias = [limit(4; repeat({"nombre":"Luis","telefono":"9999-0000"}))]|400|datos_invalidos|referencias|VENDEDOR
.referencias = "Luis"|400|datos_invalidos|referencias|VENDEDOR
.|403|permiso||COBRADOR
TABLA
igual "refused bodies created nobody" 3 "$(curl -s "$URL/api/clientes" -H "$DUENA" | jq '.items | length')"

# What the form sends, stored as the form shows it: one blank between words,
# the e-mail in lower case, blank references dropped.
json POST /api/clientes '{"nombre":"  José   María \t Peña ","correo":" JM.Pena@Correo.HN ","telefono":"(504) 9999-8888",
  "telefono2":null,"documento":"0801-1985-00001","direccion":"  Col. Kennedy, frente a la pulpería ","notas":"",
  "referencias":[{"nombre":" Luis ","telefono":"9999-0000","relacion":"hermano"},{"nombre":"","telefono":" ","relacion":null},
                 {"nombre":"Marta","telefono":"+504 3333-2222"}]}' -H "$VENDEDOR"
igual "created" 201 "$ESTADO"
NUEVO_ID=$(campo .id)
igual "as stored" '{"correo":"jm.pena@correo.hn","direccion":"Col. Kennedy, frente a la pulpería","documento":"0801-1985-00001","nombre":"José María Peña","notas":null,"referencias":[{"nombre":"Luis","relacion":"hermano","telefono":"9999-0000"},{"nombre":"Marta","relacion":null,"telefono":"+504 3333-2222"}],"telefono":"(504) 9999-8888","telefono2":null}' \
  "$(jq -c 'del(.id, .createdAt, .updatedAt)' "$TMP/cuerpo")"
igual "times" true "$(jq '.createdAt == .updatedAt and (.createdAt | test("^2026-"))' "$TMP/cuerpo")"

# Changes: only the members sent; null clears.
poner_hora 2026-03-02 10
json PATCH "/api/clientes/$NUEVO_ID" '{"telefono":"9999-7777","direccion":null,"referencias":[]}' -H "$VENDEDOR"
igual "changed" '200 José María Peña 9999-7777 null 0 0801-1985-00001 true' \
  "$ESTADO $(jq -r '"\(.nombre) \(.telefono) \(.direccion) \(.referencias | length) \(.documento) \(.updatedAt > .createdAt)"' "$TMP/cuerpo")"
while IFS='|' read -r ruta cuerpo estado codigo quien; do
  json PATCH "$ruta" "$cuerpo" -H "$(eval echo \"\$$quien\")"
  error "$estado" "$codigo" "PATCH $ruta $cuerpo as $quien"
done <<TABLA
/api/clientes/$NUEVO_ID|{"nombre":""}|400|datos_invalidos|VENDEDOR
/api/clientes/$NUEVO_ID|{"correo":"x"}|400|datos_invalidos|VENDEDOR
/api/clientes/$NUEVO_ID|[1]|400|datos_invalidos|VENDEDOR
/api/clientes/$NUEVO_ID|{"notas":"x"}|403|permiso|COBRADOR
/api/clientes/k9|{"notas":"x"}|404|no_encontrado|VENDEDOR
/api/clientes/k1|{"notas":"x"}|404|no_encontrado|OTRO
TABLA
pedir GET "/api/clientes/$NUEVO_ID" -H "$COBRADOR"
igual "a refused change changed nothing" "9999-7777 jm.pena@correo.hn José María Peña" \
  "$(jq -r '"\(.cliente.telefono) \(.cliente.correo) \(.cliente.nombre)"' "$TMP/cuerpo")"

# One client with its credits, as the list reads them.
nuevo_credito >/dev/null
nuevo_credito '.articulo = "Cámara digital"' >/dev/null
pedir GET /api/clientes/k1 -H "$COBRADOR"
igual "the client's credits" '200 José Peña ["C-0002","C-0001"] POR_VENCER' \
  "$ESTADO $(jq -r '.cliente.nombre' "$TMP/cuerpo") $(jq -c '[.creditos[].codigo]' "$TMP/cuerpo") $(jq -r '.creditos[0].estadoCobro' "$TMP/cuerpo")"
pedir GET /api/clientes/k2 -H "$COBRADOR"
igual "no credits yet" '[]' "$(jq -c .creditos "$TMP/cuerpo")"
pedir GET /api/clientes/k9 -H "$DUENA"
error 404 no_encontrado "another business's client"

# Search: the name with or without accents, the document, the phones' digits.
while IFS='|' read -r q esperado; do
  pedir GET "/api/clientes?q=$q" -H "$COBRADOR"
  igual "search [$q]" "$esperado" "$(jq -c '[.items[].nombre]' "$TMP/cuerpo")"
done <<'TABLA'
pena|["José María Peña","José Peña"]
PE%C3%91A|["José María Peña","José Peña"]
jose%20maria|["José María Peña"]
Jose%CC%81%20Pen%CC%83a|["José Peña"]
0801-1990|["José Peña"]
0801199012345|["José Peña"]
9999%208888|["José Peña"]
9999-7777|["José María Peña"]
999|[]
3333-4444|["Ana Castillo"]
samsung|[]
zzz|[]
%20%20|["Ana Castillo","José María Peña","José Peña","Muchos Créditos"]
TABLA

# Paging: 70 clients more, in pages of 30 by name, while two arrive between
# the first and the second page: one sorted before the place reached (not
# listed: it came after that page was read), one after it (listed). No
# client twice, none of the first ones lost.
: >"$TMP/alta.curl"
i=1
while [ $i -le 70 ]; do
  [ $i -gt 1 ] && echo next >>"$TMP/alta.curl"
  nombre=$(printf 'Cliente %03d' $((i * 37 % 71)))
  [ $((i % 10)) -eq 0 ] && nombre="Ángel $nombre"
  printf 'url = "%s/api/clientes"\nheader = "%s"\nheader = "Content-Type: application/json"\ndata = "{\\"nombre\\":\\"%s\\"}"\noutput = "/dev/null"\nwrite-out = "%%{http_code}\\n"\n' \
    "$URL" "$DUENA" "$nombre" >>"$TMP/alta.curl"
  i=$((i + 1))
done
igual "70 clients" 70 "$(curl -s -K "$TMP/alta.curl" | grep -c 201)"

# paginar QUERY FILE: the ids of every page of /api/clientes?QUERY, in order.
paginar() {
  paginas "/api/clientes?$1" "$DUENA" "$TMP/items"
  jq -r .id "$TMP/items" >"$2"
}
paginar "" "$TMP/antes"
igual "every client once" "74 74" "$(wc -l <"$TMP/antes" | tr -d ' ') $(sort -u "$TMP/antes" | wc -l | tr -d ' ')"
pedir GET /api/clientes -H "$DUENA"
igual "by name without accents" '["Ana Castillo","Ángel Cliente 004","Ángel Cliente 015"]' "$(jq -c '[.items[:3][].nombre]' "$TMP/cuerpo")"
jq -r '.items[].id' "$TMP/cuerpo" >"$TMP/durante"
CURSOR=$(campo .siguiente)
json POST /api/clientes '{"nombre":"AAA Primero"}' -H "$DUENA"
json POST /api/clientes '{"nombre":"Zoila Última"}' -H "$DUENA"
ZOILA=$(campo .id)
while [ "$CURSOR" != null ]; do
  pedir GET "/api/clientes?cursor=$CURSOR" -H "$DUENA"
  jq -r '.items[].id' "$TMP/cuerpo" >>"$TMP/durante"
  CURSOR=$(campo .siguiente)
done
igual "no client twice while others arrive" "$(wc -l <"$TMP/durante" | tr -d ' ')" "$(sort -u "$TMP/durante" | wc -l | tr -d ' ')"
igual "none of the first ones lost" "" "$(sort "$TMP/durante" | comm -13 - "$(sort "$TMP/antes" >"$TMP/antes.s"; echo "$TMP/antes.s")")"
igual "one that sorts after the place reached is listed" 1 "$(grep -c "^$ZOILA\$" "$TMP/durante")"
paginar "q=cliente" "$TMP/buscados"
igual "a search over pages" "70 70" "$(wc -l <"$TMP/buscados" | tr -d ' ') $(sort -u "$TMP/buscados" | wc -l | tr -d ' ')"
for malo in zz abc 6162 "61%1f62"; do
  pedir GET "/api/clientes?cursor=$malo" -H "$DUENA"
  error 400 datos_invalidos "cursor $malo"
done

# A client's new name reaches the device list, whose phones show their
# credit's client.
nuevo_credito '.clienteId = "k3" | .deviceIds = ["e1"]' >/dev/null
json PATCH /api/clientes/k3 '{"nombre":"Muchas Cuentas"}' -H "$VENDEDOR"
pedir GET /api/devices -H "$DUENA"
igual "the phone's credit names the client as now" "Muchas Cuentas" \
  "$(jq -r '.[] | select(.id == "e1") | .credito.clienteNombre' "$TMP/cuerpo")"

# Each business sees only its own.
pedir GET /api/clientes -H "$OTRO"
igual "another business's list" '["Cliente Ajeno"]' "$(jq -c '[.items[].nombre]' "$TMP/cuerpo")"
pedir GET /api/clientes
error 401 sesion "no session"

# Each person once: a document already on file in the business (written
# with other blanks, dashes or case) is refused naming who holds it, on a
# new client and on a change; another business may hold it too. What a
# clerk types for "no document" (no digit, or only zeros) is kept as typed
# and never taken for someone's.
while IFS='|' read -r metodo ruta cuerpo quien estado; do
  json "$metodo" "$ruta" "$cuerpo" -H "$(eval echo \"\$$quien\")"
  igual "$metodo $ruta $cuerpo as $quien" "$estado" "$ESTADO $(campo '.error // .documento')"
  case $estado in
    *documento_repetido) igual "who holds it, $cuerpo" "documento «José Peña»" "$(campo .campo) $(campo .mensaje | grep -o '«[^»]*»')" ;;
  esac
done <<TABLA
POST|/api/clientes|{"nombre":"Otro Peña","documento":"0801-1990-12345"}|VENDEDOR|409 documento_repetido
POST|/api/clientes|{"nombre":"Otro Peña","documento":" 0801 1990 12345 "}|VENDEDOR|409 documento_repetido
POST|/api/clientes|{"nombre":"Otro Peña","documento":"08011990-12345"}|DUENA|409 documento_repetido
PATCH|/api/clientes/$NUEVO_ID|{"documento":"0801199012345"}|VENDEDOR|409 documento_repetido
PATCH|/api/clientes/$NUEVO_ID|{"documento":"0801 1985 00001"}|VENDEDOR|200 0801 1985 00001
PATCH|/api/clientes/k1|{"notas":"sin cambiar el documento"}|VENDEDOR|200 0801-1990-12345
POST|/api/clientes|{"nombre":"Otro Peña","documento":"0801-1990-12346"}|VENDEDOR|201 0801-1990-12346
POST|/api/clientes|{"nombre":"José Peña","documento":"0801-1990-12345"}|OTRO|201 0801-1990-12345
POST|/api/clientes|{"nombre":"Sin Papeles Uno","documento":"N/A"}|VENDEDOR|201 N/A
POST|/api/clientes|{"nombre":"Sin Papeles Dos","documento":"n/a"}|VENDEDOR|201 n/a
POST|/api/clientes|{"nombre":"Sin Papeles Tres","documento":"S/N"}|VENDEDOR|201 S/N
POST|/api/clientes|{"nombre":"Sin Papeles Cuatro","documento":"S/N"}|VENDEDOR|201 S/N
POST|/api/clientes|{"nombre":"Sin Papeles Cinco","documento":"0"}|VENDEDOR|201 0
POST|/api/clientes|{"nombre":"Sin Papeles Seis","documento":"0"}|VENDEDOR|201 0
POST|/api/clientes|{"nombre":"Sin Papeles Ocho","documento":"0000-0000-00000"}|VENDEDOR|201 0000-0000-00000
POST|/api/clientes|{"nombre":"Sin Papeles Siete","documento":"-"}|VENDEDOR|201 -
PATCH|/api/clientes/k2|{"documento":"N/A"}|VENDEDOR|200 N/A
TABLA
igual "a refused change kept the document" "0801 1985 00001" "$(curl -s "$URL/api/clientes/$NUEVO_ID" -H "$DUENA" | jq -r .cliente.documento)"

terminar_pruebas
