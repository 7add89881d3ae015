#!/bin/sh
# Link and map opening through the real dispatcher, with a recording
# xdg-open first on PATH. Arguments: morvasta-invocar, an allowed site, the
# start of the map-search address.
set -u
invocar=$1 sitio=$2 mapa=$3
. "$(dirname "$0")/hogar.sh"
mkdir "$tmp/bin" "$tmp/vacio" "$tmp/aqui"
# Writes "count|arg|...|" once the whole line is ready.
printf '#!/bin/sh\nprintf "%%s|" "$#" "$@" > "%s/abierto.tmp" && mv "%s/abierto.tmp" "%s/abierto"\n' \
  "$tmp" "$tmp" "$tmp" > "$tmp/bin/xdg-open"
chmod +x "$tmp/bin/xdg-open"
ruta_de_programas="$tmp/bin:$PATH"
# Run from a folder of its own: a shell reading the address would leave
# its files here.
carpeta="$tmp/aqui"
abierto() {  # expected recording, which it then removes
  esperar_archivo "$tmp/abierto"
  [ "$(cat "$tmp/abierto" 2>/dev/null)" = "$1" ] || falla "xdg-open got [$(cat "$tmp/abierto" 2>/dev/null)], expected [$1]"
  rm -f "$tmp/abierto"
}

# Text a shell would run or expand reaches the opener unchanged, as one argument.
enlace="https://$sitio/?text=\$(touch\${IFS}hecho);touch\${IFS}hecho2&x=%PATH%&y=\`id\`"
comprobar 0 null abrir_enlace "{\"url\":\" $enlace \"}"
abierto "1|$enlace|"
[ -z "$(ls "$tmp/aqui")" ] || falla "something ran the address: $(ls "$tmp/aqui")"

correo='mailto:cobros@tienda.com.hn?subject=Cuota;vencida&body=$(id)%26%25HOME%25'
comprobar 0 null abrir_enlace "{\"url\":\"$correo\"}"
abierto "1|$correo|"

comprobar 0 null abrir_enlace '{"url":"TEL:+504 (9999) 12-34"}'
abierto "1|tel:+50499991234|"

comprobar 2 '"Ese enlace no se puede abrir desde Morvasta."' abrir_enlace "{\"url\":\"https://$sitio:8443/\"}"
comprobar 2 '"Ese enlace no se puede abrir desde Morvasta."' abrir_enlace '{"url":"file:///etc/passwd"}'

comprobar 0 null abrir_en_navegador '{"lat":0,"lon":0}'
abierto "1|${mapa}0.000000,0.000000|"
comprobar 0 null abrir_en_navegador '{"lat":-14.0723,"lon":180}'
abierto "1|${mapa}-14.072300,180.000000|"
comprobar 2 '"La posición no es válida"' abrir_en_navegador '{"lat":90.0000001,"lon":0}'

ruta_de_programas="$tmp/vacio"
comprobar 2 '"No se pudo abrir el navegador: No such file or directory"' abrir_en_navegador '{"lat":1,"lon":2}'

terminar
