import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import type { NegocioDeSesion } from "../peticiones/sesion/sesion";

interface Props {
  nombre: string;
  negocios: NegocioDeSesion[];
  alElegir: (negocioId: string) => void;
}

const MARGEN_IZQUIERDO = 8;

export function SelectorDeNegocio({ nombre, negocios, alElegir }: Props) {
  const [abierto, setAbierto] = useState(false);
  const [lugar, setLugar] = useState({ top: 0, left: 0 });
  const boton = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);

  const items = () => Array.from(menu.current?.querySelectorAll<HTMLButtonElement>("[role=menuitemradio]:not(:disabled)") ?? []);

  const cerrar = (devolverFoco: boolean) => {
    setAbierto(false);
    if (devolverFoco) boton.current?.focus();
  };

  // 4 px under the button and 6 px to its left, never against the window's edge.
  useLayoutEffect(() => {
    if (!abierto || boton.current === null) return;
    const r = boton.current.getBoundingClientRect();
    setLugar({ top: r.bottom + 4, left: Math.max(MARGEN_IZQUIERDO, r.left - 6) });
    items()[0]?.focus();
  }, [abierto]);

  useEffect(() => {
    if (!abierto) return;
    const alPulsarFuera = (e: MouseEvent) => {
      const destino = e.target as Node;
      if (!menu.current?.contains(destino) && !boton.current?.contains(destino)) setAbierto(false);
    };
    const alRedimensionar = () => setAbierto(false);
    document.addEventListener("mousedown", alPulsarFuera);
    window.addEventListener("resize", alRedimensionar);
    return () => {
      document.removeEventListener("mousedown", alPulsarFuera);
      window.removeEventListener("resize", alRedimensionar);
    };
  }, [abierto]);

  const alTeclaBoton = (e: KeyboardEvent) => {
    if (e.key === "Enter" || e.key === " " || e.key === "ArrowDown") {
      e.preventDefault();
      setAbierto(true);
    }
  };

  const alTeclaMenu = (e: KeyboardEvent) => {
    if (e.key === "Escape") {
      e.preventDefault();
      cerrar(true);
      return;
    }
    if (e.key !== "ArrowDown" && e.key !== "ArrowUp") return;
    e.preventDefault();
    const lista = items();
    if (lista.length === 0) return;
    const i = lista.indexOf(document.activeElement as HTMLButtonElement);
    const paso = e.key === "ArrowDown" ? 1 : -1;
    lista[(i + paso + lista.length) % lista.length]?.focus();
  };

  return (
    <>
      <button
        ref={boton}
        type="button"
        className={abierto ? "marca-negocio selector-negocio abierto" : "marca-negocio selector-negocio"}
        title={`${nombre}: cambiar de negocio`}
        aria-haspopup="menu"
        aria-expanded={abierto}
        onMouseDown={(e) => {
          if (e.button !== 0) return;
          e.preventDefault();
          setAbierto((a) => !a);
        }}
        onKeyDown={alTeclaBoton}
      >
        {nombre}
        <svg width="8" height="8" viewBox="0 0 8 8" aria-hidden="true">
          <path d="M1 2.5l3 3 3-3" fill="none" stroke="currentColor" strokeWidth="1.2" />
        </svg>
      </button>
      {abierto && (
        <div
          ref={menu}
          className="menu-fila menu-negocios"
          role="menu"
          aria-label="Tus negocios"
          style={{ top: lugar.top, left: lugar.left }}
          onKeyDown={alTeclaMenu}
        >
          <div className="menu-negocios-titulo" aria-hidden="true">
            Tus negocios
          </div>
          {negocios.map((n) => (
            <button
              key={n.id}
              type="button"
              className="menu-item"
              role="menuitemradio"
              aria-checked={n.actual}
              disabled={n.actual}
              onClick={() => {
                setAbierto(false);
                alElegir(n.id);
              }}
            >
              <span className="menu-negocios-marca" aria-hidden="true">
                {n.actual ? "✓" : ""}
              </span>
              {n.nombre}
            </button>
          ))}
        </div>
      )}
    </>
  );
}
