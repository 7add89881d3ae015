import { useEffect, type RefObject } from "react";

const ESCRIBIBLES = "input, textarea, select, [contenteditable='true']";

// Ctrl+F (Cmd+F) anywhere, or "/" typed outside a text field, goes to the
// list's search box instead of the browser's own search; not while a dialog
// or a menu is open.
export function usarAtajosDeBusqueda(buscador: RefObject<HTMLInputElement | null>): void {
  useEffect(() => {
    const alTecla = (e: KeyboardEvent) => {
      const buscar = (e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === "f";
      const barra = e.key === "/" && !e.ctrlKey && !e.metaKey && !e.altKey;
      if (!buscar && !barra) return;
      if (document.querySelector(".velo, [role=menu]") !== null) return;
      const activo = document.activeElement;
      if (barra && activo instanceof HTMLElement && activo.closest(ESCRIBIBLES) !== null) return;
      const caja = buscador.current;
      if (caja === null) return;
      e.preventDefault();
      caja.focus();
      caja.select();
    };
    document.addEventListener("keydown", alTecla);
    return () => document.removeEventListener("keydown", alTecla);
  }, [buscador]);
}
