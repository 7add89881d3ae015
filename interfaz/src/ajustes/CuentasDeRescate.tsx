import { useState } from "react";
import { Boton } from "../kit/Boton";
import { Casilla } from "../kit/Casilla";
import { NotaSoloWindows } from "../kit/NotaSoloWindows";
import { direccionDeDescarga } from "../peticiones/actualizacion";
import { formatearFecha } from "../peticiones/fechas";
import { esEscritorio } from "../peticiones/host";
import { abrirEnlace } from "../peticiones/programa";
import type { Sesion } from "../peticiones/sesion/sesion";
import { RanuraPuesta, RanuraVacia } from "./RanuraDeCuenta";
import { confirmadoEl, textoDePropagacion, textoDeVariasCuentas } from "./rescate";
import { useCuentasDeRescate } from "./useCuentasDeRescate";

const PISTA =
  "Si las conectás, un equipo restablecido de fábrica va a exigir una de estas cuentas de Google para volver a usarse. Es lo que hace que un teléfono robado no le sirva a nadie, y también lo que frena al cliente que, para no pagar, intenta borrar el teléfono de fábrica y quedarse con él. Valen para todo el negocio: se aplican a cada equipo que des de alta, y cada vez que cambiás esta lista se les manda también a los que ya están en la calle.";

export function CuentasDeRescate({ sesion }: { sesion: Sesion }) {
  const [escritorio] = useState(esEscritorio);
  const [entiendo, setEntiendo] = useState(false);
  const { ajustes, error, propagacion, conectando, quitando, conectar, cancelar, quitar } = useCuentasDeRescate();
  const zona = sesion.negocio.zonaHoraria;
  const cuentas = ajustes?.cuentasRescate ?? [];
  const aceptado = ajustes === null ? null : confirmadoEl(ajustes.confirmacion);
  const faltaAceptar = cuentas.length === 0 && aceptado === null && !entiendo;

  return (
    <div className="ajustes-formulario ajustes-rescate">
      <div className="campo-ajuste">
        <div className="campo-titulo">Cuentas de rescate del negocio</div>
        <p className="campo-pista">{PISTA}</p>
        {ajustes !== null && escritorio && cuentas.length === 0 && aceptado === null && (
          <Casilla marcada={entiendo} alCambiar={setEntiendo}>
            <span>
              Entiendo que{" "}
              <strong>si pierdo el acceso a estas cuentas, los equipos que se restablezcan quedan inservibles para siempre</strong>
              , y que no los recupera nadie: ni yo, ni Brenik, ni Google.
            </span>
          </Casilla>
        )}
        {ajustes !== null && (
          <ol className="ranuras-cuenta">
            {cuentas.map((c, i) => (
              <RanuraPuesta
                key={c.numero}
                posicion={i + 1}
                cuenta={c}
                unica={cuentas.length === 1}
                zona={zona}
                quitando={quitando === c.numero}
                ocupada={quitando !== null || conectando}
                alQuitar={() => quitar(c.numero)}
              />
            ))}
            {cuentas.length < ajustes.maximoCuentas && (
              <RanuraVacia posicion={cuentas.length + 1}>
                {escritorio && conectando && (
                  <>
                    <span className="ranura-nota">Esperando el navegador…</span>
                    <Boton variante="plano" onClick={cancelar}>
                      Cancelar
                    </Boton>
                  </>
                )}
                {escritorio && !conectando && (
                  <>
                    {faltaAceptar && <span className="ranura-nota">Marcá la casilla de arriba</span>}
                    <Boton
                      variante={cuentas.length === 0 ? "suave" : "plano"}
                      disabled={faltaAceptar || quitando !== null}
                      onClick={() => void conectar()}
                    >
                      Conectar
                    </Boton>
                  </>
                )}
              </RanuraVacia>
            )}
          </ol>
        )}
        {ajustes !== null && !escritorio && (
          <NotaSoloWindows
            que="Conectar una cuenta de rescate"
            porque="se hace con el programa instalado en una computadora, que abre la página de Google para entrar con la cuenta del negocio"
            alDescargar={() => void abrirEnlace(direccionDeDescarga()).catch(() => {})}
          />
        )}
        {error !== null ? (
          <p className="campo-aviso" role="alert">
            {error}
          </p>
        ) : (
          propagacion !== null && (
            <p className="campo-aviso-ok" role="status">
              {textoDePropagacion(propagacion)}
            </p>
          )
        )}
        {cuentas.length === 1 && (
          <p className="ranuras-aviso" role="status">
            Tenés una sola cuenta y no hay repuesto.{" "}
            <strong>Si se pierde el acceso a esa cuenta de Google, todos los equipos que se restablezcan quedan inservibles para siempre.</strong>{" "}
            Conectá la segunda, que tiene que ser una cuenta distinta y que no uses todos los días, con su contraseña y sus códigos de
            respaldo guardados en papel, en otro lugar. Y si la vas a crear ahora, esperá 72 horas antes de usarla: Google puede no aceptar
            como cuenta de rescate a una recién creada.
            <br />
            Por eso tampoco se puede quitar la única que hay: si querés cambiarla, conectá primero la nueva y recién después quitá la vieja.
            Así ningún teléfono se queda sin protección en el medio.
          </p>
        )}
        {cuentas.length >= 2 && aceptado !== null && (
          <p className="campo-pista" role="status">
            {textoDeVariasCuentas(cuentas.length, formatearFecha(aceptado, zona))}
          </p>
        )}
      </div>
    </div>
  );
}
