// The mockup viewer alone, for the browser tests' geometry checks.
import { createRoot, type Root } from "react-dom/client";
import "../../src/estilo/estilo.css";
import { MaquetaDeTelefono } from "../../src/telefonos/MaquetaDeTelefono";

let raiz: Root | null = null;

export function mostrarMaqueta(props: { marco: string; capa: string; pantalla: string; repeticiones?: number; ancho: number }) {
  let lugar = document.getElementById("maqueta");
  if (lugar === null) {
    lugar = document.createElement("div");
    lugar.id = "maqueta";
    document.body.append(lugar);
  }
  raiz ??= createRoot(lugar);
  const { ancho, ...maqueta } = props;
  raiz.render(
    <div style={{ width: ancho }}>
      <MaquetaDeTelefono key={`${maqueta.marco}/${maqueta.capa}/${maqueta.pantalla}`} {...maqueta} />
    </div>,
  );
}
