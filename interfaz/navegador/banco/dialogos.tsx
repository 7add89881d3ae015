// Test-only: the credit action dialogs mounted on their own for a real
// credit, signed in through the request layer of whichever road the page is
// on. Loaded on demand by the harness page, never part of dist/.
import { createRoot, type Root } from "react-dom/client";
import "../../src/estilo/estilo.css";
import { DialogoDeAccion, type AccionDeDialogo, type DesenlaceDeAccion } from "../../src/creditos/dialogos/DialogoDeAccion";
import { traerCredito } from "../../src/peticiones/creditos/llamadas";
import { entrar } from "../../src/peticiones/sesion/llamadas";
import { esEleccionDeNegocio } from "../../src/peticiones/sesion/sesion";

const desenlaces: (DesenlaceDeAccion | { accion: "cerrado" })[] = [];
let raiz: Root | null = null;

async function montarDialogo(accion: AccionDeDialogo, creditoId: string, correo: string, clave: string) {
  const respuesta = await entrar(correo, clave);
  if (esEleccionDeNegocio(respuesta)) throw new Error("la cuenta tiene más de un negocio");
  const credito = await traerCredito(creditoId);
  let contenedor = document.getElementById("dialogos");
  if (contenedor === null) {
    contenedor = document.createElement("div");
    contenedor.id = "dialogos";
    document.body.append(contenedor);
  }
  raiz?.unmount();
  raiz = createRoot(contenedor);
  const cerrar = () => {
    desenlaces.push({ accion: "cerrado" });
    raiz?.unmount();
    raiz = null;
  };
  raiz.render(
    <DialogoDeAccion
      accion={accion}
      sesion={respuesta}
      credito={credito}
      alCerrar={cerrar}
      alTerminar={(d) => {
        desenlaces.push(d);
        if (d.accion !== "pago") cerrar();
      }}
    />,
  );
}

Object.assign(window, {
  __dialogos: { montarDialogo, desenlaces: () => JSON.parse(JSON.stringify(desenlaces)) as unknown },
});
