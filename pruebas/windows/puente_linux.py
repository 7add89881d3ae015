#!/usr/bin/env python3
"""The Linux side of the tests under Wine. Wine starts Linux programs but
gives a Windows program neither their output nor their exit code, so the
Windows tests ask this bridge, over loopback, to do what needs the Linux
side, one JSON line per connection:
  {"args": [...], "entorno": {...}}   run the real adb client (the test
      adb.exe); answers "code stdout-length stderr-length\\n" and the bytes
  {"op": "arrancar", "args": [...]}   start the stand-in back end; answers
      its first output line (its port); when the test ends its half of the
      connection, stops it and says "parado"
  {"op": "pedir", "metodo", "url", "cuerpo", "token"}   a request of the
      test's own to a stand-in; answers "status length\\n" and the body
  {"op": "certificados", "carpeta", "nombres"}   a throwaway CA and
      certificate (certificados.sh); answers "code 0 0\\n"
Listens on 127.0.0.1 at a port the system picks, printed as the first
line; serves until killed.
Usage: puente_linux.py ADB MORVASTA-SERVIDOR CERTIFICADOS.SH"""
import http.client
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import urllib.parse

ADB, SERVIDOR, CERTIFICADOS = sys.argv[1:4]
VARIABLES_ADB = {"ANDROID_ADB_SERVER_PORT", "ADB_MDNS", "ADB_MDNS_OPENSCREEN"}


def ejecutar(conexion, pedido):
    entorno = {k: v for k, v in os.environ.items() if k not in VARIABLES_ADB}
    entorno.update({k: v for k, v in pedido.get("entorno", {}).items() if k in VARIABLES_ADB})
    hecho = subprocess.run([ADB] + pedido["args"], stdin=subprocess.DEVNULL, capture_output=True, env=entorno)
    conexion.sendall(f"{hecho.returncode} {len(hecho.stdout)} {len(hecho.stderr)}\n".encode()
                     + hecho.stdout + hecho.stderr)


def arrancar(conexion, pedido):
    proceso = subprocess.Popen([SERVIDOR] + pedido["args"], stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    conexion.sendall(proceso.stdout.readline() or b"\n")
    while conexion.recv(4096):  # the test holds the line open while it needs the server
        pass
    proceso.terminate()
    proceso.wait()
    conexion.sendall(b"parado\n")  # the test's side waits for this: its port is free from now on


def pedir(conexion, pedido):
    url = urllib.parse.urlsplit(pedido["url"])
    # The test's own line to its own stand-in, whatever names its
    # certificate was made for; checking certificates is the code under test's job.
    if url.scheme == "https":
        cliente = http.client.HTTPSConnection(url.hostname, url.port, timeout=30,
                                              context=ssl._create_unverified_context())
    else:
        cliente = http.client.HTTPConnection(url.hostname, url.port, timeout=30)
    cabeceras = {}
    cuerpo = pedido.get("cuerpo") or None
    if cuerpo:
        cabeceras["Content-Type"] = "application/json"
    if pedido.get("token"):
        cabeceras["Authorization"] = "Bearer " + pedido["token"]
    destino = url.path + ("?" + url.query if url.query else "")
    cliente.request(pedido["metodo"], destino, body=cuerpo.encode() if cuerpo else None, headers=cabeceras)
    respuesta = cliente.getresponse()
    datos = respuesta.read()
    conexion.sendall(f"{respuesta.status} {len(datos)}\n".encode() + datos)


def certificados(conexion, pedido):
    hecho = subprocess.run(["sh", CERTIFICADOS, pedido["carpeta"], pedido["nombres"]], stdin=subprocess.DEVNULL)
    conexion.sendall(f"{hecho.returncode} 0 0\n".encode())


def atender(conexion):
    with conexion:
        datos = b""
        while not datos.endswith(b"\n"):
            trozo = conexion.recv(65536)
            if not trozo:
                return
            datos += trozo
        pedido = json.loads(datos)
        {"arrancar": arrancar, "pedir": pedir, "certificados": certificados}.get(
            pedido.get("op"), ejecutar)(conexion, pedido)


oyente = socket.socket()
oyente.bind(("127.0.0.1", 0))
oyente.listen(64)
print(oyente.getsockname()[1], flush=True)
while True:
    c, _ = oyente.accept()
    threading.Thread(target=atender, args=(c,), daemon=True).start()
