#!/bin/sh
# The self-update through the real dispatcher, check and install in one
# process as in the window, against the stand-in over TLS (a test authority
# made here) serving an installer signed here by minisign. A fake launcher
# records the hand-over; the process must end with 0 only after handing
# over a correctly signed installer.
set -u
invocar=$1
servidor=$2
. "$(dirname "$0")/hogar.sh"

sh "$(dirname "$0")/../apoyo/certificados.sh" "$tmp"
export MORVASTA_CA_DE_PRUEBA="$tmp/ca.pem"
mkdir -p "$tmp/web" "$XDG_CONFIG_HOME/work.brenik.morvasta"
head -c 700000 /dev/urandom >"$tmp/web/Morvasta_2.3.0_x64.msi"
arrancar_servidor https --web "$tmp/web" --certificado "$tmp/servidor.pem" --clave-privada "$tmp/servidor.key"
printf '{"urlBackend":"%s"}' "$url" >"$XDG_CONFIG_HOME/work.brenik.morvasta/configuracion.json"

# Keys and signature made for this run only.
minisign -G -W -p "$tmp/clave.pub" -s "$tmp/clave.sec" </dev/null >/dev/null 2>&1 || falla "minisign -G"
minisign -S -s "$tmp/clave.sec" -m "$tmp/web/Morvasta_2.3.0_x64.msi" -x "$tmp/instalador.minisig" \
  -t "Morvasta 2.3.0" </dev/null >/dev/null 2>&1 || falla "minisign -S"
export MORVASTA_CLAVE_DE_PRUEBA="$(base64 -w0 "$tmp/clave.pub")"
curl -s --cacert "$tmp/ca.pem" -X PUT "$url/__prueba/actualizaciones" -H 'Content-Type: application/json' \
  --data-binary "[{\"version\":\"2.3.0\",\"obligatoria\":true,\"url\":\"$url/Morvasta_2.3.0_x64.msi\",\"signature\":\"$(base64 -w0 "$tmp/instalador.minisig")\",\"novedades\":[[\"2.3.0\",\"2026-12-01\",\"Cobros\"]]}]"

# The launcher records its arguments and a copy of the file it was handed.
cat >"$tmp/lanzador" <<GUION
#!/bin/sh
printf '%s\n' "\$@" >"$tmp/argumentos.tmp"
cp "\$3" "$tmp/recibido"
mv "$tmp/argumentos.tmp" "$tmp/argumentos"
GUION
chmod 700 "$tmp/lanzador"
export MORVASTA_LANZADOR_DE_PRUEBA="$tmp/lanzador"

salida=$("$invocar" buscar_actualizacion '{}' instalar_actualizacion '{}'); codigo=$?
[ "$codigo" = 0 ] || falla "a good installer: exit $codigo [$salida]"
[ "$(echo "$salida" | head -n 1)" = '{"version":"2.3.0","obligatoria":true,"novedades":[{"version":"2.3.0","fecha":"2026-12-01","notas":"Cobros"}]}' ] ||
  falla "the check's answer [$salida]"
esperar_archivo "$tmp/argumentos"
[ "$(sed -n 1,2p "$tmp/argumentos" | tr '\n' ' ')" = "msiexec /i " ] || falla "hand-over [$(cat "$tmp/argumentos")]"
[ "$(sed -n 4,6p "$tmp/argumentos" | tr '\n' ' ')" = "/passive /promptrestart AUTOLAUNCHAPP=True " ] ||
  falla "passive arguments [$(cat "$tmp/argumentos")]"
cmp -s "$tmp/recibido" "$tmp/web/Morvasta_2.3.0_x64.msi" || falla "the launcher did not get the served bytes"
case "$(sed -n 3p "$tmp/argumentos")" in
  "$XDG_DATA_HOME"/work.brenik.morvasta/actualizaciones/*/morvasta-instalador.msi) ;;
  *) falla "installer path [$(sed -n 3p "$tmp/argumentos")]" ;;
esac

# The same file with one byte changed is never handed over.
rm -f "$tmp/argumentos" "$tmp/recibido"
printf 'X' | dd of="$tmp/web/Morvasta_2.3.0_x64.msi" bs=1 seek=350000 conv=notrunc 2>/dev/null
salida=$("$invocar" buscar_actualizacion '{}' instalar_actualizacion '{}'); codigo=$?
[ "$codigo" = 2 ] || falla "a tampered installer: exit $codigo"
[ "$(echo "$salida" | sed -n 2p | jq -r .)" = '{"error":"actualizacion_fallo","mensaje":"No se pudo instalar la versión nueva. Revisá el internet y volvé a intentar."}' ] ||
  falla "tampered -> [$salida]"
echo "$salida" | sed -n '3,$p' | jq -e -s 'length == 3 and (last | .evento == "actualizacion-progreso" and .datos == {"bajado":700000,"total":700000})' \
  >/dev/null || falla "progress events [$salida]"
# The launcher would have been started before the process ended: it is
# then either still running or done with its files, so this order of
# checks misses neither.
pgrep -f "$tmp/lanzador" >/dev/null && falla "the launcher runs for a tampered installer"
[ ! -f "$tmp/argumentos" ] || falla "the launcher ran for a tampered installer"
grep -q '"evento":"actualizacion.fallo","nivel":"error"' "$XDG_DATA_HOME/work.brenik.morvasta/logs/diario-pendiente.ndjson" ||
  falla "no actualizacion.fallo in the journal"

terminar
