import type { EquipoDelCredito } from "../../peticiones/creditos/registros";

const ETIQUETAS: Record<EquipoDelCredito["estado"], string> = {
  activo: "Equipo activo",
  restringido: "Equipo bloqueado",
  "sin-senal": "Equipo sin señal",
};

// One line for a credit's devices: a locked one is named first, since that is
// what the shop acts on; the tooltip lists every device still administered.
export function LineaDeEquipo({ equipos }: { equipos: readonly EquipoDelCredito[] }) {
  if (equipos.length === 0) return <span className="linea-equipo sin-equipo">Sin equipo conectado</span>;
  const vivos = equipos.filter((e) => !e.liberado);
  if (vivos.length === 0) {
    return (
      <span className="linea-equipo liberado">
        <span className="punto-equipo" aria-hidden="true" />
        Equipo liberado
      </span>
    );
  }
  const principal = vivos.find((e) => e.estado === "restringido") ?? vivos[0]!;
  const detalle = vivos.map((e) => `${e.nombre}: ${ETIQUETAS[e.estado].toLowerCase()}`).join("\n");
  return (
    <span className={`linea-equipo ${principal.estado}`} title={detalle}>
      <span className="punto-equipo" aria-hidden="true" />
      {ETIQUETAS[principal.estado]}
      {vivos.length > 1 && ` y ${vivos.length - 1} más`}
    </span>
  );
}
