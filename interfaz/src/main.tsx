import { flushSync } from "react-dom";
import { createRoot } from "react-dom/client";
import { adelantarFuentes } from "./estilo/fuentes";
import { mantenerCamposALaVista } from "./kit/campoALaVista";
import { instalarManejadoresGlobales } from "./peticiones/diario";
import { esEscritorio } from "./peticiones/host";
import { adelantarConsultaDeSesion } from "./peticiones/sesion/llamadas";
import { PuertaRaiz } from "./programa/PuertaRaiz";
import { RedDeSeguridad } from "./programa/RedDeSeguridad";
import "./estilo/estilo.css";

// Before mounting, so a failure while drawing the first screen is journalled too.
instalarManejadoresGlobales();
mantenerCamposALaVista();
// The gate's first check goes out now: the host answers while React builds
// and draws the first screen, instead of after it.
adelantarConsultaDeSesion();
const fuentes = adelantarFuentes();

function montar(): void {
  const raiz = document.getElementById("raiz");
  if (raiz === null) {
    throw new Error("falta el elemento #raiz");
  }
  const root = createRoot(raiz);
  // Rendered at once rather than on React's next scheduled task: the
  // gate then takes an answer that is already in before anything is laid out.
  flushSync(() =>
    root.render(
      <RedDeSeguridad>
        <PuertaRaiz />
      </RedDeSeguridad>,
    ),
  );
}

// In the window the faces come from the program itself in a moment, so the
// first screen waits for them; over a network it draws at once and swaps.
if (esEscritorio()) void fuentes.then(montar);
else montar();
