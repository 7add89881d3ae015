#!/usr/bin/env python3
"""caminos_test.py BUILD CMAKE GENERATOR: caminos.py passes on the tree and its
build, and refuses each break planted in a copy of the tree: includes that
reach into another module by a path, and build files that put another
module's insides on a target's include path, force them in or compile
another module's source. The copy is
configured afresh, so each build-file break reaches the check as the
compiler would get it.
"""
import os
import shutil
import subprocess
import sys
import tempfile

AQUI = os.path.dirname(os.path.realpath(__file__))
RAIZ = os.path.realpath(os.path.join(AQUI, "..", ".."))
CHEQUEO = os.path.join(AQUI, "caminos.py")

# (file, line planted at its end, what the check must say of it)
INCLUSIONES = [
    # Through the include folder of a library the target links: its include/..
    ("src/lib/arranque.cpp", '#include "../alta.hpp"', 'includes "../alta.hpp": src/adb/alta/alta.hpp'),
    ("src/lib/arranque.cpp", "#include <../alta.hpp>", "includes <../alta.hpp>: src/adb/alta/alta.hpp"),
    ("servidor/rutas/pagos.cpp", '#include "../base.cpp"', 'includes "../base.cpp": servidor/almacen/base.cpp'),
    ("servidor/rutas/pagos.cpp", '#include "../web.hpp"', 'includes "../web.hpp": servidor/red/web.hpp'),
    ("servidor/rutas/areas.cpp", "#define CABECERA <../piscina.hpp>\n#include CABECERA",
     "includes CABECERA (../piscina.hpp): servidor/red/piscina.hpp"),
    # ... or one the compile line defines (planted below).
    ("servidor/rutas/csv.cpp", "#include OTRA_CABECERA", "includes OTRA_CABECERA (../entrega.hpp): servidor/red/entrega.hpp"),
    # From the including file's own folder, into another module, its include/ too.
    ("src/lib/despacho.cpp", '#include "../adb/alta/alta.hpp"', 'includes "../adb/alta/alta.hpp": src/adb/alta/alta.hpp'),
    ("src/adb/comandos_alta.cpp", '#include "alta/alta.hpp"', 'includes "alta/alta.hpp": src/adb/alta/alta.hpp'),
    ("src/ventana/activos.cpp", "#include <../adb/telefonos/sondeo.hpp>",
     "includes <../adb/telefonos/sondeo.hpp>: src/adb/telefonos/sondeo.hpp"),
    ("servidor/almacen/negocio.cpp", '#include "../rutas/csv.hpp"', 'includes "../rutas/csv.hpp": servidor/rutas/csv.hpp'),
    ("servidor/credito/plan.cpp", '#include "../almacen/include/fechas.hpp"',
     'includes "../almacen/include/fechas.hpp": servidor/almacen/include/fechas.hpp'),
    ("simulador/servidor.cpp", '#include "../src/adb/alta/alta.hpp"', 'includes "../src/adb/alta/alta.hpp": src/adb/alta/alta.hpp'),
    # By an absolute path ({raiz}: the tree's own folder).
    ("src/google/conectar.cpp", '#include "{raiz}/src/adb/telefonos/sondeo.hpp"',
     '/src/adb/telefonos/sondeo.hpp": src/adb/telefonos/sondeo.hpp, of the module src/adb/telefonos, by an absolute path'),
]

# (build file, lines planted at its end, what the check must say)
CONSTRUCCION = [
    ("src/lib/CMakeLists.txt", "target_include_directories(morvasta_lib PRIVATE ${CMAKE_SOURCE_DIR}/src/adb/telefonos)",
     "the target morvasta_lib (src/lib) puts src/adb/telefonos, inside the module src/adb/telefonos, on its include path"),
    ("simulador/CMakeLists.txt", "target_include_directories(morvasta_simulador PRIVATE ${CMAKE_SOURCE_DIR}/src)",
     "the target morvasta_simulador (simulador) puts src, which holds the module"),
    ("servidor/rutas/CMakeLists.txt", "target_compile_options(morvasta_servidor_rutas PRIVATE -isystem ${CMAKE_SOURCE_DIR}/servidor/almacen)",
     "the target morvasta_servidor_rutas (servidor/rutas) puts servidor/almacen, inside the module servidor/almacen"),
    ("src/google/CMakeLists.txt", "target_compile_options(morvasta_google PRIVATE -include ${CMAKE_SOURCE_DIR}/src/adb/alta/alta.hpp)",
     "the target morvasta_google (src/google) forces in src/adb/alta/alta.hpp, inside the module src/adb/alta"),
    ("src/diario/CMakeLists.txt", "target_precompile_headers(morvasta_diario PRIVATE ${CMAKE_SOURCE_DIR}/src/sesion/inicio_de_sesion.hpp)",
     "the target morvasta_diario (src/diario) forces in src/sesion/inicio_de_sesion.hpp, inside the module src/sesion, through"),
    ("servidor/rutas/CMakeLists.txt", "target_compile_definitions(morvasta_servidor_rutas PRIVATE OTRA_CABECERA=\"../entrega.hpp\")", None),
    # Another module's source compiled into a target, which the presets'
    # unity build hides inside a batch; a test program may gather its
    # modules' own tests, not their sources.
    ("src/lib/CMakeLists.txt", "target_sources(morvasta_lib PRIVATE ${CMAKE_SOURCE_DIR}/src/adb/telefonos/lectores.cpp)",
     "the target morvasta_lib (src/lib) compiles src/adb/telefonos/lectores.cpp, of the module src/adb/telefonos"),
    ("servidor/CMakeLists.txt", "target_sources(servidor_test PRIVATE ${CMAKE_SOURCE_DIR}/servidor/red/piscina.cpp)",
     "the target servidor_test (servidor) compiles servidor/red/piscina.cpp, of the module servidor/red"),
    # A target of the list may; a public include/ folder is anyone's.
    ("bench/CMakeLists.txt", "target_include_directories(camino_api PRIVATE ${CMAKE_SOURCE_DIR}/src/backend)", None),
    ("src/google/CMakeLists.txt", "target_include_directories(morvasta_google PRIVATE ${CMAKE_SOURCE_DIR}/src/adb/alta/include)", None),
]


