import { haceCuanto } from "../kit/haceCuanto";
import { useMarcaDeTiempo, type MarcaDeTiempo } from "../kit/marcaDeTiempo";

export type Conexion = "comprobando" | "conectado" | "reintentando";

const TEXTOS: Record<Conexion, string> = {
  conectado: "Conectado con el servidor",
  reintentando: "Reintentando conexión…",
  comprobando: "Conectando…",
};

const dosCifras = (n: number) => String(n).padStart(2, "0");

export function textoActualizado(conexion: Conexion, ultimoContacto: number | null, ahora = Date.now()): string {
  if (ultimoContacto === null) return "";
  if (conexion === "conectado") return `Actualizado ${haceCuanto(ultimoContacto, ahora)}`;
  const d = new Date(ultimoContacto);
  return `Último contacto ${dosCifras(d.getHours())}:${dosCifras(d.getMinutes())}`;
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
