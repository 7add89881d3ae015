import { useEffect, type RefObject } from "react";

const ESCRIBIBLES = "input, textarea, select, [contenteditable='true']";

// "/" goes to the search box, unless a dialog or a menu is open or the person
// is typing somewhere.
export function usarAtajoDeBusqueda(buscador: RefObject<HTMLInputElement | null>): void {
  useEffect(() => {
    const alTecla = (e: KeyboardEvent) => {
      if (e.key !== "/" || e.ctrlKey || e.metaKey || e.altKey) return;
      if (document.querySelector(".velo, [role=menu]") !== null) return;
      const activo = document.activeElement;
      if (activo instanceof HTMLElement && activo.closest(ESCRIBIBLES) !== null) return;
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
