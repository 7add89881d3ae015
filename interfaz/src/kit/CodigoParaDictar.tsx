import { formatearCodigo } from "../peticiones/creditos/acciones";

// A one-use offline unlock code, large enough to dictate over the phone and
// spoken digit by digit to a screen reader: its display form, or the first
// four digits, a space and the rest.
export function CodigoParaDictar({ codigo, formateado }: { codigo: string; formateado?: string | null }) {
  return (
    <div className="codigo-dictar" role="img" aria-label={`Código ${codigo.split("").join(" ")}`}>
      {formateado || formatearCodigo(codigo)}
    </div>
  );
}
