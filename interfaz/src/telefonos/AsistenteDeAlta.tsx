// The set-up guide: the phone's own screens step by step, each beside a
// drawing of the phone, moving on by itself when the cable shows a step done.
import { useEffect, useEffectEvent, useRef, useState } from "react";
import { AvisoParaLectores } from "../kit/AvisoParaLectores";
import { interruptor } from "../peticiones/configuracion";
import { pasoCumplido, type EstadoAsistente, type Telefono } from "../peticiones/telefonos";
import { AyudaDePaso } from "./AyudaDePaso";
import { elegirCapa, elegirMarco } from "./capas";
import { ContenidoDePaso } from "./ContenidoDePaso";
import { estadoDelPie } from "./estadoDelPie";
import { MaquetaDeTelefono } from "./MaquetaDeTelefono";
import { pasosDeCapa } from "./pasos/catalogo";
import type { PasoAsistente } from "./pasos/tipos";
import { PieDeAsistente } from "./PieDeAsistente";
import { SaltarInicial } from "./SaltarInicial";
import { useSondeoAsistente } from "./useSondeoAsistente";
import { useTeclasDelAsistente } from "./useTeclasDelAsistente";
import { nombreDelTelefono } from "../peticiones/nombreDelTelefono";

export const PAUSA_DE_DETECCION_MS = 1_600;

interface Props {
  telefono: Telefono;
  etiqueta: string;
  pasoInicial?: number;
  alCambiarPaso: (indice: number) => void;
  alCancelar: () => void;
  alTerminar: () => void;
}

// The step a page address asks for ("paso", counted from 1), or null.
function pasoDeLaDireccion(): number | null {
  const pedido = interruptor("paso");
  const n = pedido === null ? Number.NaN : Number(pedido);
  return Number.isInteger(n) && n >= 1 ? n - 1 : null;
}

// The first step at or after `desde` that the answer does not show done,
// never past the last one.
function primeroSinHacer(pasos: readonly PasoAsistente[], desde: number, estado: EstadoAsistente | null): number {
  let i = desde;
  while (i < pasos.length - 1 && pasoCumplido(pasos[i]!, estado)) i++;
  return Math.min(i, pasos.length - 1);
}

