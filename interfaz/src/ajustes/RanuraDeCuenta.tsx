import type { ReactNode } from "react";
import { Boton } from "../kit/Boton";
import type { CuentaDeRescate } from "../peticiones/equipos/llamadas";
import { formatearFecha } from "../peticiones/fechas";
import { pistaDeRanura, tituloDeRanura } from "./rescate";

interface PropsPuesta {
  posicion: number;
  cuenta: CuentaDeRescate;
  unica: boolean;
  zona: string;
  quitando: boolean;
  ocupada: boolean;
  alQuitar: () => void;
}

// A slot that holds an account; the only one cannot be removed.
export function RanuraPuesta({ posicion, cuenta, unica, zona, quitando, ocupada, alQuitar }: PropsPuesta) {
  const nombre = cuenta.correo === "" ? "Cuenta de Google" : cuenta.correo;
  const fecha = cuenta.conectadaEl === null ? "" : formatearFecha(cuenta.conectadaEl, zona);
  return (
    <li className="ranura puesta">
      <div className="ranura-texto">
        <div className="ranura-titulo">{tituloDeRanura(posicion)}</div>
        <div className="ranura-cuenta">{nombre}</div>
        {fecha !== "" && <div className="ranura-pista">conectada el {fecha}</div>}
      </div>
      <div className="ranura-accion">
        {unica ? (
          <span className="ranura-nota">No se puede quitar</span>
        ) : (
          <Boton variante="plano" aria-label={`Quitar ${nombre}`} disabled={ocupada} onClick={alQuitar}>
            {quitando ? "Quitando…" : "Quitar"}
          </Boton>
        )}
      </div>
    </li>
  );
}

// The next slot to fill, with what its account is for; `children` is its action.
export function RanuraVacia({ posicion, children }: { posicion: number; children?: ReactNode }) {
  return (
    <li className="ranura">
      <div className="ranura-texto">
        <div className="ranura-titulo">{tituloDeRanura(posicion)}</div>
        <div className="ranura-pista">{pistaDeRanura(posicion)}</div>
      </div>
      <div className="ranura-accion">{children}</div>
    </li>
  );
}
