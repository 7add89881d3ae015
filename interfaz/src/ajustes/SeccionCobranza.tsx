import { useState } from "react";
import { CampoForm } from "../kit/CampoForm";
import { esTiempoAgotado, mensajeDeError } from "../peticiones/errores";
import { clavePerfil } from "../peticiones/paises";
import type { Negocio, PoliticaDeCobranza } from "../peticiones/sesion/negocio";
import { guardarCobranza, obtenerNegocio } from "../peticiones/sesion/llamadas";
import type { Sesion } from "../peticiones/sesion/sesion";
import { BloqueAvisos } from "./BloqueAvisos";
import { BloqueBloqueo } from "./BloqueBloqueo";
import { BloqueDeAjuste } from "./BloqueDeAjuste";
import { BloquePlazos } from "./BloquePlazos";
import { CampoConUnidad } from "./CampoConUnidad";
import { HORAS_DE_REVISION, formularioAPolitica, mismaPolitica, politicaAFormulario, textoHora } from "./cobranza";
import { PieGuardar } from "./PieGuardar";
import { TituloDeSeccion } from "./TituloDeSeccion";
import { useEdicion } from "./useEdicion";

interface Props {
  sesion: Sesion;
  alGuardado: (negocio: Negocio) => void;
}

const GUARDADA = "Listo. Los créditos activos ya se recalcularon con estas reglas.";
const SI_SE_GUARDO =
  "Sí se guardó. Si algún crédito todavía muestra el estado de antes, se actualiza solo en la próxima revisión de la cartera.";
const NO_SE_GUARDO = "No se guardó: la política sigue como estaba. Volvé a intentar.";

export function SeccionCobranza({ sesion, alGuardado }: Props) {
  const clave = clavePerfil(sesion.negocio);
  const [guardado, setGuardado] = useState(sesion.negocio);
  const e = useEdicion(() => politicaAFormulario(sesion.negocio.cobranza, clave));
  const [pendiente, setPendiente] = useState<PoliticaDeCobranza | null>(null);
  const [revisando, setRevisando] = useState(false);
  const f = e.formulario;
  const { politica, problemas } = formularioAPolitica(f, clave);
  const deLoGuardado = (n: Negocio) => formularioAPolitica(politicaAFormulario(n.cobranza, clave), clave).politica;
  const hayCambios = !mismaPolitica(politica, deLoGuardado(guardado));
  const apagado = e.guardando;

  const cambiar = (parcial: Parameters<typeof e.cambiar>[0]) => {
    e.cambiar(parcial);
    setPendiente(null);
  };
  const tomar = (negocio: Negocio, texto: string) => {
    setGuardado(negocio);
    alGuardado(negocio);
    e.reiniciar(politicaAFormulario(negocio.cobranza, clave), { tono: "listo", texto });
  };

  const guardar = () => {
    if (!hayCambios || problemas.length > 0 || e.guardando) return;
    const enviada = politica;
    e.setGuardando(true);
    setPendiente(null);
    guardarCobranza(enviada)
      .then((negocio) => tomar(negocio, GUARDADA))
      .catch((falla: unknown) => {
        if (esTiempoAgotado(falla)) setPendiente(enviada);
        e.setResultado({ tono: "atencion", texto: mensajeDeError(falla, "No se pudo guardar la política. Volvé a intentar.") });
      })
      .finally(() => e.setGuardando(false));
  };

  const revisar = () => {
    if (pendiente === null || revisando) return;
    setRevisando(true);
    obtenerNegocio()
      .then((negocio) => {
        setPendiente(null);
        if (mismaPolitica(deLoGuardado(negocio), pendiente)) tomar(negocio, SI_SE_GUARDO);
        else e.setResultado({ tono: "atencion", texto: NO_SE_GUARDO });
      })
      .catch((falla: unknown) =>
        e.setResultado({ tono: "atencion", texto: mensajeDeError(falla, "No se pudo revisar. Volvé a intentar en un momento.") }),
      )
      .finally(() => setRevisando(false));
  };

  return (
    <form className="ajustes-formulario" onSubmit={(ev) => ev.preventDefault()}>
      <TituloDeSeccion titulo="Cobranza">
        Cuándo una cuota se considera atrasada, si lleva recargo y qué hace Morvasta solo con los equipos.
      </TituloDeSeccion>
      <BloquePlazos formulario={f} cambiar={cambiar} clave={clave} apagado={apagado} />
      <BloqueAvisos formulario={f} cambiar={cambiar} apagado={apagado} />
      <BloqueBloqueo formulario={f} politica={politica} cambiar={cambiar} apagado={apagado} />
      {(f.bloqueoActivo || f.recordatoriosActivos) && (
        <BloqueDeAjuste
          titulo="Revisión diaria"
          pista="Morvasta revisa la cartera una vez por día, de lunes a sábado y fuera de los feriados del país. Ahí salen los recordatorios y los bloqueos automáticos."
        >
          <CampoForm etiqueta="Hora de la revisión">
            {(a) => (
              <select
                {...a}
                value={f.horaEvaluacion}
                disabled={apagado}
                onChange={(ev) => cambiar({ horaEvaluacion: Number(ev.target.value) })}
              >
                {HORAS_DE_REVISION.map((h) => (
                  <option key={h} value={h}>
                    {textoHora(h)}
                  </option>
                ))}
              </select>
            )}
          </CampoForm>
        </BloqueDeAjuste>
      )}
      <BloqueDeAjuste titulo="Promesas de pago">
        <CampoConUnidad
          etiqueta="Una promesa puede ser hasta"
          unidad="días después de hoy"
          valor={f.maxDiasPromesa}
          alCambiar={(maxDiasPromesa) => cambiar({ maxDiasPromesa })}
          deshabilitado={apagado}
          ayuda="Mientras la promesa está vigente el equipo no se bloquea solo. Un plazo corto evita que una promesa se vuelva una pausa sin fin."
        />
      </BloqueDeAjuste>
      <PieGuardar
        cambios={hayCambios}
        guardando={e.guardando}
        bloqueo={problemas[0] ?? null}
        alGuardar={guardar}
        alDescartar={() => {
          setPendiente(null);
          e.reiniciar(politicaAFormulario(guardado.cobranza, clave));
        }}
        resultado={e.resultado}
        textoGuardar="Guardar y recalcular"
        accion={pendiente === null ? null : { texto: "Revisar si se guardó", alElegir: revisar, ocupado: revisando }}
      />
    </form>
  );
}
