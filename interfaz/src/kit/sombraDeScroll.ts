import { useCallback, useEffect, useLayoutEffect, useState } from "react";

const MARGEN_PX = 4;

// Whether more of a scrolling element's content lies below what it shows, for
// the shade at its lower edge. `cuerpo` goes on the scrolling element as its ref.
export function sombraDeScroll(dependencias: readonly unknown[] = []) {
  const [elemento, cuerpo] = useState<HTMLElement | null>(null);
  const [hayMasAbajo, setHayMasAbajo] = useState(false);

  const medir = useCallback(() => {
    if (elemento === null) return;
    setHayMasAbajo(elemento.scrollHeight - elemento.scrollTop - elemento.clientHeight > MARGEN_PX);
  }, [elemento]);

  // The caller's dependencies say when the content may have changed.
  useLayoutEffect(medir, [medir, ...dependencias]);

  useEffect(() => {
    if (elemento === null) return;
    elemento.addEventListener("scroll", medir, { passive: true });
    const observador = typeof ResizeObserver === "function" ? new ResizeObserver(medir) : null;
    observador?.observe(elemento);
    return () => {
      elemento.removeEventListener("scroll", medir);
      observador?.disconnect();
    };
  }, [elemento, medir]);

  return { cuerpo, hayMasAbajo };
}
