// What the client signed, and the sale the phone belongs to: filled in by
// every enrolment.
import { useId } from "react";
import { Casilla } from "../../kit/Casilla";
import type { Credito } from "../../peticiones/creditos/registros";
import type { ValorDeConsentimiento } from "./consentimiento";

interface Props {
  valor: ValorDeConsentimiento;
  alCambiar: (valor: ValorDeConsentimiento) => void;
  creditos: readonly Credito[] | null;
  alImprimirClausula?: () => void;
  deshabilitado?: boolean;
}

const textoDeVenta = (c: Credito) => [c.codigo, c.cliente.nombre, c.articulo].filter((t) => t !== "").join(" · ");

function primeraOpcion(creditos: readonly Credito[] | null): string {
  if (creditos === null) return "Buscando las ventas sin equipo…";
  return creditos.length === 0 ? "No hay ventas sin equipo" : "Sin venta por ahora";
}

export function FormularioDeConsentimiento({ valor, alCambiar, creditos, alImprimirClausula, deshabilitado = false }: Props) {
  const id = useId();
  const sinVentas = creditos === null || creditos.length === 0;
  return (
    <div className="datos-alta">
      <div className="campo-form">
        <label htmlFor={`${id}-venta`}>¿De qué venta es? (opcional)</label>
        <select
          id={`${id}-venta`}
          value={valor.creditoId}
          disabled={sinVentas || deshabilitado}
          onChange={(e) => alCambiar({ ...valor, creditoId: e.target.value })}
        >
          <option value="">{primeraOpcion(creditos)}</option>
          {(creditos ?? []).map((c) => (
            <option key={c.id} value={c.id}>
              {textoDeVenta(c)}
            </option>
          ))}
        </select>
      </div>
      <div className="consentimiento">
        <Casilla
          marcada={valor.firmado}
          deshabilitada={deshabilitado}
          alCambiar={(firmado) => alCambiar({ ...valor, firmado, localizacion: firmado && valor.localizacion })}
        >
          El cliente firmó la autorización de bloqueo
        </Casilla>
        <Casilla
          marcada={valor.localizacion}
          deshabilitada={!valor.firmado || deshabilitado}
          alCambiar={(localizacion) => alCambiar({ ...valor, localizacion })}
        >
          El cliente firmó también la autorización de localización
        </Casilla>
        {alImprimirClausula !== undefined && (
          <button type="button" className="enlace-clausula" onClick={alImprimirClausula}>
            Imprimir la cláusula para que la firme
          </button>
        )}
      </div>
    </div>
  );
}
