import { CampoDinero } from "../../kit/CampoDinero";
import { CampoFecha } from "../../kit/CampoFecha";
import { ControlSegmentado } from "../../kit/ControlSegmentado";
import { FORMAS_CARGO, FRECUENCIAS, type FormaCargo, type Frecuencia } from "../../peticiones/creditos/enumeraciones";
import { CampoSegmentado } from "../piezas/CampoSegmentado";
import { CampoTexto } from "../../kit/CampoTexto";
import type { ErroresDePlan, FormularioDePlan } from "../reglas/plan";

interface Props {
  form: FormularioDePlan;
  errores: ErroresDePlan;
  clave: string;
  primeraMinima: string;
  cuotasPlaceholder: string;
  cargoEtiqueta: string;
  tasaEtiqueta: string;
  tasaPlaceholder: string;
  ayudaCargo?: string;
  alCambiar: <K extends keyof FormularioDePlan>(campo: K, valor: FormularioDePlan[K]) => void;
}

const soloDigitos = (texto: string) => texto.replace(/\D/g, "");

// The plan's fields: instalments, frequency, first due date and the one form
// of financing charge with its value (changing the form empties the value).
export function CamposDePlan(props: Props) {
  const { form, errores, clave, primeraMinima, cuotasPlaceholder, cargoEtiqueta, tasaEtiqueta, tasaPlaceholder, ayudaCargo, alCambiar } = props;
  return (
    <>
      <div className="campos-en-fila">
        <CampoTexto
          etiqueta="Cuotas"
          placeholder={cuotasPlaceholder}
          maximo={3}
          valor={form.numeroCuotas}
          alCambiar={(v) => alCambiar("numeroCuotas", soloDigitos(v))}
          error={errores.numeroCuotas}
        />
        <CampoFecha
          etiqueta="Primera cuota"
          valor={form.primerVencimiento}
          min={primeraMinima}
          alCambiar={(v) => alCambiar("primerVencimiento", v)}
          error={errores.primerVencimiento}
        />
      </div>
      <CampoSegmentado etiqueta="Frecuencia">
        <ControlSegmentado<Frecuencia> opciones={FRECUENCIAS} valor={form.frecuencia} alCambiar={(v) => alCambiar("frecuencia", v)} etiqueta="Frecuencia" />
      </CampoSegmentado>
      <CampoSegmentado etiqueta={cargoEtiqueta} ayuda={ayudaCargo}>
        <ControlSegmentado<FormaCargo> opciones={FORMAS_CARGO} valor={form.formaCargo} alCambiar={(v) => alCambiar("formaCargo", v)} etiqueta={cargoEtiqueta} />
      </CampoSegmentado>
      {/* The charge's figure takes half a row, like the instalments above it. */}
      {form.formaCargo !== "ninguno" && (
        <div className="campos-en-fila">
          {form.formaCargo === "tasa" ? (
            <CampoTexto etiqueta={tasaEtiqueta} placeholder={tasaPlaceholder} maximo={6} valor={form.cargo} alCambiar={(v) => alCambiar("cargo", v)} error={errores.cargo} />
          ) : (
            <CampoDinero
              etiqueta={form.formaCargo === "monto" ? "Cargo total" : "Monto de cada cuota"}
              pais={clave}
              valor={form.cargo}
              alCambiar={(v) => alCambiar("cargo", v)}
              error={errores.cargo}
            />
          )}
        </div>
      )}
    </>
  );
}
