import { useEffect, type RefObject } from "react";

const ESCRIBIBLES = "input, textarea, select, [contenteditable='true']";

// "/" typed outside a text field goes to the list's search box; with
// `ctrlF`, so does Ctrl+F (Cmd+F) anywhere, instead of the browser's own
// search. Neither while a dialog or a menu is open.
export function useAtajoDeBusqueda(buscador: RefObject<HTMLInputElement | null>, { ctrlF }: { ctrlF: boolean }): void {
  useEffect(() => {
    const alTecla = (e: KeyboardEvent) => {
      const buscar = ctrlF && (e.ctrlKey || e.metaKey) && !e.altKey && e.key.toLowerCase() === "f";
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
  }, [buscador, ctrlF]);
}
