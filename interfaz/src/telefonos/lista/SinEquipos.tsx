import { useId, useState } from "react";
import { NotaSoloWindows } from "../../kit/NotaSoloWindows";

interface Props {
  escritorio: boolean;
  // The host's debug bridge failed: nobody is watching the USB port.
  sinPuerto: boolean;
  alDescargar: () => void;
  // The user may enrol phones; anyone else is told where devices come from.
  daDeAlta: boolean;
}

const SIN_PERMISO =
  "Los equipos los da de alta quien tiene permiso para hacerlo, con el teléfono conectado por cable a una computadora del negocio. En cuanto haya uno, aparece acá.";

const REVISAR = [
  [
    "Falta encender la Depuración USB en el teléfono.",
    " Es lo más común. En el teléfono: Ajustes → Acerca del teléfono → tocá siete veces seguidas en «Número de compilación», y después buscá Opciones de desarrollador y encendé «Depuración USB».",
  ],
  [
    "El cable es de solo carga.",
    " Muchos cables baratos llevan corriente pero no datos, y el teléfono carga sin que la computadora lo vea. Probá con otro cable y con otro puerto USB.",
  ],
  [
    "A Windows le falta el controlador del teléfono.",
    " Suele instalarse solo al conectar: esperá un minuto y desconectá y volvé a conectar el cable. En Samsung, si sigue sin aparecer, instalá Smart Switch, que trae el controlador.",
  ],
  [
    "Si es un Samsung, apagá el «Bloqueador automático».",
    " Está en Ajustes → Seguridad y privacidad → Ajustes de seguridad adicionales. Con eso encendido, Windows no puede instalar nada por cable.",
  ],
] as const;

function Telefono() {
  return (
    <svg className="sin-equipos-telefono" width="56" height="88" viewBox="0 0 56 88" aria-hidden="true">
      <rect x="3" y="3" width="50" height="82" rx="9" fill="none" stroke="currentColor" strokeWidth="2" />
      <path d="M22 11h12" stroke="currentColor" strokeWidth="2" strokeLinecap="round" />
      <circle cx="28" cy="75" r="3" fill="none" stroke="currentColor" strokeWidth="1.6" />
    </svg>
  );
}

// The first run: no device yet, and how to bring the first one, for whoever
// may enrol; the others are told where devices come from.
export function SinEquipos({ escritorio, sinPuerto, alDescargar, daDeAlta }: Props) {
  const [ayuda, setAyuda] = useState(false);
  const region = useId();
  return (
    <section className="tablero sin-equipos" aria-label="Equipos">
      <Telefono />
      <h1>Todavía no hay equipos</h1>
      {!daDeAlta ? (
        <p>{SIN_PERMISO}</p>
      ) : !escritorio ? (
        <NotaSoloWindows que="Dar de alta un equipo" alDescargar={alDescargar} />
      ) : (
        <>
          <p>Conectá un teléfono a esta computadora con el cable USB. Lo detectamos solo y te guiamos paso a paso.</p>
          <p className={sinPuerto ? "escucha apagada" : "escucha"} role="status">
            <span className="escucha-punto" aria-hidden="true" />
            {sinPuerto ? "No se está revisando el puerto USB" : "Esperando que conectes un teléfono…"}
          </p>
          <button
            type="button"
            className="boton-texto"
            aria-expanded={ayuda}
            aria-controls={region}
            onClick={() => setAyuda((a) => !a)}
          >
            ¿No pasa nada al conectar el cable?
          </button>
          {ayuda && (
            <div id={region} className="ayuda-cable" role="region" aria-label="Qué revisar si el teléfono no aparece">
              <ol>
                {REVISAR.map(([lead, texto]) => (
                  <li key={lead}>
                    <strong>{lead}</strong>
                    {texto}
                  </li>
                ))}
              </ol>
              <p>Si probaste las cuatro y sigue sin aparecer, escribinos y lo vemos juntos.</p>
            </div>
          )}
        </>
      )}
    </section>
  );
}
