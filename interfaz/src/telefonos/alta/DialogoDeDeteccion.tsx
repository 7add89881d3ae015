// The dialog that pops up when a phone shows up on the cable: what it is,
// whether it can be configured, and what the operator fills in to start.
import { useId, useRef, useState } from "react";
import { atraparFoco } from "../../kit/atraparFoco";
import { Boton } from "../../kit/Boton";
import { useCierrePorVelo } from "../../kit/useCierrePorVelo";
import type { DatosDeAlta } from "../../peticiones/altas";
import type { Credito } from "../../peticiones/creditos/registros";
import type { Telefono } from "../../peticiones/telefonos";
import { BloqueImpedimento } from "./BloqueImpedimento";
import { BloqueBateria, BloqueCompletar, BloqueElegirReemplazo, BloqueProblema, BloqueReemplaza, NoDesconectes } from "./BloquesDeDeteccion";
import { CampoEtiqueta } from "./CampoEtiqueta";
import { CONSENTIMIENTO_INICIAL, datosDeAlta, hoyLocal } from "./consentimiento";
import {
  estaBloqueado,
  problemaDelTelefono,
  rotuloDeDeteccion,
  textoDeComienzo,
  type EleccionDeReemplazo,
  type ModoDeDeteccion,
  type Reemplazo,
} from "./deteccion";
import { ElegirMarca } from "./ElegirMarca";
import { FiguraDeDeteccion } from "./FiguraDeDeteccion";
import { FormularioDeConsentimiento } from "./FormularioDeConsentimiento";
import { fabricanteDeMarca } from "./marcas";
import type { EquipoDeAlta } from "./reglas";
import { nombreOSinIdentificar } from "../../peticiones/nombreDelTelefono";

interface Props {
  telefono: Telefono;
  modo?: ModoDeDeteccion;
  creditos: readonly Credito[] | null;
  hoy?: string;
  impedimentoDelNegocio: string | null;
  etiquetaInicial?: string;
  reemplaza: Reemplazo | null;
  elegirReemplazo: EleccionDeReemplazo<EquipoDeAlta> | null;
  alImprimirClausula?: () => void;
  alComenzar: (etiqueta: string, fabricante: string | null, datos: DatosDeAlta) => void;
  alDescartar: () => void;
}

function tituloDeBoton(etiqueta: string, falta: { equipo: boolean; firma: boolean }): string | undefined {
  if (etiqueta.trim() === "") return undefined;
  if (falta.equipo) return "Elegí cuál de tus equipos es este teléfono";
  return falta.firma ? "Marcá que el cliente firmó la autorización de bloqueo" : undefined;
}

export function DialogoDeDeteccion(props: Props) {
  const { telefono, modo = "nuevo", creditos, impedimentoDelNegocio, reemplaza, elegirReemplazo } = props;
  const [etiqueta, setEtiqueta] = useState(props.etiquetaInicial ?? "");
  const [marca, setMarca] = useState<string | null>(null);
  const [valor, setValor] = useState(CONSENTIMIENTO_INICIAL);
  const [elegido, setElegido] = useState("");
  const caja = useRef<HTMLDivElement>(null);
  const campo = useRef<HTMLInputElement>(null);
  const id = useId();
  atraparFoco(caja, { alSalir: props.alDescartar, primerFoco: campo, clave: telefono.serial });

  const problema = problemaDelTelefono(telefono, modo);
  const situacion = { modo, problema, reemplaza, elegirReemplazo };
  const bloqueado = estaBloqueado(situacion);
  const pideMarca = !bloqueado && telefono.fabricante === "";
  const fabricante = pideMarca ? fabricanteDeMarca(marca) : null;
  // A listed device was authorised when it was enrolled.
  const pideFirma = modo !== "completar";
  const falta = { equipo: elegirReemplazo !== null && elegido === "", firma: pideFirma && !valor.firmado };
  const posible =
    !bloqueado && etiqueta.trim() !== "" && (!pideMarca || fabricante !== null) && !falta.firma && impedimentoDelNegocio === null && !falta.equipo;
  const comenzar = () => {
    if (!posible) return;
    const datos = datosDeAlta(valor, props.hoy || hoyLocal());
    if (elegirReemplazo !== null) datos.reemplazaDeviceId = elegido;
    props.alComenzar(etiqueta.trim(), fabricante, datos);
  };
  const alPulsarVelo = useCierrePorVelo(telefono.serial, props.alDescartar);

  const nombre = nombreOSinIdentificar(telefono.fabricante, telefono.modelo);
  const version = telefono.versionAndroid ? `Android ${telefono.versionAndroid} · ` : "";
  return (
    <div className="velo" onMouseDown={alPulsarVelo}>
      <div ref={caja} className="dialogo deteccion" role="dialog" aria-modal="true" aria-labelledby={`${id}-titulo`} tabIndex={-1}>
        <FiguraDeDeteccion fabricante={fabricante ?? telefono.fabricante} modelo={telefono.modelo} versionAndroid={telefono.versionAndroid} />
        <p className="deteccion-rotulo">{rotuloDeDeteccion(modo)}</p>
        <h2 id={`${id}-titulo`}>{nombre}</h2>
        <p className="deteccion-datos">{`${version}Serie ${telefono.serial}`}</p>
        <div className="dialogo-cuerpo">
          {!bloqueado && (
            <>
              <CampoEtiqueta ref={campo} valor={etiqueta} alCambiar={setEtiqueta} alEnter={comenzar} conPista />
              {pideFirma && (
                <FormularioDeConsentimiento valor={valor} alCambiar={setValor} creditos={creditos} alImprimirClausula={props.alImprimirClausula} />
              )}
            </>
          )}
          {modo === "completar" && <BloqueCompletar />}
          {reemplaza !== null && <BloqueReemplaza reemplaza={reemplaza} />}
          {elegirReemplazo !== null && (
            <BloqueElegirReemplazo eleccion={elegirReemplazo} bloqueado={bloqueado} elegido={elegido} alElegir={setElegido} />
          )}
          {impedimentoDelNegocio !== null && !bloqueado && <BloqueImpedimento texto={impedimentoDelNegocio} />}
          {pideMarca && (
            <>
              <p className="pista pista-marca">
                <strong>¿De qué marca es?</strong> El teléfono todavía no puede decírnoslo (falta aceptar el permiso del cable), y
                la guía cambia según la marca.
              </p>
              <ElegirMarca elegida={marca} alElegir={setMarca} />
            </>
          )}
          {problema !== null && <BloqueProblema problema={problema} />}
          {problema === null && <BloqueBateria bateria={telefono.bateria} />}
          {!bloqueado && <NoDesconectes clase="no-desconectes" />}
        </div>
        <div className="dialogo-pie deteccion-pie">
          {bloqueado ? (
            <Boton variante="primario" onClick={props.alDescartar}>
              Entendido
            </Boton>
          ) : (
            <>
              <Boton onClick={props.alDescartar}>Ahora no</Boton>
              <Boton variante="primario" disabled={!posible} title={tituloDeBoton(etiqueta, falta)} onClick={comenzar}>
                {textoDeComienzo(situacion)}
              </Boton>
            </>
          )}
        </div>
      </div>
    </div>
  );
}
