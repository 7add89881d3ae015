// An export that only test files, their helpers, the browser suites' pages
// or the drawings import, and that its own file never uses, is code the
// program never runs: its tests keep it alive. import/no-unused-modules
// counts every importer it is shown; this rule runs a copy of it of its
// own, shown only the program's files, and keeps what that copy reports
// about exports their own file does not use either (an export kept for a
// test of something the file does use is fine). Test files are not linted
// with this rule: their imports would count.
//
// The copy is a module of its own (the query below) because the rule keeps
// the map of who imports what in its module: one map for every importer,
// one for the program's files alone.
const { default: importadas } = await import(
  `${import.meta.resolve("eslint-plugin-import-x/rules/no-unused-modules")}?solo-el-programa`
);

function dentro(nodo, contenedor) {
  return nodo.range[0] >= contenedor.range[0] && nodo.range[1] <= contenedor.range[1];
}

// The variables of the file that the reported export stands for; none for
// a re-export of another file's.
function variablesDe(sourceCode, nodo, nombre) {
  if (nodo.type === "ExportSpecifier") {
    if (nodo.parent.source) return [];
    const referencia = sourceCode.getScope(nodo).references.find((r) => r.identifier === nodo.local);
    return referencia?.resolved ? [referencia.resolved] : [];
  }
  if (!nodo.declaration) return [];
  const variables = sourceCode.getDeclaredVariables(nodo.declaration);
  // Names as the file spells them: the parser may have renamed a hook's.
  return nodo.type === "ExportDefaultDeclaration" ? variables : variables.filter((v) => v.defs[0]?.name.name === nombre);
}

const soloEnPruebas = {
  meta: {
    ...importadas.meta,
    messages: {
      unused: "Solo las pruebas usan «{{value}}»: ningún archivo del programa lo importa y el suyo no lo usa.",
      notFound: importadas.meta.messages.notFound,
    },
  },
  create(context) {
    const { sourceCode } = context;
    const exportacion = (nodo) => (nodo.type === "ExportSpecifier" ? nodo.parent : nodo);
    const usadaEnSuArchivo = (nodo, nombre) =>
      variablesDe(sourceCode, nodo, nombre).some((v) => v.references.some((r) => !dentro(r.identifier, exportacion(nodo))));
    const filtrado = Object.create(context, {
      report: {
        value: (informe) => {
          if (!usadaEnSuArchivo(informe.node, informe.data?.value)) context.report(informe);
        },
      },
    });
    return importadas.create(filtrado);
  },
};

export default { meta: { name: "solo-en-pruebas" }, rules: { exportacion: soloEnPruebas } };
