import { useState } from "react";
import { Boton } from "../kit/Boton";
import { usarCarga, type Carga } from "../kit/usarCarga";
import type { Agenda } from "../peticiones/creditos/planes";
import { formatearMonto } from "../peticiones/dinero";
import { mensajeDeError } from "../peticiones/errores";
import { traerAgenda, traerCaja } from "../peticiones/reportes";
import { cuentaDePagos, seccionesDeAgenda } from "./agenda";
import { CampoDeBusqueda, ResultadosDeBusqueda } from "./BuscadorCobrador";
import { puede, type ContextoCobrador } from "./contexto";
import { TarjetaCobrador, TarjetaFantasma } from "./TarjetaCobrador";
import { useBusqueda } from "./useBusqueda";

interface Props {
  ctx: ContextoCobrador;
  hayServidor: boolean;
  alAbrir: (creditoId: string) => void;
  alVersionCompleta: () => void;
}

// The collector's own cash of today; a failure only leaves the line out.
function CobradoHoy({ ctx, vuelta }: { ctx: ContextoCobrador; vuelta: number }) {
  const caja = usarCarga(() => traerCaja(ctx.hoy, ctx.hoy, ctx.usuarioId), [ctx.hoy, ctx.usuarioId, vuelta]);
  if (caja.datos === null) return null;
  return (
    <p className="movil-caja">
      Cobraste hoy <strong className="movil-cobrado">{formatearMonto(caja.datos.total, ctx.clave)}</strong>
      {cuentaDePagos(caja.datos.pagos)}
    </p>
  );
}

interface PropsAgenda {
  ctx: ContextoCobrador;
  hayServidor: boolean;
  agenda: Carga<Agenda>;
  alActualizar: () => void;
  alAbrir: (creditoId: string) => void;
}

function AgendaDeHoy({ ctx, hayServidor, agenda, alActualizar, alAbrir }: PropsAgenda) {
  const secciones = agenda.datos === null ? [] : seccionesDeAgenda(agenda.datos, puede(ctx, "equipos.liberar"));
  const tarjeta = { hoy: ctx.hoy, clave: ctx.clave, alAbrir };

  let cuerpo;
  if (agenda.datos === null && agenda.error !== null) {
    cuerpo = <p className="movil-nota" role="alert">{mensajeDeError(agenda.error, "No se pudo traer la agenda.")}</p>;
  } else if (agenda.datos === null) {
    cuerpo = (
      <div className="movil-lista">
        <TarjetaFantasma />
        <TarjetaFantasma />
        <TarjetaFantasma />
      </div>
    );
  } else if (secciones.length === 0) {
    cuerpo = <p className="movil-nota">Nada pendiente para hoy. Buscá un cliente si vas a cobrar a alguien.</p>;
  } else {
    cuerpo = secciones.map((s) => (
      <section key={s.clave} className="movil-seccion" aria-labelledby={`movil-${s.clave}`}>
        <h2 id={`movil-${s.clave}`} className="movil-seccion-titulo">
          {s.titulo} <span className="movil-cuenta">{s.creditos.length}</span>
        </h2>
        <p className="movil-explicacion">{s.explicacion}</p>
        <div className="movil-lista">
          {s.creditos.map((c) => (
            <TarjetaCobrador key={c.id} credito={c} {...tarjeta} />
          ))}
        </div>
      </section>
    ));
  }

  return (
    <>
      <div className="movil-titular" aria-busy={agenda.cargando}>
        <h1 className="movil-titulo">Agenda de hoy</h1>
        <Boton onClick={alActualizar} disabled={!hayServidor}>
          Actualizar
        </Boton>
      </div>
      {cuerpo}
    </>
  );
}

// Today's agenda with the search over every credit.
export function PortadaCobrador({ ctx, hayServidor, alAbrir, alVersionCompleta }: Props) {
  const [texto, setTexto] = useState("");
  const busqueda = useBusqueda(texto);
  const [vuelta, setVuelta] = useState(0);
  // Kept while a search hides it, so clearing the search shows it at once.
  const agenda = usarCarga(() => traerAgenda(), [vuelta]);
  return (
    <div className="movil-portada">
      <CobradoHoy ctx={ctx} vuelta={vuelta} />
      <CampoDeBusqueda texto={texto} alCambiar={setTexto} />
      {busqueda.activa ? (
        <ResultadosDeBusqueda texto={texto} busqueda={busqueda} hoy={ctx.hoy} clave={ctx.clave} alAbrir={alAbrir} />
      ) : (
        <AgendaDeHoy
          ctx={ctx}
          hayServidor={hayServidor}
          agenda={agenda}
          alActualizar={() => setVuelta((n) => n + 1)}
          alAbrir={alAbrir}
        />
      )}
      {!ctx.esCobrador && (
        <div className="movil-version-completa">
          <Boton onClick={alVersionCompleta}>Ver versión completa</Boton>
          <p>Equipos, ventas nuevas y ajustes. Se ve mejor en una computadora.</p>
        </div>
      )}
    </div>
  );
}
