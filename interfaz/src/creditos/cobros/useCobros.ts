// The dashboard's data: the portfolio's totals, and the rows of the chosen
// filter. Only the latest load counts, rows of another filter or search are
// never shown, and a next page adds only credits not yet listed.
import { useCallback, useEffect, useRef, useState } from "react";
import { listarCreditos } from "../../peticiones/creditos/llamadas";
import type { TotalesDeCreditos } from "../../peticiones/creditos/registros";
import { mensajeDeError } from "../../peticiones/errores";
import { traerAgenda } from "../../peticiones/reportes";
import { usarDemora } from "../../kit/usarDemora";
import { filasDeAgenda, type FilaDeCobro } from "./agenda";
import type { FiltroDeCobro } from "./filtros";

const DEMORA_DE_BUSQUEDA_MS = 300;

interface Cargadas {
  filtro: FiltroDeCobro;
  // The search the server answered ("" for today's agenda, searched here).
  consulta: string;
  filas: FilaDeCobro[];
  siguiente: string | null;
}

interface EstadoDeCobros {
  totales: TotalesDeCreditos | null;
  // The totals never came: the strip says so instead of waiting.
  totalesFallaron: boolean;
  filas: FilaDeCobro[];
  siguiente: string | null;
  cargando: boolean;
  cargandoMas: boolean;
  error: string | null;
}

const FALLA = "No se pudieron traer los créditos.";

export function useCobros(filtro: FiltroDeCobro, texto: string, hoy: string, hayServidor: boolean) {
  const consulta = usarDemora(texto.trim(), DEMORA_DE_BUSQUEDA_MS);
  const pedida = filtro === "hoy" ? "" : consulta;
  const [vuelta, setVuelta] = useState(0);
  const [totales, setTotales] = useState<TotalesDeCreditos | null>(null);
  const [totalesFallaron, setTotalesFallaron] = useState(false);
  const [cargadas, setCargadas] = useState<Cargadas | null>(null);
  const [cargando, setCargando] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [cargandoMas, setCargandoMas] = useState(false);
  const turno = useRef(0);
  const turnoDeTotales = useRef(0);

  useEffect(() => {
    const este = ++turnoDeTotales.current;
    listarCreditos({}).then(
      (pagina) => {
        if (este !== turnoDeTotales.current) return;
        setTotales(pagina.totales);
        setTotalesFallaron(false);
      },
      () => {
        if (este === turnoDeTotales.current) setTotalesFallaron(true);
      },
    );
  }, [vuelta]);

  useEffect(() => {
    const este = ++turno.current;
    setCargando(true);
    setCargandoMas(false);
    setError(null);
    const pedido: Promise<Cargadas> =
      filtro === "hoy"
        ? traerAgenda(hoy).then((agenda) => ({ filtro, consulta: "", filas: filasDeAgenda(agenda), siguiente: null }))
        : listarCreditos({ estado: filtro === "todos" ? undefined : filtro, q: pedida || undefined }).then((pagina) => ({
            filtro,
            consulta: pedida,
            filas: pagina.items.map((credito) => ({ credito, motivo: null })),
            siguiente: pagina.siguiente,
          }));
    pedido.then(
      (leidas) => {
        if (este !== turno.current) return;
        setCargadas(leidas);
        setError(null);
        setCargando(false);
      },
      (falla: unknown) => {
        if (este !== turno.current) return;
        setError(mensajeDeError(falla, FALLA));
        setCargando(false);
      },
    );
  }, [filtro, pedida, hoy, vuelta]);

  // Back from offline, everything is asked again.
  const antes = useRef(hayServidor);
  useEffect(() => {
    if (hayServidor && !antes.current) setVuelta((v) => v + 1);
    antes.current = hayServidor;
  }, [hayServidor]);

  // An answer that arrives after the dashboard went away is dropped too.
  useEffect(
    () => () => {
      turno.current++;
      turnoDeTotales.current++;
    },
    [],
  );

  const vigentes = cargadas !== null && cargadas.filtro === filtro && cargadas.consulta === pedida ? cargadas : null;

  // The next page of what is on screen; a failure is the caller's notice.
  const verMas = useCallback(async (): Promise<string | null> => {
    if (vigentes === null || vigentes.siguiente === null) return null;
    const base = vigentes;
    const este = turno.current;
    setCargandoMas(true);
    try {
      const pagina = await listarCreditos({
        estado: base.filtro === "todos" ? undefined : base.filtro,
        q: base.consulta || undefined,
        cursor: base.siguiente,
      });
      if (este !== turno.current) return null;
      setCargadas((actual) => {
        if (actual === null || actual.filtro !== base.filtro || actual.consulta !== base.consulta) return actual;
        const vistos = new Set(actual.filas.map((f) => f.credito.id));
        const nuevas = pagina.items.filter((c) => !vistos.has(c.id)).map((credito) => ({ credito, motivo: null }));
        return { ...actual, filas: [...actual.filas, ...nuevas], siguiente: pagina.siguiente };
      });
      return null;
    } catch (falla) {
      return este === turno.current ? mensajeDeError(falla, FALLA) : null;
    } finally {
      if (este === turno.current) setCargandoMas(false);
    }
  }, [vigentes]);

  const estado: EstadoDeCobros = {
    totales,
    totalesFallaron,
    filas: vigentes?.filas ?? [],
    siguiente: vigentes?.siguiente ?? null,
    cargando: cargando || (vigentes === null && error === null),
    cargandoMas,
    error,
  };
  return { ...estado, refrescar: () => setVuelta((v) => v + 1), verMas };
}
