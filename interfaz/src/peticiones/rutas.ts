// Building routes: every identifier inside a path and every query goes through here.
import { ErrorApi } from "./errores";

export function conConsulta(ruta: string, parametros: Record<string, unknown>): string {
  const consulta = new URLSearchParams();
  for (const [clave, valor] of Object.entries(parametros)) {
    if (valor === null || valor === undefined || valor === "") continue;
    consulta.append(clave, String(valor));
  }
  const texto = consulta.toString();
  return texto === "" ? ruta : `${ruta}?${texto}`;
}

// An empty, "." or ".." id is refused: the host resolves dot segments, so such
// an id would reach another route. Called inside the async request functions,
// so the refusal arrives as their failure.
export function segmento(texto: string): string {
  if (texto === "" || texto === "." || texto === "..") {
    throw new ErrorApi({ tipo: "rechazado", codigo: "ruta_invalida" });
  }
  return encodeURIComponent(texto);
}

const OCHO_HORAS = 28_800_000;

// A device record says itself whether it is stale; older back ends only give
// the last-seen instant, and eight hours of silence count as stale.
export function estaDesactualizado(equipo: { stale?: unknown }, ultimaSenal: Date | null, ahora = Date.now()): boolean {
  if (typeof equipo.stale === "boolean") return equipo.stale;
  if (ultimaSenal === null || Number.isNaN(ultimaSenal.getTime())) return true;
  return ahora - ultimaSenal.getTime() > OCHO_HORAS;
}
