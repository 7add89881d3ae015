import { CodigoParaDictar } from "../../kit/CodigoParaDictar";

interface Props {
  codigo: string;
  formateado?: string | null;
  equipo?: string | null;
}

// A one-use offline unlock code with its caption and how the client uses it.
export function BloqueCodigo({ codigo, formateado, equipo }: Props) {
  const titulo = equipo ? `Código de desbloqueo de ${equipo}` : "Código de desbloqueo";
  return (
    <div className="bloque-codigo">
      <div className="bloque-codigo-titulo">{titulo}</div>
      <CodigoParaDictar codigo={codigo} formateado={formateado} />
      <p className="bloque-codigo-nota">
        En la pantalla de bloqueo, el cliente toca «Tengo un código de desbloqueo» y lo escribe. Sirve una sola vez.
      </p>
    </div>
  );
}
