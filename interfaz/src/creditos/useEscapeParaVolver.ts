import { useEffect } from "react";

// Escape takes a sub-screen back, unless something lies on top of it and
// takes the key first: a dialog's veil or a row menu.
export function useEscapeParaVolver(alVolver: () => void): void {
  useEffect(() => {
    const alTecla = (e: KeyboardEvent) => {
      if (e.key !== "Escape" || e.defaultPrevented) return;
      if (document.querySelector(".velo, .menu-fila") !== null) return;
      alVolver();
    };
    window.addEventListener("keydown", alTecla);
    return () => window.removeEventListener("keydown", alTecla);
  }, [alVolver]);
}
