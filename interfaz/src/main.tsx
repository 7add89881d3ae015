import { createRoot } from "react-dom/client";
import { Aplicacion } from "./programa/Aplicacion";
import "./estilo/estilo.css";

const raiz = document.getElementById("raiz");
if (raiz === null) {
  throw new Error('falta el elemento #raiz');
}
createRoot(raiz).render(<Aplicacion />);
