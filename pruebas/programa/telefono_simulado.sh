# Sourced by the phone scripts: a home of their own, and morvasta-telefono
# (its path in $telefono) with its demo phone, listening before any client
# runs so that no real adb server is forked. Sets $control (its HTTP
# control channel) and MORVASTA_PUERTO_ADB. Options for it in
# $opciones_telefono (for example --servidor URL).
# A script that started the stand-in first already has its home.
[ -n "${tmp:-}" ] || . "$(dirname "$0")/hogar.sh"
# The shell service string would carry TERM; no serial or port of the machine.
unset TERM ANDROID_SERIAL ANDROID_ADB_SERVER_PORT

: >"$tmp/puertos"
# shellcheck disable=SC2086 # several options, split on purpose
"$telefono" --mientras-viva $$ ${opciones_telefono:-} >"$tmp/puertos" &
simulador=$!
pids="$pids $simulador"
# However long a busy machine takes, the ports come, or the simulator ends.
until [ "$(wc -l <"$tmp/puertos")" -ge 2 ]; do
  kill -0 "$simulador" 2>/dev/null || { echo "FAIL: morvasta-telefono did not start"; exit 1; }
  sleep 0.05
done
MORVASTA_PUERTO_ADB=$(sed -n 1p "$tmp/puertos")
export MORVASTA_PUERTO_ADB
control="http://127.0.0.1:$(sed -n 2p "$tmp/puertos")"
bitacora="$XDG_DATA_HOME/work.brenik.morvasta/logs/morvasta-cable.log"
