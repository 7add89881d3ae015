import { useState } from "react";
import { Casilla } from "../../kit/Casilla";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import type { Consentimiento, Equipo } from "../../peticiones/equipos/equipo";
import { mensajeDeError } from "../../peticiones/errores";
import { formatearFecha } from "../../peticiones/fechas";
import { Bloque, FichaDeDialogo, PieDeEnvio } from "./piezas";

export interface Firmas {
  firmado: boolean;
  localizacion: boolean;
}

interface Props {
  equipo: Equipo;
  hoy: string;
  alImprimir?: () => void;
  alGuardar: (firmas: Firmas) => Promise<unknown>;
  alCerrar: () => void;
}

export function descripcionDelRegistro(registro: Consentimiento | null, hoy: string): string {
  if (registro === null) return "Este equipo se dio de alta sin anotar lo que firmó el cliente.";
  const cuando = registro.fecha === "" ? "" : registro.fecha === hoy ? " hoy" : ` el ${formatearFecha(registro.fecha)}`;
  const que = !registro.firmado
    ? ": el cliente no firmó la autorización."
    : registro.localizacion
      ? ": firmó la autorización de bloqueo y la de localización."
      : ": firmó la autorización de bloqueo, sin la de localización.";
  return `Anotado${cuando}${que}`;
}

export function DialogoAutorizacion({ equipo, hoy, alImprimir, alGuardar, alCerrar }: Props) {
  const registro = equipo.consentimiento;
  const [firmado, setFirmado] = useState(registro?.firmado ?? false);
  const [localizacion, setLocalizacion] = useState(registro?.localizacion ?? false);
  const envio = usarEnvio();
  const cambiado = firmado !== (registro?.firmado ?? false) || localizacion !== (registro?.localizacion ?? false);
  const guardar = () => {
    if (!cambiado || envio.enviando) return;
    // Location is never stored without the lock authorisation.
    void envio.correr(() => alGuardar({ firmado, localizacion: firmado && localizacion })).then((r) => {
      if (r.ok) alCerrar();
    });
  };
  return (
    <Dialogo
      titulo="Autorización del cliente"
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={cambiado && !envio.enviando ? guardar : undefined}
      pie={<PieDeEnvio texto="Guardar" enviandoTexto="Guardando…" enviando={envio.enviando} apagado={!cambiado} alCancelar={alCerrar} alEnviar={guardar} />}
    >
      <FichaDeDialogo equipo={equipo} />
      <p>{descripcionDelRegistro(registro, hoy)}</p>
      <div className="consentimiento">
        <Casilla
          marcada={firmado}
          deshabilitada={envio.enviando}
          alCambiar={(si) => {
            setFirmado(si);
            if (!si) setLocalizacion(false);
          }}
        >
          El cliente firmó la autorización de bloqueo
        </Casilla>
        <Casilla marcada={localizacion} deshabilitada={!firmado || envio.enviando} alCambiar={setLocalizacion}>
          El cliente firmó también la autorización de localización
        </Casilla>
      </div>
      {alImprimir !== undefined && (
        <button type="button" className="boton-texto" onClick={alImprimir}>
          Imprimir la cláusula para que la firme
        </button>
      )}
      <p className="nota-dialogo">
        Sin la autorización de localización no se puede pedir dónde está el equipo. Al guardar queda la fecha de hoy (
        {formatearFecha(hoy)}).
      </p>
      {envio.error !== null && (
        <Bloque titulo="No se pudo guardar" alerta>
          {mensajeDeError(envio.error, "No se pudo guardar. Revisá la conexión y volvé a intentar.")}
        </Bloque>
      )}
    </Dialogo>
  );
}
