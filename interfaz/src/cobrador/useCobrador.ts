// The collector's step, its history entries and its stored copy. One hook
// owns all three, so the back button, a reload and the screens always agree.
import { useCallback, useEffect, useRef, useState } from "react";
import { nuevaClaveIdempotencia } from "../peticiones/creditos/idempotencia";
import type { Credito } from "../peticiones/creditos/registros";
import { almacenDeLaPestana, guardarCobro, olvidarCobro, restaurarCobro, type Dueno } from "./cobroEnCurso";
import { entradaDe, leerEntrada, nivelDeEntrada } from "./historial";
import { AGENDA, type PasoCobrador } from "./pasos";

interface Cobrador {
  paso: PasoCobrador;
  // The notice of the last action, shown on the credit's file.
  aviso: string | null;
  // The credit as the last payment left it, until the file loads it again.
  conocido: Credito | null;
  // `reemplazar` puts the step in place of the current entry (after a payment,
  // so going back from its result does not reopen the payment form).
  irA: (paso: PasoCobrador, opciones?: { reemplazar?: boolean; aviso?: string; conocido?: Credito }) => void;
  // The same step with new content (a payment form's draft): no new entry.
  cambiarPaso: (paso: PasoCobrador) => void;
  volver: () => void;
  volverALaFicha: (creditoId: string, aviso?: string) => void;
  volverAAgenda: () => void;
  olvidar: () => void;
}

interface Inicio {
  paso: PasoCobrador;
  montaje: string;
  nivel: number;
}

function empezar(almacen: Storage | null, dueno: Dueno): Inicio {
  const restaurado = restaurarCobro(almacen, dueno, Date.now());
  if (restaurado === null) return { paso: AGENDA, montaje: nuevaClaveIdempotencia(), nivel: 0 };
  return { ...restaurado, nivel: nivelDeEntrada(history.state, restaurado.montaje) };
}

export function useCobrador(dueno: Dueno, alSubir: () => void = () => {}): Cobrador {
  const [almacen] = useState(almacenDeLaPestana);
  const [inicio] = useState(() => empezar(almacen, dueno));
  const { montaje } = inicio;
  const [paso, setPaso] = useState<PasoCobrador>(inicio.paso);
  const [aviso, setAviso] = useState<string | null>(null);
  const [conocido, setConocido] = useState<Credito | null>(null);
  // Only navigation reads the level; a render never needs it.
  const nivel = useRef(inicio.nivel);
  const subir = useRef(alSubir);
  useEffect(() => {
    subir.current = alSubir;
  });

  const { usuarioId, negocioId } = dueno;
  useEffect(() => {
    guardarCobro(almacen, { usuarioId, negocioId }, montaje, paso, Date.now());
  }, [almacen, usuarioId, negocioId, montaje, paso]);

  useEffect(() => {
    const alMoverse = (e: PopStateEvent) => {
      const destino = leerEntrada(e.state, montaje);
      nivel.current = destino.nivel;
      setPaso(destino.paso);
      if (destino.paso.en === "agenda") setAviso(null);
    };
    window.addEventListener("popstate", alMoverse);
    return () => window.removeEventListener("popstate", alMoverse);
  }, [montaje]);

  const irA = useCallback<Cobrador["irA"]>(
    (nuevo, opciones = {}) => {
      if (nuevo.en === "agenda") {
        nivel.current = 0;
      } else {
        subir.current();
        if (opciones.reemplazar === true && nivel.current > 0) {
          history.replaceState(entradaDe(nuevo, montaje, nivel.current), "");
        } else {
          nivel.current += 1;
          history.pushState(entradaDe(nuevo, montaje, nivel.current), "");
        }
      }
      if (nuevo.en !== "ficha") setAviso(null);
      else if (opciones.aviso !== undefined) setAviso(opciones.aviso);
      if (opciones.conocido !== undefined) setConocido(opciones.conocido);
      setPaso(nuevo);
    },
    [montaje],
  );

  const volver = useCallback(() => {
    if (nivel.current > 0) history.back();
    else irA(AGENDA);
  }, [irA]);

  // The file the form or result came from; opened anew when there is no entry
  // to go back to (a step restored after the history was lost).
  const volverALaFicha = useCallback(
    (creditoId: string, nuevoAviso?: string) => {
      if (nivel.current > 0) {
        if (nuevoAviso !== undefined) setAviso(nuevoAviso);
        history.back();
      } else {
        irA({ en: "ficha", creditoId }, nuevoAviso === undefined ? {} : { aviso: nuevoAviso });
      }
    },
    [irA],
  );

  const volverAAgenda = useCallback(() => {
    if (nivel.current > 0) history.go(-nivel.current);
    else irA(AGENDA);
  }, [irA]);

  const olvidar = useCallback(() => olvidarCobro(almacen), [almacen]);

  return { paso, aviso, conocido, irA, cambiarPaso: setPaso, volver, volverALaFicha, volverAAgenda, olvidar };
}
