#!/bin/sh
# HTTPS with a certificate made for this run by a throwaway test CA.
. "$(dirname "$0")/apoyo.sh"
sh "$(dirname "$0")/../../pruebas/apoyo/certificados.sh" "$TMP"

ESQUEMA=https arrancar --certificado "$TMP/servidor.pem" --clave-privada "$TMP/servidor.key"
CURL_EXTRA="--cacert $TMP/ca.pem"
pedir GET /api/escritorio/version
igual "https answer" 200 "$ESTADO"
igual "verified against the test CA" 0 "$SALIDA_CURL"
json POST /api/auth/entrar '{"correo":"duena@demo.example","clave":"demo-1234","tipo":"web"}' -H 'X-Morvasta: 1'
contiene "Secure cookie over TLS" "; Secure" "$(cabecera Set-Cookie)"
VALOR=$(cabecera Set-Cookie | sed 's/^morvasta_sesion=\([^;]*\);.*/\1/')
pedir GET /api/auth/yo -H "Cookie: morvasta_sesion=$VALOR" -H 'X-Morvasta: 1' -H "Origin: https://127.0.0.1:$PUERTO"
igual "https origin is the same origin" 200 "$ESTADO"
CURL_EXTRA=""
pedir GET /api/escritorio/version
igual "an unknown CA is refused" 60 "$SALIDA_CURL"
curl -s -o /dev/null "http://127.0.0.1:$PUERTO/api/escritorio/version"
[ $? -ne 0 ] || { echo "FAIL: plain http answered on the TLS port"; FALLAS=$((FALLAS + 1)); }

"$SERVIDOR" --puerto 0 --certificado "$TMP/ca.key" --clave-privada "$TMP/ca.key" >/dev/null 2>"$TMP/error"
igual "a bad certificate stops the start" 1 "$?"
contiene "and says so" "TLS" "$(cat "$TMP/error")"

terminar_pruebas
