// Which devices the list shows: the state tabs with their counts, the search,
// the summary line and which empty state applies. Rows keep the back end's
// order everywhere; nothing is sorted.
import type { PestanaDeFiltro } from "../../kit/PestanasDeFiltro";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { necesitaAtencion, seUsaElMuro } from "./reglas";

export type Filtro = "atencion" | "todos" | "activo" | "restringido" | "sin-senal" | "liberados";

// Each tab is coloured by its own key; "todos" has no dot.
type Pestana = PestanaDeFiltro<Filtro> & { cantidad: number };

const pestana = (clave: Filtro, texto: string, cantidad: number): Pestana => ({
  clave,
  texto,
  clase: clave,
  punto: clave !== "todos",
  cantidad,
});

interface Reparto {
  administrados: Equipo[];
  liberados: Equipo[];
  atencion: Equipo[];
  muroEnUso: boolean;
}

export function repartir(equipos: readonly Equipo[]): Reparto {
  const muroEnUso = seUsaElMuro(equipos);
  const administrados = equipos.filter((e) => !e.liberado);
  return {
    administrados,
    liberados: equipos.filter((e) => e.liberado),
    atencion: administrados.filter((e) => necesitaAtencion(e, muroEnUso)),
    muroEnUso,
  };
}

const conEstado = (lista: readonly Equipo[], estado: string) => lista.filter((e) => e.estado === estado).length;

export function pestanas({ administrados, liberados, atencion }: Reparto): Pestana[] {
  const lista: Pestana[] = [];
  if (atencion.length > 0) lista.push(pestana("atencion", "Necesitan atención", atencion.length));
  lista.push(
    pestana("todos", "Todos", administrados.length),
    pestana("activo", "Activos", conEstado(administrados, "activo")),
    pestana("restringido", "Restringidos", conEstado(administrados, "restringido")),
    pestana("sin-senal", "Sin señal", conEstado(administrados, "sin-senal")),
  );
  if (liberados.length > 0) lista.push(pestana("liberados", "Liberados", liberados.length));
  return lista;
}

// A tab whose list went empty gives way to "todos".
export function filtroVigente(filtro: Filtro, reparto: Reparto): Filtro {
  if (filtro === "liberados" && reparto.liberados.length === 0) return "todos";
  if (filtro === "atencion" && reparto.atencion.length === 0) return "todos";
  return filtro;
}

export function coincide(equipo: Equipo, busqueda: string): boolean {
  const texto = busqueda.trim().toLowerCase();
  if (texto === "") return true;
  return [equipo.nombre, equipo.modelo, equipo.serial, equipo.imei].some((campo) => campo?.toLowerCase().includes(texto));
}

interface Visibles {
  filas: Equipo[];
  // Released devices that match a search the current tab hides.
  liberadosQueCoinciden: number;
}

export function visibles(reparto: Reparto, filtro: Filtro, busqueda: string): Visibles {
  const base = filtro === "liberados" ? reparto.liberados : filtro === "atencion" ? reparto.atencion : reparto.administrados;
  const porEstado = filtro === "activo" || filtro === "restringido" || filtro === "sin-senal" ? base.filter((e) => e.estado === filtro) : base;
  const hayBusqueda = busqueda.trim() !== "";
  return {
    filas: porEstado.filter((e) => coincide(e, busqueda)),
    liberadosQueCoinciden: hayBusqueda && filtro !== "liberados" ? reparto.liberados.filter((e) => coincide(e, busqueda)).length : 0,
  };
}

const contar = (n: number, una: string, varias: string) => `${n} ${n === 1 ? una : varias}`;

export function textoResumen(reparto: Reparto, cargando: boolean, hayServidor: boolean, hayEquipos: boolean): string {
  if (cargando) return "Actualizando…";
  if (!hayServidor && !hayEquipos) return "No se pudo traer la lista";
  const { administrados, liberados } = reparto;
  if (administrados.length === 0) return liberados.length > 0 ? "Ningún equipo en administración" : "Ningún equipo registrado todavía";
  return [
    contar(administrados.length, "equipo", "equipos"),
    contar(conEstado(administrados, "activo"), "activo", "activos"),
    contar(conEstado(administrados, "restringido"), "restringido", "restringidos"),
    `${conEstado(administrados, "sin-senal")} sin señal`,
  ].join(" · ");
}

export type Vacio =
  | { tipo: "sin-servidor" }
  | { tipo: "busqueda"; texto: string; liberados: number }
  | { tipo: "atencion" }
  | { tipo: "estado"; estado: "activo" | "restringido" | "sin-senal" }
  | null;

// Which empty state a list that shows nothing gives, by the first rule that applies.
export function vacioDeLista(filtro: Filtro, busqueda: string, hayServidor: boolean, hayEquipos: boolean, liberados: number): Vacio {
  if (!hayServidor && !hayEquipos) return { tipo: "sin-servidor" };
  if (busqueda.trim() !== "") return { tipo: "busqueda", texto: busqueda.trim(), liberados };
  if (filtro === "atencion" && hayEquipos) return { tipo: "atencion" };
  if ((filtro === "activo" || filtro === "restringido" || filtro === "sin-senal") && hayEquipos) return { tipo: "estado", estado: filtro };
  return null;
}
