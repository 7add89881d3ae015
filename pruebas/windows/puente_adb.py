#!/usr/bin/env python3
"""The Linux end of adb.exe for the tests under Wine (see adb_puente.cpp):
runs the real adb client with the arguments and adb variables it is sent
and answers "code stdout-length stderr-length\\n" and the bytes. Listens on
127.0.0.1 at a port the system picks, printed as the first line; serves
until killed. Usage: puente_adb.py ADB"""
import json
import os
import socket
import subprocess
import sys
import threading

ADB = sys.argv[1]
VARIABLES = {"ANDROID_ADB_SERVER_PORT", "ADB_MDNS", "ADB_MDNS_OPENSCREEN"}


def atender(conexion):
    with conexion:
        datos = b""
        while not datos.endswith(b"\n"):
            trozo = conexion.recv(65536)
            if not trozo:
                return
            datos += trozo
        pedido = json.loads(datos)
        entorno = {k: v for k, v in os.environ.items() if k not in VARIABLES}
        entorno.update({k: v for k, v in pedido.get("entorno", {}).items() if k in VARIABLES})
        hecho = subprocess.run([ADB] + pedido["args"], stdin=subprocess.DEVNULL, capture_output=True, env=entorno)
        cabecera = f"{hecho.returncode} {len(hecho.stdout)} {len(hecho.stderr)}\n".encode()
        conexion.sendall(cabecera + hecho.stdout + hecho.stderr)


oyente = socket.socket()
oyente.bind(("127.0.0.1", 0))
oyente.listen(16)
print(oyente.getsockname()[1], flush=True)
while True:
    c, _ = oyente.accept()
    threading.Thread(target=atender, args=(c,), daemon=True).start()
