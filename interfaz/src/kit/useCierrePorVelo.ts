// A press on a modal view's veil closes it, except one that belongs to the
// click that changed the view: a smaller view can put the veil under the
// pointer in the middle of a double click (a payment's result replacing its
// form between the two clicks on "Registrar"). So the second press of a
// double click, or a press within a double-click time of the view opening or
// changing, by the event's own time stamp, is let go.
import { useLayoutEffect, useRef, type MouseEvent } from "react";

// Windows' default double-click time.
export const DOBLE_CLIC_MS = 500;

// `vista` names the view shown (a title): a new one restarts the count.
export function useCierrePorVelo(vista: unknown, cerrar: () => void): (e: MouseEvent<HTMLElement>) => void {
  const vistaNueva = useRef(0);
  useLayoutEffect(() => {
    vistaNueva.current = performance.now();
  }, [vista]);
  return (e) => {
    if (e.target !== e.currentTarget) return;
    if (e.detail > 1 || e.timeStamp - vistaNueva.current < DOBLE_CLIC_MS) return;
    cerrar();
  };
}
