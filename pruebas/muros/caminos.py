#!/usr/bin/env python3
"""caminos.py ROOT BUILD: no file reaches into another module by a path.

The probes (comprobar.sh) see a header named bare through the include folders
the libraries offer. These are the ways around them, read from the sources
and from the build's compile lines (BUILD/compile_commands.json):

- an include that names a path ("../alta.hpp", <alta/alta.hpp>, an absolute
  one, or a macro standing for one), quoted or angled alike, resolved from
  the including file's folder, from every folder on its targets' include
  path and from the compiler's own;
- a target whose compile line puts another module's private folder (or a
  folder above whole modules, like src/) on its include path, save the
  targets of EXCEPCIONES;
- a header forced in by a compile line (-include, precompiled headers);
- a target that compiles another module's source file (by its own name or
  through a batch of the unity build), which brings that module's private
  headers with it and can leave two copies of its state; a module's own
  tests (*_test.cpp) may be gathered into a test program of a folder above it.

A module is a folder whose CMakeLists.txt declares a library; a file belongs
to the deepest one that holds it. Another module's public headers (its
include/ folder) are reached through its library, by their bare names: a
path from the including file's folder into another module is refused even
into its include/ folder. The walled modules, whose private folders no
other target may use, are those of src/, servidor/ and simulador/.

The compile lines name the tree the build was configured from (its
CMakeCache.txt says which); its paths are read as paths under ROOT, so a
copy of the tree can be checked against the build of the original.
"""
import json
import os
import re
import shlex
import subprocess
import sys

# Targets (by their folder) that may put a module's private folder on their
# include path, and why.
EXCEPCIONES = {
    "pruebas/deriva": "compares the texts the interface copies with the host's and the stand-in's own, "
    "which live inside their modules",
    "pruebas/windows": "tests the window's WebView2 pieces one by one under Wine",
    "bench": "measures the web view's page and the host's share of a call from inside the window module",
}

