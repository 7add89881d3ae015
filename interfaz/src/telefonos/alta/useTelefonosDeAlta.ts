// Which phones on the cable the enrolment still offers: the ones the operator
// dismissed, and what the agent says of each phone it already owns.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { consultarAlta, type ConsultaAlta, type Telefono } from "../../peticiones/telefonos";

const SIN_AGENTE: ConsultaAlta = { estado: "sin-agente", motivo: null };

function sinLosDesconectados<T>(mapa: ReadonlyMap<string, T>, conectados: ReadonlySet<string>, tambien: ReadonlySet<string>) {
  const queda = [...mapa].filter(([serial]) => conectados.has(serial) && !tambien.has(serial));
  return queda.length === mapa.size ? mapa : new Map(queda);
}

export function useTelefonosDeAlta(telefonos: readonly Telefono[]) {
  const [descartados, setDescartados] = useState<ReadonlySet<string>>(new Set());
  // Phones just enrolled whose record on the cable has not caught up yet: not
  // offered again, even after "Configurar otro equipo".
  const [enrolados, setEnrolados] = useState<ReadonlySet<string>>(new Set());
  const [consultas, setConsultas] = useState<ReadonlyMap<string, ConsultaAlta>>(new Map());
  const enVuelo = useRef(new Set<string>());
  const fallidas = useRef(new Set<string>());

  // Each new list forgets the phones that left, and the questions that got no
  // answer: a phone is asked again once it can answer.
  useEffect(() => {
    const conectados = new Set(telefonos.map((t) => t.serial));
    setDescartados((d) => ([...d].every((s) => conectados.has(s)) ? d : new Set([...d].filter((s) => conectados.has(s)))));
    const sinAlcanzar = new Set(telefonos.filter((t) => !t.yaConfigurado).map((t) => t.serial));
    setEnrolados((e) => ([...e].every((s) => sinAlcanzar.has(s)) ? e : new Set([...e].filter((s) => sinAlcanzar.has(s)))));
    const reintentar = new Set(fallidas.current);
    fallidas.current.clear();
    setConsultas((c) => sinLosDesconectados(c, conectados, reintentar));
  }, [telefonos]);

  useEffect(() => {
    for (const t of telefonos) {
      if (!t.yaConfigurado || t.situacion !== "listo" || consultas.has(t.serial) || enVuelo.current.has(t.serial)) continue;
      const serial = t.serial;
      enVuelo.current.add(serial);
      consultarAlta(serial)
        .catch(() => {
          fallidas.current.add(serial);
          return SIN_AGENTE;
        })
        .then((consulta) => {
          enVuelo.current.delete(serial);
          setConsultas((c) => new Map(c).set(serial, consulta));
        });
    }
  }, [telefonos, consultas]);

  const descartar = useCallback((serial: string) => setDescartados((d) => new Set(d).add(serial)), []);
  const marcarEnrolado = useCallback((serial: string) => setEnrolados((e) => new Set(e).add(serial)), []);
  const olvidarDescartados = useCallback(() => setDescartados(new Set()), []);
  const olvidarConsulta = useCallback(
    (serial: string) =>
      setConsultas((c) => {
        if (!c.has(serial)) return c;
        const nuevo = new Map(c);
        nuevo.delete(serial);
        return nuevo;
      }),
    [],
  );

  const excluidos = useMemo(() => new Set([...descartados, ...enrolados]), [descartados, enrolados]);
  return { excluidos, consultas, descartar, marcarEnrolado, olvidarDescartados, olvidarConsulta };
}
