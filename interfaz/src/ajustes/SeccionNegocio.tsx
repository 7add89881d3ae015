import { useState } from "react";
import { CampoForm } from "../kit/CampoForm";
import { mensajeDeError } from "../peticiones/errores";
import { MONEDAS, perfilMonetario } from "../peticiones/paises";
import type { Negocio } from "../peticiones/sesion/negocio";
import { guardarNegocio } from "../peticiones/sesion/llamadas";
import type { Sesion } from "../peticiones/sesion/sesion";
import { BloqueDeAjuste } from "./BloqueDeAjuste";
import {
  LIMITES_NEGOCIO,
  cambiosDeNegocio,
  etiquetaFiscal,
  negocioAFormulario,
  primerProblema,
  problemasDeNegocio,
  type FormularioNegocio,
} from "./formularioNegocio";
import { PieGuardar } from "./PieGuardar";
import { TituloDeSeccion } from "./TituloDeSeccion";
import { useEdicion } from "./useEdicion";

interface Props {
  sesion: Sesion;
  alGuardado: (negocio: Negocio) => void;
}

const zonaLegible = (zona: string) => zona.replace(/^America\//, "").replaceAll("_", " ");

export function SeccionNegocio({ sesion, alGuardado }: Props) {
  const [guardado, setGuardado] = useState(sesion.negocio);
  const e = useEdicion(() => negocioAFormulario(sesion.negocio));
  const f = e.formulario;
  const problemas = problemasDeNegocio(f);
  const bloqueo = primerProblema(problemas);
  const cambios = cambiosDeNegocio(f, guardado);
  const hayCambios = Object.keys(cambios).length > 0;
  const pais = perfilMonetario(guardado.pais);
  const apagado = e.guardando;

  const guardar = () => {
    if (!hayCambios || bloqueo !== null || e.guardando) return;
    e.setGuardando(true);
    guardarNegocio(cambios)
      .then((negocio) => {
        setGuardado(negocio);
        alGuardado(negocio);
        e.reiniciar(negocioAFormulario(negocio), {
          tono: "listo",
          texto: "Listo, quedó guardado. Los recibos nuevos ya salen con estos datos.",
        });
      })
      .catch((falla: unknown) =>
        e.setResultado({ tono: "atencion", texto: mensajeDeError(falla, "No se pudo guardar. Volvé a intentar en un momento.") }),
      )
      .finally(() => e.setGuardando(false));
  };

  const texto = (campo: keyof FormularioNegocio) => ({
    value: f[campo],
    maxLength: campo === "moneda" ? undefined : LIMITES_NEGOCIO[campo],
    disabled: apagado,
    onChange: (ev: { target: { value: string } }) => e.cambiar({ [campo]: ev.target.value }),
  });
  const monedaConocida = MONEDAS.some((m) => m.codigo === guardado.moneda);

  return (
    <form className="ajustes-formulario" onSubmit={(ev) => ev.preventDefault()}>
      <TituloDeSeccion titulo="Datos del negocio">
        Salen en el recibo de cada pago, en el contrato del crédito y en la autorización que firma el cliente.
      </TituloDeSeccion>
      <BloqueDeAjuste titulo="Cómo se presenta">
        <CampoForm etiqueta="Nombre del negocio" error={problemas.nombre}>
          {(a) => <input {...a} {...texto("nombre")} autoComplete="organization" />}
        </CampoForm>
        <div className="fila-campos">
          <CampoForm etiqueta="Teléfono" error={problemas.telefono} ayuda="El que ven tus clientes en el recibo.">
            {(a) => <input {...a} {...texto("telefono")} inputMode="tel" />}
          </CampoForm>
          <CampoForm etiqueta={etiquetaFiscal(guardado.pais)} error={problemas.documentoFiscal} ayuda="Opcional. Va impreso en el recibo.">
            {(a) => <input {...a} {...texto("documentoFiscal")} />}
          </CampoForm>
        </div>
        <CampoForm etiqueta="Dirección" error={problemas.direccion}>
          {(a) => <textarea {...a} {...texto("direccion")} rows={2} />}
        </CampoForm>
      </BloqueDeAjuste>
      <BloqueDeAjuste
        titulo="País y moneda"
        pista="El país define la hora y los feriados de toda la cartera. Para cambiarlo, escribinos: hay que mover las fechas de cada crédito con cuidado."
      >
        <div className="fila-campos">
          <CampoForm etiqueta="País">{(a) => <input {...a} value={pais.nombre} readOnly />}</CampoForm>
          <CampoForm etiqueta="Hora de referencia">
            {(a) => <input {...a} value={zonaLegible(pais.zonaHoraria)} readOnly />}
          </CampoForm>
        </div>
        <CampoForm
          etiqueta="Moneda en la que cobrás"
          ayuda={
            guardado.monedaCambiable
              ? "Se elige antes de la primera venta. Si en Cobranza pusiste un recargo fijo, revisá el monto: no se convierte."
              : "Ya hay créditos cargados en esta moneda, así que no se puede cambiar."
          }
        >
          {(a) => (
            <select {...a} value={f.moneda} disabled={apagado || !guardado.monedaCambiable} onChange={(ev) => e.cambiar({ moneda: ev.target.value })}>
              {!monedaConocida && <option value={guardado.moneda}>{guardado.moneda}</option>}
              {MONEDAS.map((m) => (
                <option key={m.codigo} value={m.codigo}>
                  {`${m.nombre} (${m.simbolo})`}
                </option>
              ))}
            </select>
          )}
        </CampoForm>
      </BloqueDeAjuste>
      <PieGuardar
        cambios={hayCambios}
        guardando={e.guardando}
        bloqueo={bloqueo}
        alGuardar={guardar}
        alDescartar={() => e.reiniciar(negocioAFormulario(guardado))}
        resultado={e.resultado}
      />
    </form>
  );
}
