// Vite reads files for `import.meta.glob(...)` and for an `import()` whose
// path is a template (`import(\`../${area}/x.ts\`)`) as for an import, but
// import/no-restricted-paths sees neither. This rule holds them to the same
// zones (eslint/zonas.js): the part of each pattern before its first
// wildcard must lie inside what the file may import.
import { dirname, join, resolve } from "node:path";
import { dentro, zonaDe } from "./zonas.js";

const COMODIN = /[*?{}[\]()!+@]/;

function esGlob(llamada) {
  const { callee } = llamada;
  return (
    callee.type === "MemberExpression" &&
    callee.object.type === "MetaProperty" &&
    callee.object.meta.name === "import" &&
    callee.object.property.name === "meta" &&
    callee.property.type === "Identifier" &&
    /^glob/.test(callee.property.name)
  );
}

// The text of a pattern written as a literal or a template without
// substitutions; null for anything computed.
function textoFijo(nodo) {
  if (nodo?.type === "Literal" && typeof nodo.value === "string") return nodo.value;
  if (nodo?.type === "TemplateLiteral" && nodo.expressions.length === 0) return nodo.quasis[0].value.cooked;
  return null;
}

const globEnZonas = {
  meta: {
    type: "problem",
    schema: [
      {
        type: "object",
        properties: { raiz: { type: "string" }, enPruebas: { type: "boolean" } },
        required: ["raiz"],
        additionalProperties: false,
      },
    ],
    messages: {
      zona: "«{{patron}}» lee fuera de lo que «{{zona}}» importa ({{areas}}).",
      fijo: "Los patrones de import.meta.glob se escriben fijos, para que el lint sepa qué leen.",
      relativo: "«{{patron}}» empieza con «./», «../» o «/», como Vite lo lee.",
    },
  },
  create(context) {
    const { raiz, enPruebas = false } = context.options[0];
    const zona = zonaDe(raiz, context.physicalFilename, { enPruebas });
    if (zona === null) return {};

    function revisar(nodo, patron) {
      if (patron.startsWith("!")) return; // leaves files out, never reads any
      let base;
      if (patron.startsWith("/")) base = raiz;
      else if (patron.startsWith("./") || patron.startsWith("../")) base = dirname(context.physicalFilename);
      else return context.report({ node: nodo, messageId: "relativo", data: { patron } });
      const partes = patron.split("/");
      const primera = partes.findIndex((p) => COMODIN.test(p));
      const fija = primera === -1 ? partes : partes.slice(0, primera);
      const vuelve = primera !== -1 && partes.slice(primera).includes("..");
      const carpeta = resolve(join(base, ...fija));
      if (vuelve || !zona.rutas.some((ruta) => dentro(carpeta, ruta)))
        context.report({ node: nodo, messageId: "zona", data: { patron, zona: zona.nombre, areas: zona.areas.join(", ") } });
    }

    return {
      CallExpression(llamada) {
        if (!esGlob(llamada)) return;
        const [primero] = llamada.arguments;
        const patrones = primero?.type === "ArrayExpression" ? primero.elements : [primero];
        for (const nodo of patrones) {
          const patron = textoFijo(nodo);
          if (patron === null) context.report({ node: nodo ?? llamada, messageId: "fijo" });
          else revisar(nodo, patron);
        }
      },
      ImportExpression(importacion) {
        const { source } = importacion;
        if (source.type === "TemplateLiteral" && source.expressions.length > 0)
          revisar(source, source.quasis.map((q) => q.value.cooked).join("*"));
      },
    };
  },
};

export default { meta: { name: "zonas" }, rules: { glob: globEnZonas } };
