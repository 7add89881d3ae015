import { useEffect, useLayoutEffect, useRef } from "react";
import { SEGUNDA_VUELTA_MS } from "./DialogosDelCredito";

// How often the device list asks again while an order is on its way: close
// behind it for the first minute (a phone with signal applies it in
// seconds), then at the device list's own pace.
const SEGUIR_DE_CERCA_MS = 60_000;
const CADA_ORDEN_LENTA_MS = 20_000;

// While `enCamino` (a phone of the credit applying a lock, an unlock or a
// release), asks `recargarEquipos` again until the order reaches its end, so
// the device card shows what the phone did. Leaving the screen stops it.
// Once the order has reached its end, `alLlegar` runs once: the credit keeps
// its own record of what the phone did (a release above all), and the band,
// the card and the actions must agree with the phone.
export function useSeguimientoDeOrdenes(enCamino: boolean, recargarEquipos: () => void, alLlegar: () => void) {
  const ultimoAlLlegar = useRef(alLlegar);
  useLayoutEffect(() => {
    ultimoAlLlegar.current = alLlegar;
  });
  const siguiendo = useRef(false);

  useEffect(() => {
    if (!enCamino) {
      if (siguiendo.current) {
        siguiendo.current = false;
        ultimoAlLlegar.current();
      }
      return;
    }
    siguiendo.current = true;
    const desde = Date.now();
    let reloj: ReturnType<typeof setTimeout>;
    const otraVuelta = () => {
      const espera = Date.now() - desde < SEGUIR_DE_CERCA_MS ? SEGUNDA_VUELTA_MS : CADA_ORDEN_LENTA_MS;
      reloj = setTimeout(() => {
        recargarEquipos();
        otraVuelta();
      }, espera);
    };
    otraVuelta();
    return () => clearTimeout(reloj);
  }, [enCamino, recargarEquipos]);
}
