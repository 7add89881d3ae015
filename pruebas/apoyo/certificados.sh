#!/bin/sh
# certificados.sh DIR [NAMES]: a throwaway test CA (DIR/ca.pem) and a
# certificate it signed for NAMES (subjectAltName form; default
# IP:127.0.0.1,DNS:localhost): DIR/servidor.pem with DIR/servidor.key.
set -eu
cd "$1"
nombres=${2:-IP:127.0.0.1,DNS:localhost}
curva="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
openssl req -x509 $curva -days 1 -keyout ca.key -out ca.pem -subj /CN=Morvasta-prueba-CA 2>/dev/null
openssl req $curva -keyout servidor.key -out servidor.csr -subj /CN=localhost 2>/dev/null
printf 'subjectAltName=%s\n' "$nombres" >ext.cnf
openssl x509 -req -in servidor.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 1 \
  -extfile ext.cnf -out servidor.pem 2>/dev/null
