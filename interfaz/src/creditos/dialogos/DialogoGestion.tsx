// Recording a collection action: how the client was reached, how it ended,
// and, for a promise, the day and the amount (which pause automatic locking).
import { useState } from "react";
import { ControlSegmentado } from "../../kit/ControlSegmentado";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import {
  CANALES_DE_GESTION,
  RESULTADOS_DE_GESTION,
  type CanalDeGestion,
  type ResultadoDeGestion,
} from "../../peticiones/creditos/enumeraciones";
import { registrarGestion, type CuerpoGestion } from "../../peticiones/creditos/llamadas";
import type { Credito, Gestion } from "../../peticiones/creditos/registros";
import { montoParaCampo } from "../../peticiones/dinero";
import { sumarDias } from "../../peticiones/fechas";
import { abrirEnlace } from "../../peticiones/programa";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { CampoSegmentado } from "../piezas/CampoSegmentado";
import { CampoTexto } from "../../kit/CampoTexto";
import { IconoChat } from "../piezas/Iconos";
import { enlaceDeChat } from "../reglas/chat";
import { mensajeRecordatorio } from "../reglas/mensajes";
import { montoSugerido } from "../reglas/montos";
import { revisarPromesa } from "../reglas/promesa";
import { claveDe, hoyDe, type SesionDeCobro } from "../sesionDeCobro";
import { CamposDePromesa } from "./CamposDePromesa";
import { siYaSeRegistro, useClaveDeEnvio } from "./claveDeEnvio";
import { PieDeEnvio } from "./PieDeEnvio";
import { GrupoDeOpciones } from "./GrupoDeOpciones";

interface Props {
  sesion: SesionDeCobro;
  credito: Credito;
  alCerrar: () => void;
  alGuardada: (gestion: Gestion) => void;
  // The key's first attempt was recorded with other data: the caller reloads the credit.
  alYaRegistrado?: () => void;
}

type Errores = Partial<Record<"resultado" | "nota" | "promesaFecha" | "promesaMonto", string>>;

export function DialogoGestion({ sesion, credito, alCerrar, alGuardada, alYaRegistrado }: Props) {
  const clave = claveDe(sesion);
  const hoy = hoyDe(sesion);
  const maxDias = sesion.negocio.cobranza.maxDiasPromesa;
  const [canal, setCanal] = useState<CanalDeGestion>("LLAMADA");
  const [resultado, setResultado] = useState<ResultadoDeGestion | null>(null);
  const [nota, setNota] = useState("");
  // A promise amount never adds today's instalment: that one is not late yet.
  const [promesa, setPromesa] = useState(() => ({
    fecha: maxDias > 0 ? sumarDias(hoy, 1) : hoy,
    monto: montoParaCampo(montoSugerido(credito), clave),
  }));
  const [errores, setErrores] = useState<Errores>({});
  const envio = usarEnvio();
  const idempotencia = useClaveDeEnvio();
  const quitarError = (campo: keyof Errores) => setErrores(({ [campo]: _quitado, ...resto }) => resto);

  const revisar = (): CuerpoGestion | null => {
    const halladas: Errores = {};
    if (resultado === null) halladas.resultado = "Elegí cómo terminó la gestión.";
    const limpia = nota.trim();
    if (limpia.length > 500) halladas.nota = "Hasta 500 letras.";
    let deLaPromesa: Pick<CuerpoGestion, "promesaFecha" | "promesaMonto"> = {};
    if (resultado === "PROMESA") {
      const revisada = revisarPromesa(promesa.fecha, promesa.monto, { clave, hoy, maxDiasPromesa: maxDias });
      Object.assign(halladas, revisada.errores);
      if (revisada.promesa !== null) deLaPromesa = revisada.promesa;
    }
    setErrores(halladas);
    if (Object.keys(halladas).length > 0 || resultado === null) return null;
    return { tipo: canal, resultado, ...(limpia === "" ? {} : { nota: limpia }), ...deLaPromesa };
  };

  const guardar = async () => {
    const cuerpo = revisar();
    if (cuerpo === null) return;
    const hecho = await envio.correr(() => registrarGestion(credito.id, cuerpo, idempotencia).catch(siYaSeRegistro(alYaRegistrado)));
    if (hecho.ok) alGuardada(hecho.valor);
  };

  // The reminder opens in the chat service; a failure there changes nothing here.
  const abrirRecordatorio = () => {
    const negocio = { nombre: sesion.negocio.nombre, clave, mensajePago: sesion.negocio.marca.mensajePago };
    abrirEnlace(enlaceDeChat(credito.cliente.telefono, mensajeRecordatorio(credito, negocio, hoy), clave)).catch(() => {});
  };

  const pie = (
    <PieDeEnvio enviando={envio.enviando} texto="Guardar gestión" enviandoTexto="Guardando…" alCancelar={alCerrar} alEnviar={() => void guardar()} />
  );

  return (
    <Dialogo
      titulo="Registrar gestión"
      subtitulo={`${credito.codigo} · ${credito.cliente.nombre}`}
      ancho="ancho"
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={() => void guardar()}
      pie={pie}
    >
      <div className="credito-dialogo">
        <CampoSegmentado etiqueta="¿Cómo lo contactaste?">
          <ControlSegmentado opciones={CANALES_DE_GESTION} valor={canal} alCambiar={setCanal} etiqueta="¿Cómo lo contactaste?" />
        </CampoSegmentado>
        {canal === "WHATSAPP" && (
          <button type="button" className="boton-texto" onClick={abrirRecordatorio}>
            <IconoChat /> Abrir WhatsApp con el recordatorio escrito
          </button>
        )}
        <GrupoDeOpciones
          etiqueta="¿Cómo terminó?"
          opciones={RESULTADOS_DE_GESTION}
          valor={resultado}
          alCambiar={(r) => {
            setResultado(r);
            quitarError("resultado");
          }}
          error={errores.resultado}
        />
        {resultado === "PROMESA" && (
          <CamposDePromesa
            clave={clave}
            hoy={hoy}
            maxDias={maxDias}
            fecha={promesa.fecha}
            monto={promesa.monto}
            errores={errores}
            alCambiarFecha={(fecha) => {
              setPromesa((p) => ({ ...p, fecha }));
              quitarError("promesaFecha");
            }}
            alCambiarMonto={(monto) => {
              setPromesa((p) => ({ ...p, monto }));
              quitarError("promesaMonto");
            }}
          />
        )}
        <CampoTexto
          multilinea
          etiqueta="Nota (opcional)"
          placeholder="Lo que dijo, a qué hora conviene llamar, quién atendió"
          maximo={500}
          valor={nota}
          alCambiar={(v) => {
            setNota(v);
            quitarError("nota");
          }}
          error={errores.nota}
        />
        <AvisoDeFalla falla={envio.error} />
      </div>
    </Dialogo>
  );
}
