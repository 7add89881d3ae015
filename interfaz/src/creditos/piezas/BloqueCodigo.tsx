import { formatearCodigo } from "../../peticiones/creditos/acciones";

interface Props {
  codigo: string;
  formateado?: string | null;
  equipo?: string | null;
}

// A one-use offline unlock code, large enough to dictate over the phone and
// spoken digit by digit to a screen reader.
export function BloqueCodigo({ codigo, formateado, equipo }: Props) {
  const titulo = equipo ? `Código de desbloqueo de ${equipo}` : "Código de desbloqueo";
  return (
    <div className="bloque-codigo">
      <div className="bloque-codigo-titulo">{titulo}</div>
      <div className="codigo-dictar" aria-label={`Código ${codigo.split("").join(" ")}`} role="img">
        {formateado || formatearCodigo(codigo)}
      </div>
      <p className="bloque-codigo-nota">
        En la pantalla de bloqueo, el cliente toca «Tengo un código de desbloqueo» y lo escribe. Sirve una sola vez.
      </p>
    </div>
  );
}
