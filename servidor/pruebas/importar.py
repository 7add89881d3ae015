#!/usr/bin/env python3
"""The portfolio import through the real binary on loopback.

Files are written and cut into chunks the way the interface does it, with
Python's csv module as the reference reader: a Windows-1252 file with ";",
quoted line breaks, a 2,000-row file in chunks of 50 with errors on known
rows, the same chunk sent twice with its key, clients found or created.
"""
import csv
import io
import json
import os
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request
import uuid

SERVIDOR = sys.argv[1]
AQUI = os.path.dirname(os.path.abspath(__file__))
FALLAS = []

ENCABEZADO = ["cliente", "telefono", "documento", "articulo", "fecha_venta", "precio", "prima", "cuotas",
              "frecuencia", "primer_vencimiento", "monto_cuota", "pagado", "fecha_corte"]


def igual(que, esperado, obtenido):
    if esperado != obtenido:
        FALLAS.append(f"{que}: expected [{esperado}], got [{obtenido}]")


def arrancar():
    proceso = subprocess.Popen(
        [SERVIDOR, "--puerto", "0", "--base", ":memory:", "--prueba",
         "--semilla", os.path.join(AQUI, "semilla_cartera.json")],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    puerto = proceso.stdout.readline().strip()
    if not puerto:
        sys.exit("the server did not start")
    return proceso, f"http://127.0.0.1:{puerto}"


PROCESO, URL = arrancar()


def pedir(metodo, ruta, cuerpo=None, token=None):
    datos = None if cuerpo is None else json.dumps(cuerpo).encode()
    pedido = urllib.request.Request(URL + ruta, data=datos, method=metodo)
    if datos is not None:
        pedido.add_header("Content-Type", "application/json")
    if token:
        pedido.add_header("Authorization", "Bearer " + token)
    try:
        with urllib.request.urlopen(pedido, timeout=300) as r:
            texto = r.read().decode()
            return r.status, json.loads(texto) if texto else None
    except urllib.error.HTTPError as e:
        return e.code, json.loads(e.read().decode())


def entrar(correo):
    _, r = pedir("POST", "/api/auth/entrar", {"correo": correo, "clave": "una-clave", "tipo": "escritorio"})
    return r["token"]


pedir("PUT", "/__prueba/fecha", {"fecha": "2026-09-27"})
DUENA = entrar("duena@x.example")
VENDEDOR = entrar("vendedor@x.example")
# Imported credits take the business's terms: here a late fee of 5.00.
pedir("PUT", "/api/negocio/cobranza", {
    "diasGracia": 2, "mora": {"tipo": "FIJO", "valor": 500}, "diasPorVencer": 3,
    "bloqueoAutomatico": {"activo": False, "diasDeAtraso": 3}, "desbloquearAlPagar": True,
    "recordatorios": {"activo": False, "diasAntes": [1, 0]}, "horaEvaluacion": 8, "maxDiasPromesa": 7}, DUENA)


def importar(csv_texto, simular, desde_fila=None, clave=None, token=DUENA):
    cuerpo = {"csv": csv_texto}
    if desde_fila is not None:
        cuerpo["desdeFila"] = desde_fila
    if clave is not None:
        cuerpo["idempotencia"] = clave
    return pedir("POST", "/api/importar/creditos" + ("?simular=1" if simular else ""), cuerpo, token)


def leer_como_la_interfaz(datos):
    """Strict UTF-8, else Windows-1252; the byte-order mark dropped."""
    try:
        texto = datos.decode("utf-8")
    except UnicodeDecodeError:
        texto = datos.decode("cp1252")
    return texto[1:] if texto.startswith("\ufeff") else texto


def partir(texto, por_trozo=50):
    """Chunks as the interface sends them: the header, then up to 50 records
    as they stand in the text, and the line where the first one starts.
    Python's csv reader finds where each record starts and ends."""
    lineas = texto.splitlines(keepends=True)
    lector = csv.reader(io.StringIO(texto, newline=""), delimiter=separador(texto))
    registros, anterior = [], 0
    for campos in lector:
        if any(c.strip() for c in campos):
            registros.append((anterior + 1, lector.line_num))
        anterior = lector.line_num
    cabecera = "".join(lineas[registros[0][0] - 1:registros[0][1]]).rstrip("\r\n")
    trozos = []
    for i in range(1, len(registros), por_trozo):
        grupo = registros[i:i + por_trozo]
        cuerpo = "".join(lineas[grupo[0][0] - 1:grupo[-1][1]]).rstrip("\r\n")
        trozos.append((cabecera + "\n" + cuerpo + "\n", grupo[0][0], len(grupo)))
    return trozos


def separador(texto):
    primera = texto.splitlines()[0] if texto else ""
    return ";" if primera.count(";") > primera.count(",") else ","


def escribir(filas, delimitador=","):
    salida = io.StringIO(newline="")
    escritor = csv.writer(salida, delimiter=delimitador, lineterminator="\r\n")
    escritor.writerow(ENCABEZADO)
    escritor.writerows(filas)
    return salida.getvalue()


def fila(cliente, articulo="Samsung A15", telefono="", documento="", fecha="2026-05-04", precio="300.00",
         prima="50.00", cuotas="20", frecuencia="SEMANAL", primera="2026-05-11", cuota="", pagado="", corte=""):
    return [cliente, telefono, documento, articulo, fecha, precio, prima, cuotas, frecuencia, primera, cuota,
            pagado, corte]


def enviar_todo(texto, simular, con_clave=True):
    """Every chunk in order, as the interface does; the sums and the errors."""
    validas, creados, errores = 0, 0, []
    for trozo, desde, _ in partir(texto):
        estado, r = importar(trozo, simular, desde, None if simular or not con_clave else str(uuid.uuid4()))
        if estado != 200:
            FALLAS.append(f"chunk from line {desde}: {estado} {r}")
            continue
        validas += r["validas"]
        creados += r.get("creados", 0)
        errores += r["errores"]
    return validas, creados, errores


def clientes_que_coinciden(q):
    ids, cursor = [], None
    while True:
        _, r = pedir("GET", f"/api/clientes?q={q}" + (f"&cursor={cursor}" if cursor else ""), token=DUENA)
        ids += [c["id"] for c in r["items"]]
        cursor = r["siguiente"]
        if cursor is None:
            return ids


def cantidad_de_creditos():
    return pedir("GET", "/api/creditos", token=DUENA)[1]["totales"]["cantidad"]


# ---- A spreadsheet's Windows-1252 file, separated by ";" ----
filas_1252 = [
    fila("Ñandú Peña", "Cámara digital", telefono="9911-2233", precio="1500,50", prima="0", cuotas="10",
         frecuencia="mensual", primera="2026-06-04"),
    fila("Inés Ávila", "Teléfono Moto G24", documento="0801-1970-00007", pagado="120"),
]
with tempfile.NamedTemporaryFile(suffix=".csv", delete=False) as f:
    f.write(escribir(filas_1252, ";").encode("cp1252"))
    ruta_1252 = f.name
with open(ruta_1252, "rb") as f:
    datos = f.read()
os.unlink(ruta_1252)
igual("the file is not UTF-8", True, b"\xd1" in datos)
texto = leer_como_la_interfaz(datos)
estado, r = importar(texto, True)
igual("Windows-1252 review", (200, 2, []), (estado, r["validas"], r["errores"]))
estado, r = importar(texto, False, clave=str(uuid.uuid4()))
igual("Windows-1252 created", (200, 2, 2), (estado, r["validas"], r["creados"]))
_, lista = pedir("GET", "/api/clientes?q=nandu%20pena", token=DUENA)
igual("the accented name kept", ["Ñandú Peña"], [c["nombre"] for c in lista["items"]])
_, ficha = pedir("GET", f"/api/clientes/{lista['items'][0]['id']}", token=DUENA)
credito = ficha["creditos"][0]
_, credito = pedir("GET", f"/api/creditos/{credito['id']}", token=DUENA)
igual("the credit as written", ("Cámara digital", 150050, 10, "MENSUAL", "2026-09-27", 0),
      (credito["articulo"], credito["precio"], credito["numeroCuotas"], credito["frecuencia"], credito["fechaCorte"],
       credito["totales"]["saldoInicial"]))
# Entered with its past: no late fee for what fell due before today, and
# the business's terms.
igual("the business's late fee, none up to the cut-off", ({"tipo": "FIJO", "valor": 500}, 0, True),
      (credito["mora"], credito["totales"]["recargos"], credito["vencido"] > 0))
_, ines = pedir("GET", "/api/clientes?q=0801-1970-00007", token=DUENA)
_, ficha = pedir("GET", f"/api/clientes/{ines['items'][0]['id']}", token=DUENA)
_, credito = pedir("GET", f"/api/creditos/{ficha['creditos'][0]['id']}", token=DUENA)
igual("paid before", (12000, "Teléfono Moto G24"), (credito["totales"]["saldoInicial"], credito["articulo"]))
# A UTF-8 file that kept its byte-order mark reads the same header.
estado, r = importar("\ufeff" + escribir([fila("Con Marca", telefono="9000-0001")]), True)
igual("byte-order mark", (200, 1), (estado, r["validas"]))

# ---- Quoted line breaks move the lines on ----
con_saltos = escribir([
    fila("Rita Mora", 'Samsung A15\n"edición azul", con funda'),
    fila("Rita Mora", "Funda", fecha="2026-05-35"),
    fila("Pablo Díaz", "Audífonos\r\ninalámbricos"),
    fila("Pablo Díaz", "Cargador", frecuencia="DIARIA"),
])
igual("the file's lines", 7, len(con_saltos.splitlines()))
estado, r = importar(con_saltos, True)
igual("one chunk: errors on the file's lines", [4, 7], [e["fila"] for e in r["errores"]])
igual("one chunk: the reason", True, "2026-05-35" in r["errores"][0]["motivo"])
igual("one chunk: valid rows", 2, r["validas"])
trozos = partir(con_saltos, por_trozo=1)
igual("chunks start on the file's lines", [2, 4, 5, 7], [desde for _, desde, _ in trozos])
errores = []
for trozo, desde, _ in trozos:
    errores += importar(trozo, True, desde)[1]["errores"]
igual("chunks: errors on the file's lines", [4, 7], [e["fila"] for e in errores])
estado, r = importar(con_saltos, False, clave=str(uuid.uuid4()))
igual("created around the broken rows", (200, 2, [4, 7]), (estado, r["creados"], [e["fila"] for e in r["errores"]]))
_, rita = pedir("GET", "/api/creditos?q=rita%20mora", token=DUENA)
igual("the article with its line break and quotes", ['Samsung A15 "edición azul", con funda'],
      [c["articulo"] for c in rita["items"]])

# ---- A lone carriage return inside quotes stays on its line ----
# The interface moves a record's line on for a line feed inside quotes,
# not for a lone carriage return; reviewed whole or in its chunks, the
# error is on the same line of the file.
con_retorno = escribir([
    fila("Rosa Luna", "Moto G24\rcon funda"),
    fila("Rosa Luna", "Funda", fecha="2026-05-35"),
])
estado, r = importar(con_retorno, True)
igual("lone CR, whole: the error's line", (200, [3]), (estado, [e["fila"] for e in r["errores"]]))
errores = []
for trozo, desde in [(escribir([fila("Rosa Luna", "Moto G24\rcon funda")]), 2),
                     (escribir([fila("Rosa Luna", "Funda", fecha="2026-05-35")]), 3)]:
    errores += importar(trozo, True, desde)[1]["errores"]
igual("lone CR, in chunks from lines 2 and 3: the error's line", [3], [e["fila"] for e in errores])

# ---- Clients found or created ----
antes = pedir("GET", "/api/clientes", token=DUENA)[1]["items"]
estado, r = importar(escribir([
    fila("jose pena", "Moto", documento="0801 1990 12345"),        # k1 by document
    fila("Ana Castillo", "Tablet", telefono="3333 4444"),          # k2 by name and phone
    fila("Otra Persona", "Moto", documento="0801-1990-12345"),     # k1's document, another name
    fila("Nueva Cliente", "Moto", telefono="9000-0002"),
    fila("Nueva Cliente", "Funda", telefono="9000-0002"),          # the one just made
]), False, clave=str(uuid.uuid4()))
igual("matching", (4, [4]), (r["creados"], [e["fila"] for e in r["errores"]]))
igual("a document of someone else", True, "«José Peña»" in r["errores"][0]["motivo"])
igual("k1 and k2 got their credits", (1, 1), (
    len(pedir("GET", "/api/clientes/k1", token=DUENA)[1]["creditos"]),
    len(pedir("GET", "/api/clientes/k2", token=DUENA)[1]["creditos"])))
nuevos = [c for c in pedir("GET", "/api/clientes?q=nueva%20cliente", token=DUENA)[1]["items"]]
igual("one new client with two credits", (1, 2),
      (len(nuevos), len(pedir("GET", f"/api/clientes/{nuevos[0]['id']}", token=DUENA)[1]["creditos"])))
igual("only one client was added", len(antes) + 1, len(pedir("GET", "/api/clientes", token=DUENA)[1]["items"]))

# What a clerk typed for "no document" is nobody's: two clients, each found or made by name.
estado, r = importar(escribir([fila("Sin Papeles Uno", "Moto", documento="N/A"),
                               fila("Sin Papeles Dos", "Moto", documento="n/a"),
                               fila("Sin Papeles Tres", "Moto", documento="0")]), True)
igual("placeholder documents", (3, []), (r["validas"], r["errores"]))

# Two clients of one name: a row without phone or document cannot tell them apart.
for telefono in ("9000-0010", "9000-0011"):
    pedir("POST", "/api/clientes", {"nombre": "Dos Iguales", "telefono": telefono}, DUENA)
estado, r = importar(escribir([fila("Dos Iguales", "Moto"), fila("Dos Iguales", "Funda", telefono="9000-0011")]), True)
igual("two of one name", (1, [2]), (r["validas"], [e["fila"] for e in r["errores"]]))
igual("two of one name: the reason", True, r["errores"][0]["motivo"].startswith("Hay 2 clientes llamados «Dos Iguales»"))

# The same sale twice in one chunk is created once.
dos_veces = escribir([fila("Repetida Dos", "Moto", telefono="9000-0012")] * 2)
for simular in (True, False):
    estado, r = importar(dos_veces, simular, clave=None if simular else str(uuid.uuid4()))
    igual(f"a row repeated ({'review' if simular else 'creation'})", (200, 1, [3], "Es igual a la fila 2: se crea una sola vez."),
          (estado, r["validas"], [e["fila"] for e in r["errores"]], r["errores"][0]["motivo"]))

# ---- The same sale again: another cut-off text, amount paid and phone ----
misma = fila("Misma Venta", "Redmi 13C", telefono="9000-0020")
estado, r = importar(escribir([misma]), False, clave=str(uuid.uuid4()))
igual("the sale created", (200, 1), (estado, r["creados"]))
codigo = pedir("GET", "/api/creditos?q=misma%20venta", token=DUENA)[1]["items"][0]["codigo"]
otra_vez = fila("Misma Venta", "Redmi 13C", telefono="9000-0021", pagado="40.00", corte="2026-09-27")
otro_dia = fila("Misma Venta", "Redmi 13C", telefono="9000-0021", fecha="2026-05-05", primera="2026-05-12")
for simular in (True, False):
    antes = cantidad_de_creditos()
    estado, r = importar(escribir([otra_vez, otro_dia]), simular, clave=None if simular else str(uuid.uuid4()))
    igual(f"the same sale again ({'review' if simular else 'creation'})",
          (200, 1, [(2, f"Ya entró en una importación anterior: es el crédito {codigo}.")]),
          (estado, r["validas"], [(e["fila"], e["motivo"]) for e in r["errores"]]))
    igual(f"another sale still goes in ({'review' if simular else 'creation'})",
          antes + (0 if simular else 1), cantidad_de_creditos())

# A sale entered by hand is in as well; once annulled, it may come in again.
estado, a_mano = pedir("POST", "/api/creditos", {
    "clienteId": "k1", "articulo": "Hecho a mano", "fechaVenta": "2026-05-04", "precio": 30000, "prima": 5000,
    "numeroCuotas": 20, "frecuencia": "SEMANAL", "primerVencimiento": "2026-05-11", "idempotencia": str(uuid.uuid4())},
    DUENA)
igual("a sale by hand", 201, estado)
de_la_mano = escribir([fila("José Peña", "Hecho a mano", documento="0801-1990-12345", pagado="25.00")])
estado, r = importar(de_la_mano, True)
igual("a sale entered by hand", (0, [f"Esta venta ya está cargada: es el crédito {a_mano['codigo']}."]),
      (r["validas"], [e["motivo"] for e in r["errores"]]))
pedir("POST", f"/api/creditos/{a_mano['id']}/anular", {"motivo": "se cargó con otro plan"}, DUENA)
estado, r = importar(de_la_mano, False, clave=str(uuid.uuid4()))
igual("an annulled sale comes in again", (200, 1, []), (estado, r["creados"], r["errores"]))

# ---- Dates: a sale up to ten years back, its first instalment at most a
# year after it; today is 2026-09-27 ----
fechas = [  # sale, first due, instalments, frequency -> None (taken) or why not
    ("2026-09-01", "9999-12-01", "120", "MENSUAL", "«9999-12-01» está fuera de rango: vence como mucho un año después"),
    ("2026-09-01", "2027-09-01", "120", "MENSUAL", None),
    ("2026-09-01", "2027-09-02", "4", "MENSUAL", "«2027-09-02» está fuera de rango"),
    ("1000-12-01", "1000-12-08", "4", "SEMANAL", "«1000-12-01» está fuera de rango: puede ser de hasta 10 años atrás"),
    ("2026-09-01", "1000-12-08", "4", "SEMANAL", "tiene que vencer después del día de la venta"),
    ("9999-12-31", "2026-09-08", "4", "SEMANAL", "todavía no llegó"),
    ("2024-02-29", "2024-03-31", "24", "MENSUAL", None),
    ("2025-02-29", "2025-03-31", "4", "MENSUAL", "«2025-02-29» no se entiende"),
    ("2026-01-31", "2026-02-28", "3", "MENSUAL", None),
    ("2016-09-27", "2016-10-31", "120", "MENSUAL", None),
    ("2016-09-26", "2016-10-31", "4", "MENSUAL", "fuera de rango"),
]
filas_de_fechas = [fila("Fechas Varias", f"Equipo de fechas {n}", telefono="9000-0030", fecha=venta, primera=primera,
                        cuotas=cuotas, frecuencia=frecuencia, prima="0")
                   for n, (venta, primera, cuotas, frecuencia, _) in enumerate(fechas)]
for simular in (True, False):
    estado, r = importar(escribir(filas_de_fechas), simular, clave=None if simular else str(uuid.uuid4()))
    motivos = {e["fila"]: e["motivo"] for e in r["errores"]}
    for n, (venta, primera, _, _, por_que) in enumerate(fechas):
        motivo = motivos.get(n + 2)
        igual(f"dates {venta} {primera} ({'review' if simular else 'creation'})", True,
              motivo is None if por_que is None else motivo is not None and por_que in motivo)
_, lista = pedir("GET", "/api/creditos?q=fechas%20varias", token=DUENA)
igual("the credits of dates that were taken", 4, len(lista["items"]))
for c in lista["items"]:
    _, credito = pedir("GET", f"/api/creditos/{c['id']}", token=DUENA)
    igual(f"no 1970 in {c['codigo']}", False, "1970" in json.dumps(credito))
    igual(f"last due date of {c['codigo']} in four-digit years", True, credito["cuotas"][-1]["vence"] <= "9999-12-31")

# ---- 2,000 rows in chunks of 50, errors on known rows ----
malas = {  # line of the file -> the cell that is wrong
    2: ("precio", ""), 250: ("fecha_venta", "04/05/2026"), 777: ("frecuencia", "DIARIA"),
    1001: ("cuotas", "0"), 1500: ("pagado", "9999.00"), 2001: ("cliente", ""),
}
filas = []
for i in range(2000):
    linea = i + 2
    f = fila(f"Cliente Masivo {i % 500:03d}", f"Equipo {i:04d}", telefono=f"9{i % 500:07d}",
             precio=f"{200 + i % 7}.00", prima="0", cuotas=str(4 + i % 9), frecuencia=["SEMANAL", "QUINCENAL", "MENSUAL"][i % 3],
             primera="2026-05-20", pagado=str(i % 50))
    if linea in malas:
        columna, valor = malas[linea]
        f[ENCABEZADO.index(columna)] = valor
    filas.append(f)
grande = escribir(filas)
igual("2,000 rows in 40 chunks", (40, 2000), (len(partir(grande)), sum(n for _, _, n in partir(grande))))
validas, _, errores = enviar_todo(grande, True)
igual("review: valid rows", 2000 - len(malas), validas)
igual("review: errors on the file's lines", sorted(malas), [e["fila"] for e in errores])
antes = cantidad_de_creditos()
validas, creados, errores = enviar_todo(grande, False)
igual("created", (2000 - len(malas), 2000 - len(malas)), (validas, creados))
igual("in the portfolio", antes + creados, cantidad_de_creditos())
igual("500 clients for 2,000 rows", 500, len(clientes_que_coinciden("cliente%20masivo")))
# Review again: every row is marked as already in, nothing can be created twice.
validas, _, errores = enviar_todo(grande, True)
igual("review after: nothing to create", 0, validas)
igual("review after: rows already in", 2000 - len(malas),
      sum(1 for e in errores if e["motivo"].startswith("Ya entró en una importación anterior")))
validas, creados, _ = enviar_todo(grande, False)
igual("creating again creates nothing", (0, 0), (validas, creados))
igual("the portfolio unchanged", antes + 2000 - len(malas), cantidad_de_creditos())

# ---- The same chunk twice with its key ----
trozo = escribir([fila("Doble Envío", f"Equipo {n}", telefono="9000-0003") for n in range(3)])
clave = str(uuid.uuid4())
antes = cantidad_de_creditos()
primera = importar(trozo, False, 2, clave)
segunda = importar(trozo, False, 2, clave)
igual("the answer replayed", primera, segunda)
igual("created once", (3, antes + 3), (primera[1]["creados"], cantidad_de_creditos()))
estado, r = importar(trozo.replace("Equipo 0", "Equipo X"), False, 2, clave)
igual("the key with another chunk", (409, "idempotencia_usada"), (estado, r["error"]))
estado, r = importar(trozo, False, 2)
igual("creating without a key", (400, "idempotencia"), (estado, r.get("campo")))

# ---- Whole-chunk refusals ----
for que, texto_malo, campo, en_el_mensaje in [
    ("only the header", escribir([]), "csv", "solo el encabezado"),
    ("a missing column", "cliente,articulo\nAna,Moto\n", "csv", "fecha_venta"),
    ("an unknown column", escribir([fila("A B")]).replace("pagado", "abonos"), "csv", "«abonos»"),
    ("2,001 rows", escribir([fila(f"C {i}") for i in range(2001)]), "csv", "2001 filas"),
    ("blank", "  \n", "csv", "Pegá el contenido"),
]:
    estado, r = importar(texto_malo, True)
    igual(que, (400, campo, True), (estado, r.get("campo"), en_el_mensaje in r.get("mensaje", "")))
estado, r = importar("a" * 2_097_153, True)
igual("more than 2 MB", (400, "csv"), (estado, r.get("campo")))
abierta = escribir([fila("Abre Comillas"), fila("Otra Fila")]).replace("Otra Fila", '"Otra Fila')
estado, r = importar(abierta, True, 120)
igual("a quote that never closes: where it opens", (200, 0, [121]), (estado, r["validas"], [e["fila"] for e in r["errores"]]))
estado, r = importar(escribir([fila("Sin Permiso")]), True, token=VENDEDOR)
igual("a seller does not import", (403, "permiso"), (estado, r["error"]))

PROCESO.terminate()
PROCESO.wait()
if FALLAS:
    print("\n".join("FAIL: " + f for f in FALLAS))
    print(f"{len(FALLAS)} check(s) failed")
    sys.exit(1)
print("ok")
