import { Boton } from "../../kit/Boton";
import { ChipDeEstado } from "../../kit/ChipDeEstado";
import type { Telefono } from "../../peticiones/telefonos";
import { BloqueExencion } from "./BloqueExencion";
import { nombreDelTelefono } from "../../peticiones/nombreDelTelefono";

export type CuentaRescate = "enviada" | "sin-cuentas" | null;

interface Props {
  etiqueta: string;
  telefono: Telefono;
  usoCuentaMi: boolean;
  advertencias?: readonly string[];
  cuentaRescate: CuentaRescate;
  exentoDeAhorro: boolean;
  enCamino?: boolean;
  sinEnlazar?: boolean;
  alReintentarExencion: () => Promise<boolean>;
  alProbarContacto?: () => void;
  alConfigurarOtro: () => void;
  alVolver: () => void;
}

function encabezado(etiqueta: string, enCamino: boolean, sinEnlazar: boolean): [string, string] {
  if (sinEnlazar) {
    return [
      `El candado de ${etiqueta} quedó puesto, falta enlazarlo`,
      "Todavía no se enlazó con tu negocio, así que no va a aparecer en tu lista. Con el cable puesto tocá «Configurar otro equipo», o desconectalo y volvé a conectarlo: el programa lo reconoce y retoma el alta sin borrar nada.",
    ];
  }
  if (enCamino) {
    return [
      `Listo. El candado de ${etiqueta} quedó puesto`,
      "El teléfono todavía no apareció en tu lista: se registra solo en cuanto tenga internet, y ahí aparece. No hace falta volver a conectarlo.",
    ];
  }
  return [
    `Listo. ${etiqueta} ya está en tu lista`,
    "El equipo quedó configurado y activo. Podés bloquearlo o desbloquearlo cuando quieras, desde la lista de equipos.",
  ];
}

function NotaDeRescate({ cuenta }: { cuenta: CuentaRescate }) {
  if (cuenta === "enviada") {
    return (
      <p className="recordatorio recordatorio-bien">
        La cuenta de rescate ya se le envió. El teléfono la aplica solo en cuanto tenga internet; hasta que confirme, en la lista
        figura como «Cuenta de rescate sin actualizar». No hay nada más que hacer.
      </p>
    );
  }
  if (cuenta === "sin-cuentas") {
    return (
      <p className="recordatorio">
        Salió sin cuenta de rescate, porque tu negocio todavía no tiene ninguna conectada. Se conecta una sola vez para todo el
        negocio, desde Ajustes; después se la mandás a este equipo desde su fila, sin cable.
      </p>
    );
  }
  return null;
}

export function CierreListo(props: Props) {
  const { etiqueta, telefono, advertencias = [], enCamino = false, sinEnlazar = false } = props;
  const [titulo, texto] = encabezado(etiqueta, enCamino, sinEnlazar);
  // The maker and model as the cable read them, whatever the list says yet.
  const modelo = nombreDelTelefono(telefono.fabricante, telefono.modelo);
  const version = telefono.versionAndroid ? ` · Android ${telefono.versionAndroid}` : "";
  return (
    <section className="cierre" role="status" aria-live="polite">
      <svg className="tilde" viewBox="0 0 52 52" aria-hidden="true">
        <circle cx="26" cy="26" r="24" />
        <path className="trazo-tilde" d="M15 27 l7 7 l15 -16" />
      </svg>
      <h2>{titulo}</h2>
      <p>{texto}</p>
      <div className="ficha-alta">
        <div>
          <div className="ficha-alta-nombre">{etiqueta}</div>
          <div className="ficha-alta-modelo">{`${modelo}${version}`}</div>
        </div>
        <ChipDeEstado estado="activo" />
      </div>
      <NotaDeRescate cuenta={props.cuentaRescate} />
      {advertencias.length > 0 && (
        <div className="bloque-marca bloque-advertencias" role="group" aria-label="Para que lo sepas">
          <strong>Para que lo sepas</strong>
          <ul>
            {advertencias.map((a, i) => (
              <li key={i}>{a}</li>
            ))}
          </ul>
        </div>
      )}
      {!props.exentoDeAhorro && <BloqueExencion alReintentar={props.alReintentarExencion} />}
      {props.usoCuentaMi && (
        <p className="recordatorio">
          Si usaste una cuenta Mi para configurarlo, quitala ahora del teléfono: Ajustes → Cuenta Mi → Cerrar sesión.
        </p>
      )}
      <div className="cierre-pie">
        {props.alProbarContacto !== undefined && (
          <Boton variante="plano" onClick={props.alProbarContacto}>
            Probar que contesta
          </Boton>
        )}
        <Boton onClick={props.alConfigurarOtro}>Configurar otro equipo</Boton>
        <Boton variante="primario" onClick={props.alVolver}>
          Volver a Equipos
        </Boton>
      </div>
    </section>
  );
}
