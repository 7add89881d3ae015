import { useCallback, useEffect, useRef, useState } from "react";
import { ErrorApi } from "../../peticiones/errores";
import { interruptor } from "../../peticiones/configuracion";
import { esEscritorio } from "../../peticiones/host";
import {
  buscarVersionNueva,
  instalarVersionNueva,
  type ActualizacionDisponible,
  type ProgresoActualizacion,
} from "../../peticiones/actualizacion";

type ComoMostrar = "nada" | "banda" | "obligatoria";
type FaseActualizacion = "reposo" | "bajando" | "instalando";

export interface EstadoActualizacion {
  info: ActualizacionDisponible | null;
  mostrar: ComoMostrar;
  abierta: boolean;
  fase: FaseActualizacion;
  progreso: ProgresoActualizacion | null;
  error: string | null;
  abrir: () => void;
  cerrar: () => void;
  omitir: () => void;
  instalar: () => void;
}

export const CLAVE_OMITIDA = "morvasta.actualizacion.omitida";
export const PRIMERA_REVISION_MS = 5_000;
export const CADA_REVISION_MS = 21_600_000;
const BYTES_SIMULADOS = 12_582_912;
const PASOS_SIMULADOS = 40;

function comoMostrar(info: ActualizacionDisponible | null, omitida: string | null): ComoMostrar {
  if (info === null) return "nada";
  if (info.obligatoria) return "obligatoria";
  return info.version === omitida ? "nada" : "banda";
}

function leerOmitida(): string | null {
  try {
    return localStorage.getItem(CLAVE_OMITIDA);
  } catch {
    return null;
  }
}

function vistaPrevia(): ActualizacionDisponible | null {
  const modo = interruptor("actualizacion");
  if (modo !== "opcional" && modo !== "obligatoria") return null;
  return {
    version: "2.3.0",
    obligatoria: modo === "obligatoria",
    novedades: [
      { version: "2.3.0", fecha: "2026-12-01", notas: "Recibos con el logo del negocio y arreglos en el cobro." },
      { version: "2.2.1", fecha: "2026-11-20", notas: "El filtro de clientes vuelve a buscar por teléfono." },
    ],
  };
}

// The browser preview pretends to download, so the dialog's states can be reviewed.
function simularDescarga(alProgreso: (p: ProgresoActualizacion) => void): Promise<void> {
  return new Promise((listo) => {
    let paso = 0;
    const reloj = setInterval(() => {
      paso += 1;
      alProgreso({ bajado: (BYTES_SIMULADOS / PASOS_SIMULADOS) * paso, total: BYTES_SIMULADOS });
      if (paso === PASOS_SIMULADOS) {
        clearInterval(reloj);
        listo();
      }
    }, 100);
  });
}

// The program's update offer for the whole page. `actualizar` is the root
// gate's word that the server requires a newer version (a 426 answer).
export function usarActualizacion(actualizar: boolean): EstadoActualizacion {
  const [escritorio] = useState(esEscritorio);
  const [previa] = useState(() => (escritorio ? null : vistaPrevia()));
  const [info, setInfo] = useState<ActualizacionDisponible | null>(previa);
  const [omitida, setOmitida] = useState(leerOmitida);
  const [abierta, setAbierta] = useState(false);
  const [fase, setFase] = useState<FaseActualizacion>("reposo");
  const [progreso, setProgreso] = useState<ProgresoActualizacion | null>(null);
  const [error, setError] = useState<string | null>(null);
  const instalando = useRef(false);
  const montado = useRef(true);

  useEffect(() => {
    montado.current = true;
    return () => {
      montado.current = false;
    };
  }, []);

  const revisar = useCallback(() => {
    if (instalando.current) return;
    // A failed check keeps the last known offer.
    buscarVersionNueva().then(
      (nueva) => {
        if (montado.current) setInfo(nueva);
      },
      () => {},
    );
  }, []);

  useEffect(() => {
    if (!escritorio) return;
    let cada: ReturnType<typeof setInterval> | undefined;
    const primera = setTimeout(() => {
      revisar();
      cada = setInterval(revisar, CADA_REVISION_MS);
    }, PRIMERA_REVISION_MS);
    return () => {
      clearTimeout(primera);
      clearInterval(cada);
    };
  }, [escritorio, revisar]);

  useEffect(() => {
    if (escritorio && actualizar) revisar();
  }, [escritorio, actualizar, revisar]);

  const mostrar = comoMostrar(info, omitida);

  const abrir = useCallback(() => {
    setError(null);
    setAbierta(true);
  }, []);

  const cerrar = useCallback(() => {
    if (!instalando.current) setAbierta(false);
  }, []);

  const omitir = useCallback(() => {
    if (info === null) return;
    try {
      localStorage.setItem(CLAVE_OMITIDA, info.version);
    } catch {
      // A full or blocked store only means the offer comes back next time.
    }
    setOmitida(info.version);
    setAbierta(false);
  }, [info]);

  const instalar = useCallback(() => {
    if (instalando.current) return;
    instalando.current = true;
    setError(null);
    setProgreso(null);
    setFase("bajando");
    const alProgreso = (p: ProgresoActualizacion) => {
      if (!montado.current) return;
      setProgreso(p);
      if (p.total !== null && p.bajado >= p.total) setFase("instalando");
    };
    const instalador = previa !== null ? simularDescarga : instalarVersionNueva;
    instalador(alProgreso).then(
      // On success the host ends the process while the installer runs.
      () => {
        if (montado.current) setFase("instalando");
      },
      (falla: unknown) => {
        instalando.current = false;
        if (!montado.current) return;
        setFase("reposo");
        setError(falla instanceof ErrorApi ? falla.mensaje : "No se pudo instalar la versión nueva. Volvé a intentar.");
      },
    );
  }, [previa]);

  return {
    info,
    mostrar,
    abierta: abierta && mostrar !== "nada",
    fase,
    progreso,
    error,
    abrir,
    cerrar,
    omitir,
    instalar,
  };
}
