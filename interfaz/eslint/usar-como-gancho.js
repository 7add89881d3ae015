// A parser for ESLint: TypeScript read as typescript-eslint reads it, with
// this interface's own hooks shown to the rules under a name they know.
// React's rules of hooks know a hook only by the `use` prefix, and these
// keep the names they were given: the Spanish `usarX` (`usarCarga`,
// `usarEnvio`, `usarDemora`) and the list pieces' and the focus trap's
// (below). Each of their identifiers reaches the rules as `useX`, so their
// bodies and their callers are checked like any other hook's. Only names
// change; every position stays where it is in the file.
import tseslint from "typescript-eslint";

const USAR = /^usar[A-Z0-9]/;
const SIN_PREFIJO = new Set(["atraparFoco", "filasNuevas", "navegacionDeFilas", "sombraDeScroll"]);

function esGancho(nombre) {
  return USAR.test(nombre) || SIN_PREFIJO.has(nombre);
}

function renombrar(raiz, clavesDeVisita) {
  const pendientes = [raiz];
  while (pendientes.length > 0) {
    const nodo = pendientes.pop();
    if (nodo.type === "Identifier" && esGancho(nodo.name)) nodo.name = `use${nodo.name[0].toUpperCase()}${nodo.name.slice(1)}`;
    for (const clave of clavesDeVisita[nodo.type] ?? []) {
      const hijo = nodo[clave];
      for (const h of Array.isArray(hijo) ? hijo : [hijo]) if (h && typeof h.type === "string") pendientes.push(h);
    }
  }
}

export const meta = { name: "usar-como-gancho" };

export function parseForESLint(codigo, opciones) {
  const resultado = tseslint.parser.parseForESLint(codigo, opciones);
  renombrar(resultado.ast, resultado.visitorKeys);
  return resultado;
}
