import { useEffect, useEffectEvent, useLayoutEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from "react";
import { createPortal, flushSync } from "react-dom";

export interface ItemDeMenu {
  texto: string;
  alElegir: () => void;
  // Why the item cannot be chosen now; shown as its tooltip.
  motivoApagado?: string;
}

interface Props {
  titulo: string;
  items: readonly ItemDeMenu[];
  deshabilitado?: boolean;
  etiquetaVisible?: string;
}

const ALTO_ITEM_PX = 32;
const RELLENO_PX = 8;
const MARGEN_INFERIOR_PX = 12;
const SEPARACION_PX = 4;

// Below the button, or above it when it would pass the window's lower edge;
// its right edge on the button's right edge.
export function lugarDelMenu(boton: DOMRect, cantidad: number, ventana: { ancho: number; alto: number }) {
  const alto = cantidad * ALTO_ITEM_PX + RELLENO_PX;
  const arriba = boton.bottom + alto > ventana.alto - MARGEN_INFERIOR_PX;
  return {
    top: arriba ? boton.top - alto - SEPARACION_PX : boton.bottom + SEPARACION_PX,
    right: ventana.ancho - boton.right,
  };
}

// A row's further actions behind one button. The menu is drawn on the page's
// body, so a moving row never carries it along.
export function MenuDeFila({ titulo, items, deshabilitado = false, etiquetaVisible }: Props) {
  const [abierto, setAbierto] = useState(false);
  const [lugar, setLugar] = useState({ top: 0, right: 0 });
  const boton = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);

  const habilitados = () =>
    Array.from(menu.current?.querySelectorAll<HTMLButtonElement>("[role=menuitem]:not(:disabled)") ?? []);

  const cerrar = (devolverFoco: boolean) => {
    setAbierto(false);
    if (devolverFoco) boton.current?.focus();
  };

  // Placed once per opening, for the items it has then; the menu closes on
  // any scroll or resize.
  const colocar = useEffectEvent(() => {
    if (boton.current === null) return;
    setLugar(lugarDelMenu(boton.current.getBoundingClientRect(), items.length, { ancho: innerWidth, alto: innerHeight }));
    habilitados()[0]?.focus();
  });
  useLayoutEffect(() => {
    if (abierto) colocar();
  }, [abierto]);

  useEffect(() => {
    if (!abierto) return;
    // On the window in the capturing phase: before a dialog's own Escape.
    const alTecla = (e: globalThis.KeyboardEvent) => {
      if (e.key !== "Escape") return;
      e.preventDefault();
      e.stopPropagation();
      cerrar(true);
    };
    const alPulsarFuera = (e: globalThis.MouseEvent) => {
      const destino = e.target as Node;
      if (!menu.current?.contains(destino) && !boton.current?.contains(destino)) setAbierto(false);
    };
    const alMoverse = () => setAbierto(false);
    window.addEventListener("keydown", alTecla, true);
    document.addEventListener("mousedown", alPulsarFuera);
    window.addEventListener("resize", alMoverse);
    window.addEventListener("scroll", alMoverse, true);
    return () => {
      window.removeEventListener("keydown", alTecla, true);
      document.removeEventListener("mousedown", alPulsarFuera);
      window.removeEventListener("resize", alMoverse);
      window.removeEventListener("scroll", alMoverse, true);
    };
  }, [abierto]);

  if (items.length === 0) return null;

  const alPulsarBoton = (e: MouseEvent) => {
    if (e.button !== 0) return;
    e.preventDefault();
    e.stopPropagation();
    setAbierto((a) => !a);
  };

  const alTeclaBoton = (e: KeyboardEvent) => {
    if (e.key !== "Enter" && e.key !== " " && e.key !== "ArrowDown") return;
    e.preventDefault();
    e.stopPropagation();
    setAbierto((a) => !a);
  };

  // Down and Up go round the enabled items; the list's own keys never see them.
  const alTeclaMenu = (e: KeyboardEvent) => {
    if (e.key !== "ArrowDown" && e.key !== "ArrowUp") return;
    e.preventDefault();
    e.stopPropagation();
    const lista = habilitados();
    if (lista.length === 0) return;
    const i = lista.indexOf(document.activeElement as HTMLButtonElement);
    const paso = e.key === "ArrowDown" ? 1 : -1;
    const desde = i < 0 ? (paso === 1 ? -1 : 0) : i;
    lista[(desde + paso + lista.length) % lista.length]?.focus();
  };

  const atributos = {
    ref: boton,
    "aria-label": titulo,
    "aria-haspopup": "menu" as const,
    "aria-expanded": abierto,
    disabled: deshabilitado,
    onMouseDown: alPulsarBoton,
    onKeyDown: alTeclaBoton,
  };

  return (
    <>
      {etiquetaVisible === undefined ? (
        <button type="button" className={abierto ? "boton-menu abierto" : "boton-menu"} {...atributos}>
          <svg width="14" height="14" viewBox="0 0 14 14" aria-hidden="true">
            <circle cx="3" cy="7" r="1.3" fill="currentColor" />
            <circle cx="7" cy="7" r="1.3" fill="currentColor" />
            <circle cx="11" cy="7" r="1.3" fill="currentColor" />
          </svg>
        </button>
      ) : (
        <button type="button" className={abierto ? "boton suave boton-mas abierto" : "boton suave boton-mas"} {...atributos}>
          {etiquetaVisible}
        </button>
      )}
      {abierto &&
        createPortal(
          <div
            ref={menu}
            className="menu-fila"
            role="menu"
            aria-label={titulo}
            style={{ top: lugar.top, right: lugar.right }}
            onMouseDown={(e) => e.stopPropagation()}
            onKeyDown={alTeclaMenu}
          >
            {items.map((item, i) => (
              <button
                key={i}
                type="button"
                role="menuitem"
                className="menu-item"
                disabled={item.motivoApagado !== undefined}
                title={item.motivoApagado}
                onClick={() => {
                  // Closed first, with the focus back on the button, so a dialog
                  // the item opens gives the focus back there when it closes.
                  flushSync(() => cerrar(true));
                  item.alElegir();
                }}
              >
                {item.texto}
              </button>
            ))}
          </div>,
          document.body,
        )}
    </>
  );
}
