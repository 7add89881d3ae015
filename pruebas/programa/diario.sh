#!/bin/sh
# The journal, cable-log and program-information commands through the real
# dispatcher, each run a process of its own, in a home of their own.
set -u
invocar=$1
. "$(dirname "$0")/hogar.sh"
logs="$XDG_DATA_HOME/work.brenik.morvasta/logs"

# The program describes itself in four keys, in order, with the same
# installation id in every run.
so="$(uname -sr) · WebKitGTK $(pkg-config --modversion webkit2gtk-4.1)"
primera=$("$invocar" version_del_programa '{}')
id=$(cat "$XDG_CONFIG_HOME/work.brenik.morvasta/instalacion.txt")
echo "$id" | grep -Eqx 'mor_[0-9a-f]{12}' || falla "installation id [$id]"
[ "$primera" = "{\"version\":\"2.2.0\",\"build\":\"sin-git\",\"instalacion\":\"$id\",\"so\":\"$so\"}" ] ||
  falla "version_del_programa -> [$primera]"
comprobar 0 "$primera" version_del_programa

# A configuration folder that cannot be made: each run has a new id of its
# own, kept nowhere.
printf 'x' > "$tmp/archivo"
sin_carpeta() { XDG_CONFIG_HOME="$tmp/archivo/config" "$invocar" version_del_programa '{}' | sed 's/.*"instalacion":"\([^"]*\)".*/\1/'; }
id1=$(sin_carpeta)
id2=$(sin_carpeta)
echo "$id1" | grep -Eqx 'mor_[0-9a-f]{12}' || falla "installation id without a folder [$id1]"
[ "$id1" != "$id2" ] || falla "an id that cannot be kept came back [$id2]"

# The page's entry becomes the run's first journal line, its event name as
# given.
comprobar 0 null diario_registrar '{"nivel":"error","evento":"Ventana.Error","datos":{"z":1,"a":"ñ"}}'
spool="$logs/diario-pendiente.ndjson"
linea=$(sed 's/"t":[0-9]*}$/"t":T}/' "$spool")
[ "$linea" = '{"datos":{"a":"ñ","z":1},"evento":"Ventana.Error","nivel":"error","seq":0,"t":T}' ] ||
  falla "journal line [$linea]"

# Nesting too deep to read is refused before it reaches the journal.
abren=$(head -c 50000 /dev/zero | tr '\0' '[')
cierran=$(head -c 50000 /dev/zero | tr '\0' ']')
"$invocar" diario_registrar "{\"nivel\":\"info\",\"evento\":\"x\",\"datos\":$abren$cierran}" >/dev/null
[ $? -eq 2 ] || falla "deep data: exit code"
[ "$(wc -l < "$spool")" -eq 1 ] || falla "deep data reached the journal"

# The cable log: its path, and its last lines read back.
comprobar 0 "\"$logs/morvasta-cable.log\"" ruta_bitacora
printf 'uno\r\ndos\r\ntres\r\n' > "$logs/morvasta-cable.log"
comprobar 0 '"dos\ntres"' leer_bitacora '{"lineas":2}'
comprobar 0 '""' leer_bitacora '{"lineas":0}'
comprobar 0 '"uno\ndos\ntres"' leer_bitacora '{}'
comprobar 0 '"uno\ndos\ntres"' leer_bitacora '{"lineas":null}'
comprobar 2 '"argumento `lineas` inválido para el comando `leer_bitacora`: se esperaba un número entero no negativo"' \
  leer_bitacora '{"lineas":-1}'

# Shown in the file manager: a recording xdg-open first on PATH.
mkdir "$tmp/bin" "$tmp/vacio"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" > "%s/abierto.tmp" && mv "%s/abierto.tmp" "%s/abierto"\n' "$tmp" "$tmp" "$tmp" \
  > "$tmp/bin/xdg-open"
chmod +x "$tmp/bin/xdg-open"
ruta_de_programas="$tmp/bin:$PATH"
comprobar 0 null abrir_bitacora
esperar_archivo "$tmp/abierto"
[ "$(cat "$tmp/abierto" 2>/dev/null)" = "$logs" ] || falla "xdg-open got [$(cat "$tmp/abierto" 2>/dev/null)]"
ruta_de_programas="$tmp/vacio"
comprobar 2 '"No se pudo abrir la carpeta: No such file or directory"' abrir_bitacora

terminar
