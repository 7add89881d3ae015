import { createRoot } from "react-dom/client";
import { instalarManejadoresGlobales } from "./peticiones/diario";
import { adelantarConsultaDeSesion } from "./sesion/llamadas";
import { PuertaRaiz } from "./programa/PuertaRaiz";
import { RedDeSeguridad } from "./programa/RedDeSeguridad";
import "./estilo/estilo.css";

// Before mounting, so a failure while drawing the first screen is journalled too.
instalarManejadoresGlobales();
// The gate's first check goes out now: the host answers while React builds
// and draws the loading screen, instead of after it.
adelantarConsultaDeSesion();

const raiz = document.getElementById("raiz");
if (raiz === null) {
  throw new Error("falta el elemento #raiz");
}
createRoot(raiz).render(
  <RedDeSeguridad>
    <PuertaRaiz />
  </RedDeSeguridad>,
);