export function AsistenteDeAlta({ telefono, etiqueta, pasoInicial, alCambiarPaso, alCancelar, alTerminar }: Props) {
  const [pasos] = useState(() => pasosDeCapa(elegirCapa(telefono.fabricante, telefono.versionAndroid)));
  const ultimo = pasos.length - 1;
  const [pedido] = useState(() => pasoInicial ?? pasoDeLaDireccion());
  const [indice, setIndice] = useState(() => Math.min(Math.max(pedido ?? 0, 0), ultimo));
  const [ayudaAbierta, setAyudaAbierta] = useState(false);
  const [detectado, setDetectado] = useState(false);
  const hechoAlLlegar = useRef(false);
  const porUbicar = useRef(pedido === null);
  const estado = useSondeoAsistente(telefono.serial);
  const ultimoEstado = useRef(estado);
  const paso = pasos[indice]!;

  const irA = (destino: number) => {
    const i = Math.min(Math.max(destino, 0), ultimo);
    hechoAlLlegar.current = pasoCumplido(pasos[i]!, ultimoEstado.current);
    setAyudaAbierta(false);
    setDetectado(false);
    setIndice(i);
  };

  const avisarPaso = useRef(alCambiarPaso);
  useEffect(() => {
    avisarPaso.current = alCambiarPaso;
  });
  useEffect(() => avisarPaso.current(indice), [indice]);

  // Each answer of the cable: the first places the guide, later ones may
  // show the current step done. Only a new answer decides (not a change of
  // step), on the step shown when it arrives.
  const alResponder = useEffectEvent((respuesta: typeof estado) => {
    ultimoEstado.current = respuesta;
    if (respuesta === null) return;
    if (porUbicar.current) {
      porUbicar.current = false;
      irA(primeroSinHacer(pasos, 0, respuesta));
      return;
    }
    if (!detectado && indice < ultimo && !hechoAlLlegar.current && pasoCumplido(paso, respuesta)) setDetectado(true);
  });
  useEffect(() => alResponder(estado), [estado]);

  // A step seen done moves on after a pause, unless the step changes first.
  const pasarDeLargo = useEffectEvent(() => irA(primeroSinHacer(pasos, indice + 1, ultimoEstado.current)));
  useEffect(() => {
    if (!detectado) return;
    const pasar = setTimeout(() => pasarDeLargo(), PAUSA_DE_DETECCION_MS);
    return () => clearTimeout(pasar);
  }, [detectado, indice]);

  const responde = estado !== null ? estado.autorizado : telefono.situacion === "listo";
  const cuentas = estado !== null && estado.autorizado ? estado.cuentas : null;
  const siguiente = () => {
    if (indice < ultimo) irA(indice + 1);
  };
  const atras = () => {
    if (indice > 0) irA(indice - 1);
  };
  const terminar = () => {
    if (responde) alTerminar();
  };
  useTeclasDelAsistente(siguiente, atras);

  const numero = indice + 1;
  const paridad = indice % 2 === 0 ? "par" : "impar";
  const nombre = nombreDelTelefono(telefono.fabricante, telefono.modelo);
  const version = telefono.versionAndroid ? ` · Android ${telefono.versionAndroid}` : "";
  const iniciales = pasos.filter((p) => p.inicial).length;
  const anuncio = detectado
    ? "Paso completado, detectado desde el cable. Pasando al siguiente paso."
    : `Paso ${numero} de ${pasos.length}. ${paso.titulo}. ${paso.instruccion}`;

  return (
    <section className="asistente" aria-label="Configurar equipo">
      <header className="asistente-cabecera">
        <p className="ruta">
          Morvasta <span className="ruta-sep" aria-hidden="true">/</span> Configurar equipo
        </p>
        <p className="equipo-en-curso">
          {etiqueta || nombre}
          {version}
        </p>
      </header>
      <div className="asistente-cuerpo">
        <div className="asistente-texto">
          <p className="progreso">
            Paso {numero} de {pasos.length}
          </p>
          <div
            className="barra-progreso"
            role="progressbar"
            aria-valuemin={1}
            aria-valuemax={pasos.length}
            aria-valuenow={numero}
            aria-valuetext={`Paso ${numero} de ${pasos.length}`}
          >
            <span className="barra-progreso-relleno" style={{ width: `${(numero / pasos.length) * 100}%` }} />
          </div>
          <ContenidoDePaso paso={paso} paridad={paridad} detectado={detectado}>
            <AyudaDePaso
              ayuda={paso.ayuda}
              abierta={ayudaAbierta}
              alAlternar={() => setAyudaAbierta((a) => !a)}
              alSaltear={indice < ultimo ? siguiente : terminar}
              saltearPosible={indice < ultimo || responde}
            />
          </ContenidoDePaso>
          {indice === 0 && paso.inicial && <SaltarInicial cantidad={iniciales} alSaltar={() => irA(iniciales)} />}
        </div>
        <div className="asistente-telefono" data-paridad={paridad}>
          <MaquetaDeTelefono
            marco={elegirMarco(telefono.fabricante, telefono.modelo)}
            capa={elegirCapa(telefono.fabricante, telefono.versionAndroid)}
            pantalla={paso.pantalla}
            repeticiones={paso.repeticiones}
            pie={nombre || "Teléfono nuevo"}
          />
        </div>
      </div>
      <AvisoParaLectores>{anuncio}</AvisoParaLectores>
      <PieDeAsistente
        primero={indice === 0}
        ultimo={indice === ultimo}
        responde={responde}
        estado={estadoDelPie(responde, cuentas, telefono.problema)}
        alCancelar={alCancelar}
        alAtras={atras}
        alSiguiente={siguiente}
        alTerminar={terminar}
      />
    </section>
  );
}
