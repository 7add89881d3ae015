import { haceCuanto } from "../kit/haceCuanto";
import { useMarcaDeTiempo, type MarcaDeTiempo } from "../kit/marcaDeTiempo";
import { horaEnZona } from "../peticiones/fechas";

export type Conexion = "comprobando" | "conectado" | "reintentando";

const TEXTOS: Record<Conexion, string> = {
  conectado: "Conectado con el servidor",
  reintentando: "Reintentando conexión…",
  comprobando: "Conectando…",
};

export function textoActualizado(conexion: Conexion, ultimoContacto: number | null, ahora = Date.now()): string {
  if (ultimoContacto === null) return "";
  if (conexion === "conectado") return `Actualizado ${haceCuanto(ultimoContacto, ahora)}`;
  return `Último contacto ${horaEnZona(ultimoContacto)}`;
}

export function BarraDeEstado({ conexion, ultimoContacto }: { conexion: Conexion; ultimoContacto: MarcaDeTiempo }) {
  const ultimo = useMarcaDeTiempo(ultimoContacto);
  return (
    <footer className="barra-estado">
      <div className={`conexion ${conexion}`} role="status">
        <span className="punto" aria-hidden="true" />
        {TEXTOS[conexion]}
      </div>
      <span className="actualizado" aria-hidden="true">
        {textoActualizado(conexion, ultimo)}
      </span>
    </footer>
  );
}
