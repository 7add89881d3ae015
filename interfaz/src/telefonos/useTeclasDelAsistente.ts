// The guide's keys on the whole window: Right arrow (or Enter outside a
// button) goes on, Left arrow goes back.
import { useEffect, useRef } from "react";

function escribiendo(destino: EventTarget | null): boolean {
  if (!(destino instanceof HTMLElement)) return false;
  if (destino.isContentEditable || destino instanceof HTMLTextAreaElement || destino instanceof HTMLSelectElement) return true;
  return destino instanceof HTMLInputElement && !["checkbox", "radio", "button", "submit", "reset"].includes(destino.type);
}

export function useTeclasDelAsistente(alSiguiente: () => void, alAtras: () => void) {
  const acciones = useRef({ alSiguiente, alAtras });
  useEffect(() => {
    acciones.current = { alSiguiente, alAtras };
  });
  useEffect(() => {
    const alPulsar = (e: KeyboardEvent) => {
      if (e.ctrlKey || e.metaKey || e.altKey || e.defaultPrevented || escribiendo(e.target)) return;
      // A dialog over the guide owns the keyboard.
      if (document.querySelector(".velo") !== null) return;
      const sobreBoton = e.target instanceof Element && e.target.closest("button, a[href], [role=button]") !== null;
      if (e.key === "ArrowRight" || (e.key === "Enter" && !sobreBoton)) {
        e.preventDefault();
        acciones.current.alSiguiente();
      } else if (e.key === "ArrowLeft") {
        e.preventDefault();
        acciones.current.alAtras();
      }
    };
    window.addEventListener("keydown", alPulsar);
    return () => window.removeEventListener("keydown", alPulsar);
  }, []);
}
