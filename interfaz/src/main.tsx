import { createRoot } from "react-dom/client";
import { instalarManejadoresGlobales } from "./peticiones/diario";
import { PuertaRaiz } from "./programa/PuertaRaiz";
import { RedDeSeguridad } from "./programa/RedDeSeguridad";
import "./estilo/estilo.css";

// Before mounting, so a failure while drawing the first screen is journalled too.
instalarManejadoresGlobales();

const raiz = document.getElementById("raiz");
if (raiz === null) {
  throw new Error("falta el elemento #raiz");
}
createRoot(raiz).render(
  <RedDeSeguridad>
    <PuertaRaiz />
  </RedDeSeguridad>,
);