CARPETAS = ["src", "servidor", "simulador", "pruebas", "herramientas", "bench"]
AMURALLADAS = ["src", "servidor", "simulador"]
EXTENSIONES = {".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".hxx", ".inc", ".inl", ".ipp", ".tpp"}
INCLUDE = re.compile(r'^\s*#\s*(?:include|include_next|import)\s*(?:"([^"]*)"|<([^>]*)>|([A-Za-z_]\w*))')
DEFINE = re.compile(r'^\s*#\s*define\s+([A-Za-z_]\w*)\s+("[^"]*"|<[^>]*>)')
# The compile line's flags that name a folder to search, a file to force in
# or a macro, joined to their value or followed by it.
BANDERAS = ["-isystem", "-iquote", "-idirafter", "-include", "-imacros", "-I", "-D"]
FORZADAS = ["-include", "-imacros"]


def dentro(ruta, carpeta):
    """Whether the relative path `ruta` is `carpeta` or lies under it."""
    return carpeta == "" or ruta == carpeta or ruta.startswith(carpeta + "/")


def banderas(partes):
    """(flag, value) for each flag of BANDERAS in a compile line."""
    i = 1
    while i < len(partes):
        bandera = next((b for b in BANDERAS if partes[i].startswith(b)), None)
        if bandera is not None:
            valor = partes[i][len(bandera) :]
            if not valor and i + 1 < len(partes):
                i += 1
                valor = partes[i]
            yield bandera, valor
        i += 1


class Arbol:
    def __init__(self, raiz, compilacion):
        self.raiz = os.path.realpath(raiz)
        self.modulos = sorted(self._modulos(CARPETAS), key=len, reverse=True)
        self.amuralladas = [m for m in self.modulos if any(dentro(m, c) for c in AMURALLADAS)]
        self.origen = self._origen(compilacion)
        self.objetivos = self._objetivos(compilacion)
        self.del_compilador = self._carpetas_del_compilador()
        for objetivo in self.objetivos.values():
            objetivo["relativas"] = [self.relativa(c) for c in objetivo["carpetas"]]
        self._lectores = {}

    def _modulos(self, carpetas):
        for carpeta in carpetas:
            for actual, _, archivos in os.walk(os.path.join(self.raiz, carpeta)):
                if "CMakeLists.txt" in archivos:
                    with open(os.path.join(actual, "CMakeLists.txt"), encoding="utf-8", errors="replace") as f:
                        if "add_library(" in f.read():
                            yield os.path.relpath(actual, self.raiz)

    @staticmethod
    def _origen(compilacion):
        with open(os.path.join(compilacion, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
            for linea in f:
                if linea.startswith("CMAKE_HOME_DIRECTORY:"):
                    return linea.split("=", 1)[1].strip()
        raise SystemExit(f"FALLA: {compilacion}/CMakeCache.txt does not name the source tree")

    def relativa(self, ruta):
        """`ruta` (absolute, in the build's tree) relative to ROOT, or None outside it."""
        ruta = os.path.normpath(ruta)
        for base in (self.raiz, self.origen):
            if ruta == base or ruta.startswith(base + "/"):
                return os.path.relpath(ruta, base)
        return None

    def existe(self, relativa):
        return os.path.exists(os.path.join(self.raiz, relativa))

    def modulo_de(self, relativa, modulos=None):
        return next((m for m in (modulos or self.modulos) if dentro(relativa, m)), None)

    def _objetivos(self, compilacion):
        """{(folder, target): {"carpetas": [...], "forzadas": [...], "macros": {...}}} from the compile lines."""
        with open(os.path.join(compilacion, "compile_commands.json"), encoding="utf-8") as f:
            lineas = json.load(f)
        objetivos = {}
        for entrada in lineas:
            partes = entrada.get("arguments") or shlex.split(entrada["command"])
            salida = partes[partes.index("-o") + 1] if "-o" in partes else ""
            hallado = re.match(r"(?:(.*)/)?CMakeFiles/([^/]+)\.dir/", salida)
            if not hallado:
                continue
            objetivo = objetivos.setdefault(
                (hallado.group(1) or "", hallado.group(2)),
                {"carpetas": [], "forzadas": [], "macros": {}, "fuentes": [], "compilador": partes[0]},
            )
            archivo = os.path.normpath(os.path.join(entrada["directory"], entrada["file"]))
            if archivo not in objetivo["fuentes"]:
                objetivo["fuentes"].append(archivo)
            for bandera, valor in banderas(partes):
                if bandera == "-D":
                    nombre, _, definido = valor.partition("=")
                    objetivo["macros"].setdefault(nombre, set()).add(definido)
                    continue
                absoluta = os.path.normpath(os.path.join(entrada["directory"], valor))
                destino = objetivo["forzadas" if bandera in FORZADAS else "carpetas"]
                if absoluta not in destino:
                    destino.append(absoluta)
        if not objetivos:
            raise SystemExit(f"FALLA: {compilacion}/compile_commands.json holds no target's compile line")
        return objetivos

    def _carpetas_del_compilador(self):
        compilador = next(iter(self.objetivos.values()))["compilador"]
        orden = [compilador, "-xc++", "-E", "-v", "-"]
        salida = subprocess.run(orden, stdin=subprocess.DEVNULL, capture_output=True, text=True).stderr
        carpetas, leyendo = [], False
        for linea in salida.splitlines():
            if linea.startswith("#include"):
                leyendo = True
            elif linea.startswith("End of search list"):
                leyendo = False
            elif leyendo:
                carpetas.append(os.path.normpath(linea.strip()))
        return carpetas

    def objetivos_de(self, relativa):
        """The targets whose compile lines may read the file: those of the deepest folder
        of targets that holds it, and those with one of its folders on their include path."""
        carpeta = os.path.dirname(relativa)
        if carpeta not in self._lectores:
            duenos = [c for c, _ in self.objetivos if dentro(carpeta, c)]
            dueno = max(duenos, key=len) if duenos else None
            self._lectores[carpeta] = [
                (clave, objetivo)
                for clave, objetivo in self.objetivos.items()
                if clave[0] == dueno or any(r is not None and dentro(carpeta, r) for r in objetivo["relativas"])
            ]
        return self._lectores[carpeta]

    def privada_ajena(self, relativa, propio):
        """The walled module whose insides (not its include/ folder) hold `relativa`,
        when it is not `propio`."""
        modulo = self.modulo_de(relativa, self.amuralladas)
        if modulo is None or modulo == propio or dentro(relativa, modulo + "/include"):
            return None
        return modulo


def leer_inclusiones(ruta):
    """(line number, included path, its form: '"', '<' or a macro's name) for each
    include of the file. A macro that a #define of the file gives a quoted or
    angled path stands for that path."""
    with open(ruta, encoding="utf-8", errors="replace") as f:
        lineas = f.read().splitlines()
    definidas = {}
    for linea in lineas:
        if hallado := DEFINE.match(linea):
            definidas[hallado.group(1)] = hallado.group(2)
    for numero, linea in enumerate(lineas, 1):
        if hallado := INCLUDE.match(linea):
            comillas, angulos, macro = hallado.groups()
            valor = definidas.get(macro) if macro else None
            if comillas is not None:
                yield numero, comillas, '"'
            elif angulos is not None:
                yield numero, angulos, "<"
            elif valor is not None:
                yield numero, valor[1:-1], macro
            else:
                yield numero, None, macro


def escrito(texto, forma):
    return {'"': f'"{texto}"', "<": f"<{texto}>"}.get(forma, f"{forma} ({texto})")


def revisar_inclusiones(arbol, fallas):
    for carpeta in CARPETAS:
        for actual, _, archivos in os.walk(os.path.join(arbol.raiz, carpeta)):
            for nombre in sorted(archivos):
                if os.path.splitext(nombre)[1] in EXTENSIONES:
                    revisar_archivo(arbol, os.path.relpath(os.path.join(actual, nombre), arbol.raiz), fallas)


def revisar_archivo(arbol, archivo, fallas):
    propio = arbol.modulo_de(archivo)
    inclusiones = list(leer_inclusiones(os.path.join(arbol.raiz, archivo)))
    if not inclusiones:
        return
    objetivos = arbol.objetivos_de(archivo)
    carpetas = list(dict.fromkeys([c for _, o in objetivos for c in o["carpetas"]] + arbol.del_compilador))
    for numero, texto, forma in inclusiones:
        # A macro left undefined in the file takes its value from the compile lines (-D).
        textos = [texto] if texto is not None else [
            v[1:-1] for _, o in objetivos for v in o["macros"].get(forma, ()) if v[:1] in ('"', "<")
        ]
        for texto in textos:
            lugar = f"{archivo}:{numero} includes {escrito(texto, forma)}"
            if os.path.isabs(texto):
                destino = arbol.relativa(texto)
                ajeno = arbol.modulo_de(destino) if destino is not None else None
                if destino is not None and arbol.existe(destino) and ajeno not in (None, propio):
                    fallas.append(f"{lugar}: {destino}, of the module {ajeno}, by an absolute path")
                continue
            if "/" not in texto:
                continue  # a bare name: the probes' and the include folders' business
            destino = os.path.normpath(os.path.join(os.path.dirname(archivo), texto))
            ajeno = arbol.modulo_de(destino)
            if arbol.existe(destino) and ajeno not in (None, propio):
                fallas.append(f"{lugar}: {destino}, of the module {ajeno}, by a path from its own folder")
                continue
            for carpeta in carpetas:
                destino = arbol.relativa(os.path.join(carpeta, texto))
                if destino is not None and arbol.existe(destino) and (ajeno := arbol.privada_ajena(destino, propio)):
                    fallas.append(f"{lugar}: {destino}, inside the module {ajeno}, through the folder {carpeta}")
                    break


def revisar_lineas_de_compilacion(arbol, fallas):
    for (carpeta, nombre), objetivo in sorted(arbol.objetivos.items()):
        if carpeta in EXCEPCIONES:
            continue
        propio = arbol.modulo_de(carpeta)
        quien = f"the target {nombre} ({carpeta or '.'})"
        for relativa in objetivo["relativas"]:
            if relativa is None:
                continue
            if ajeno := arbol.privada_ajena(relativa, propio):
                fallas.append(f"{quien} puts {relativa}, inside the module {ajeno}, on its include path")
            elif arbol.modulo_de(relativa, arbol.amuralladas) is None:
                arriba = "" if relativa == "." else relativa
                debajo = [m for m in arbol.amuralladas if m != propio and dentro(m, arriba)]
                if debajo:
                    fallas.append(f"{quien} puts {relativa}, which holds the module {debajo[-1]}, on its include path")
        for forzada in objetivo["forzadas"]:
            relativa = arbol.relativa(forzada)
            if relativa is not None and (ajeno := arbol.privada_ajena(relativa, propio)):
                fallas.append(f"{quien} forces in {relativa}, inside the module {ajeno}")
                continue
            # A generated header (a precompiled one) includes what it holds by absolute paths.
            real = forzada if relativa is None else os.path.join(arbol.raiz, relativa)
            if not os.path.isfile(real):
                continue
            for _, texto, _ in leer_inclusiones(real):
                destino = arbol.relativa(os.path.join(os.path.dirname(real), texto or ""))
                if destino is not None and arbol.existe(destino) and (ajeno := arbol.privada_ajena(destino, propio)):
                    fallas.append(f"{quien} forces in {destino}, inside the module {ajeno}, through {forzada}")


def fuentes_de(arbol, archivo):
    """The sources a compiled file stands for, relative to ROOT: itself, or, for a
    batch of the unity build (generated in the build folder), each file it includes."""
    relativa = arbol.relativa(archivo)
    if relativa is not None and any(dentro(relativa, c) for c in CARPETAS):
        return [relativa]
    if not os.path.isfile(archivo):
        return []
    incluidas = (arbol.relativa(os.path.join(os.path.dirname(archivo), t or "")) for _, t, _ in leer_inclusiones(archivo))
    return [r for r in incluidas if r is not None and arbol.existe(r)]


def revisar_fuentes(arbol, fallas):
    for (carpeta, nombre), objetivo in sorted(arbol.objetivos.items()):
        if carpeta in EXCEPCIONES:
            continue
        propio = arbol.modulo_de(carpeta)
        for archivo in objetivo["fuentes"]:
            for fuente in fuentes_de(arbol, archivo):
                ajeno = arbol.privada_ajena(fuente, propio)
                if ajeno and not (fuente.endswith("_test.cpp") and dentro(ajeno, carpeta)):
                    fallas.append(f"the target {nombre} ({carpeta or '.'}) compiles {fuente}, of the module {ajeno}")


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: caminos.py ROOT BUILD")
    arbol = Arbol(sys.argv[1], sys.argv[2])
    fallas = []
    revisar_inclusiones(arbol, fallas)
    revisar_lineas_de_compilacion(arbol, fallas)
    revisar_fuentes(arbol, fallas)
    for falla in fallas:
        print(f"FALLA: {falla}")
    if fallas:
        sys.exit(1)
    print(f"ok: {len(arbol.objetivos)} targets and their sources reach no module's insides by a path")


if __name__ == "__main__":
    main()