def revisar(raiz, compilacion):
    hecho = subprocess.run([sys.executable, CHEQUEO, raiz, compilacion], capture_output=True, text=True)
    return hecho.returncode, hecho.stdout + hecho.stderr


def copiar_arbol(destino):
    """The tree's files the build reads, as they stand (not yet committed ones too)."""
    archivos = subprocess.run(
        ["git", "ls-files", "-z", "-co", "--exclude-standard", "--", "src", "servidor", "simulador", "pruebas",
         "herramientas", "bench", "cmake", "recursos", "icons", "CMakeLists.txt"],
        cwd=RAIZ, capture_output=True, text=True, check=True,
    ).stdout.split("\0")
    for archivo in filter(None, archivos):
        if os.path.isfile(os.path.join(RAIZ, archivo)):
            os.makedirs(os.path.join(destino, os.path.dirname(archivo)), exist_ok=True)
            shutil.copy2(os.path.join(RAIZ, archivo), os.path.join(destino, archivo))


def plantar(copia, archivo, lineas):
    with open(os.path.join(copia, archivo), "a", encoding="utf-8") as f:
        f.write("\n" + lineas.replace("{raiz}", copia) + "\n")


def main():
    compilacion, cmake, generador = sys.argv[1:4]
    fallas = 0
    codigo, salida = revisar(RAIZ, compilacion)
    if codigo != 0:
        print(f"FALLA: the check refuses the tree itself:\n{salida}")
        fallas += 1

    with tempfile.TemporaryDirectory() as copia:
        copiar_arbol(copia)
        for archivo, lineas, _ in INCLUSIONES + CONSTRUCCION:
            plantar(copia, archivo, lineas)
        configurado = subprocess.run(
            [cmake, "-S", copia, "-B", os.path.join(copia, "build"), "-G", generador, "-DMORVASTA_PRUEBAS=ON",
             "-DCMAKE_UNITY_BUILD=ON"],
            capture_output=True, text=True,
        )
        if configurado.returncode != 0:
            print(f"FALLA: the copy with its breaks does not configure:\n{configurado.stdout}{configurado.stderr}")
            return 1
        codigo, salida = revisar(copia, os.path.join(copia, "build"))
        refusals = [linea for linea in salida.splitlines() if linea.startswith("FALLA: ")]
        for archivo, lineas, esperado in INCLUSIONES:
            dichas = [r for r in refusals if r.startswith(f"FALLA: {archivo}:") and esperado in r]
            if dichas:
                print(f"ok: {archivo} with {lineas.splitlines()[-1]} is refused")
            else:
                print(f"FALLA: the check let {archivo} plant {lineas!r}")
                fallas += 1
        for archivo, lineas, esperado in CONSTRUCCION:
            if esperado is None:
                continue
            if any(esperado in r for r in refusals):
                print(f"ok: {archivo} with {lineas} is refused")
            else:
                print(f"FALLA: the check let {archivo} plant {lineas!r}")
                fallas += 1
        esperados = [e for _, _, e in INCLUSIONES + CONSTRUCCION if e is not None]
        for ajena in [r for r in refusals if not any(e in r for e in esperados)]:
            print(f"FALLA: a refusal of no planted break: {ajena}")
            fallas += 1
        if codigo == 0:
            print(f"FALLA: the check passed the copy with its breaks:\n{salida}")
            fallas += 1
    return 1 if fallas else 0


if __name__ == "__main__":
    sys.exit(main())
