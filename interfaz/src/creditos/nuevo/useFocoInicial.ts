import { useEffect, type RefObject } from "react";

// The form opens with the focus in its first field, so the clerk types at once:
// the client search, or the article when the client came chosen.
export function useFocoInicial(formulario: RefObject<HTMLFormElement | null>): void {
  useEffect(() => {
    formulario.current?.querySelector<HTMLElement>("input, select, textarea")?.focus();
  }, [formulario]);
}
