// Unsaved edits, and the one question before a way out throws them away. A
// form marks that it holds edits (`useCambiosSinGuardar`); every way out of
// it (its own back and Cancel buttons, Escape, the window's sections, its
// settings menu) runs through `salir`, which asks "¿Salir sin guardar?"
// first while any form holds edits. A save that leaves the form goes on
// without asking.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ComponentType, type ReactNode } from "react";
import { DialogoSinGuardar } from "./DialogoSinGuardar";

export interface Salida {
  // Whether the form `quien` holds unsaved edits.
  marcar: (quien: symbol, hay: boolean) => void;
  // Runs `irse` now, or once the person chose to leave without saving.
  salir: (irse: () => void) => void;
}

const ContextoDeSalida = createContext<Salida | null>(null);

const SIN_CUIDADO: Salida = { marcar: () => {}, salir: (irse) => irse() };

export function useSalida(): Salida {
  return useContext(ContextoDeSalida) ?? SIN_CUIDADO;
}

export function useCambiosSinGuardar(hay: boolean): void {
  const { marcar } = useSalida();
  const [quien] = useState(() => Symbol("formulario"));
  useEffect(() => marcar(quien, hay), [marcar, quien, hay]);
  useEffect(() => () => marcar(quien, false), [marcar, quien]);
}

// One per window: a screen that also stands alone (a test, a view without
// the window) brings its own, and inside the window it joins the window's,
// so the window's sections see the screen's edits.
export function SalidaCuidada({ children }: { children: ReactNode }) {
  const arriba = useContext(ContextoDeSalida);
  return arriba !== null ? children : <Cuidado>{children}</Cuidado>;
}

// A screen whose `salida` prop is its way out, which then asks first while
// the screen holds edits (the window's sections ask the same).
export function conSalidaCuidada<P extends object, K extends keyof P>(Pantalla: ComponentType<P>, salida: K): ComponentType<P> {
  function Cuidada(props: P) {
    const { salir } = useSalida();
    const irse = props[salida] as () => void;
    const cuidada = useCallback(() => salir(irse), [salir, irse]);
    return <Pantalla {...props} {...({ [salida]: cuidada } as Partial<P>)} />;
  }
  return function ConSalidaCuidada(props: P) {
    return (
      <SalidaCuidada>
        <Cuidada {...props} />
      </SalidaCuidada>
    );
  };
}

function Cuidado({ children }: { children: ReactNode }) {
  const conCambios = useRef(new Set<symbol>());
  const [pendiente, setPendiente] = useState<(() => void) | null>(null);
  const marcar = useCallback((quien: symbol, hay: boolean) => {
    if (hay) conCambios.current.add(quien);
    else conCambios.current.delete(quien);
  }, []);
  const salir = useCallback((irse: () => void) => {
    if (conCambios.current.size > 0) setPendiente(() => irse);
    else irse();
  }, []);
  const valor = useMemo(() => ({ marcar, salir }), [marcar, salir]);
  return (
    <ContextoDeSalida value={valor}>
      {children}
      {pendiente !== null && (
        <DialogoSinGuardar
          alSeguir={() => setPendiente(null)}
          alSalir={() => {
            setPendiente(null);
            // What is left is thrown away: a way out behind this one goes on.
            conCambios.current.clear();
            pendiente();
          }}
        />
      )}
    </ContextoDeSalida>
  );
}
