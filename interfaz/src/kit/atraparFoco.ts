import { useEffect, useLayoutEffect, useRef, type RefObject } from "react";
import { enfocarConAnillo } from "./enfocarConAnillo";

const ENFOCABLES = [
  "button:not([disabled])",
  "[href]",
  "input:not([disabled])",
  "select",
  "textarea",
  '[tabindex]:not([tabindex="-1"])',
].join(",");

// Only displayed elements count: one inside a closed panel has no layout parent.
function enfocables(contenedor: HTMLElement): HTMLElement[] {
  return Array.from(contenedor.querySelectorAll<HTMLElement>(ENFOCABLES)).filter((el) => el.offsetParent !== null);
}

interface Opciones {
  alSalir: () => void;
  primerFoco?: RefObject<HTMLElement | null>;
  // The first focus selects the field's text: a suggestion the clerk types over.
  seleccionar?: boolean;
  clave?: unknown;
}

// A Shift+Tab typed on the keyboard reaches WebKitGTK's page as X's
// ISO_Left_Tab, which it reports as key "Unidentified" with code "Tab": the
// physical key tells a Tab apart however the window names it.
function esTab(e: KeyboardEvent): boolean {
  return e.key === "Tab" || e.code === "Tab";
}

// Keeps the keyboard inside a container while it is shown (a modal dialog),
// and gives the focus back to whoever had it once the container goes away.
export function atraparFoco(contenedor: RefObject<HTMLElement | null>, { alSalir, primerFoco, seleccionar = false, clave }: Opciones): void {
  const ultimoAlSalir = useRef(alSalir);
  useLayoutEffect(() => {
    ultimoAlSalir.current = alSalir;
  });

  useEffect(() => {
    const previo = document.activeElement;
    const alTecla = (e: KeyboardEvent) => {
      const caja = contenedor.current;
      if (caja === null) return;
      if (e.key === "Escape") {
        e.preventDefault();
        ultimoAlSalir.current();
        return;
      }
      if (!esTab(e)) return;
      const lista = enfocables(caja);
      const primero = lista[0];
      const ultimo = lista[lista.length - 1];
      if (primero === undefined || ultimo === undefined) {
        e.preventDefault();
        return;
      }
      const activo = document.activeElement;
      const fuera = !caja.contains(activo);
      if (e.shiftKey && (activo === primero || fuera)) {
        e.preventDefault();
        enfocarConAnillo(ultimo);
      } else if (!e.shiftKey && (activo === ultimo || fuera)) {
        e.preventDefault();
        enfocarConAnillo(primero);
      }
    };
    document.addEventListener("keydown", alTecla, true);
    return () => {
      document.removeEventListener("keydown", alTecla, true);
      // A row that went away while the dialog was open takes nothing with it.
      if (previo instanceof HTMLElement && previo.isConnected) previo.focus();
    };
  }, [contenedor]);

  useEffect(() => {
    const caja = contenedor.current;
    if (caja === null) return;
    const lista = enfocables(caja);
    const destino = primerFoco?.current ?? lista[lista.length - 1] ?? caja;
    destino.focus();
    if (seleccionar && destino instanceof HTMLInputElement) destino.select();
  }, [contenedor, primerFoco, seleccionar, clave]);
}
