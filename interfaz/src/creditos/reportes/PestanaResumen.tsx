// The portfolio today: what is owed and overdue, what came in, how old the
// overdue is, and what falls due in the coming days.
import { Boton } from "../../kit/Boton";
import { ListaVacia } from "../../kit/ListaVacia";
import { usarCarga } from "../../kit/usarCarga";
import { formatearMonto } from "../../peticiones/dinero";
import { mensajeDeError } from "../../peticiones/errores";
import { esFechaValida, formatearFecha, sumarDias } from "../../peticiones/fechas";
import { traerResumen } from "../../peticiones/reportes";
import { FranjaDeCifras } from "../piezas/FranjaDeCifras";
import { claveDe, hoyDe, type SesionDeCobro } from "../sesionDeCobro";
import { BarrasDeAntiguedad } from "./BarrasDeAntiguedad";
import { textoPorcentajeDecimal } from "./antiguedad";

const veces = (n: number, una: string, varias: string) => `${n} ${n === 1 ? una : varias}`;

export function PestanaResumen({ sesion, alVerCaja }: { sesion: SesionDeCobro; alVerCaja: () => void }) {
  const carga = usarCarga(traerResumen, []);
  const clave = claveDe(sesion);
  const dinero = (monto: number) => formatearMonto(monto, clave);
  const r = carga.datos;
  if (r === null && carga.error !== null) {
    return (
      <ListaVacia titulo="No se pudo traer el resumen" acciones={<Boton onClick={carga.recargar}>Reintentar</Boton>}>
        <p>{mensajeDeError(carga.error, "No se pudo traer el resumen.")}</p>
      </ListaVacia>
    );
  }
  const hoy = r !== null && esFechaValida(r.hoy) ? r.hoy : hoyDe(sesion);
  const nadaVencido = r !== null && r.antiguedad.every((t) => t.monto <= 0);
  const cifras = [
    {
      etiqueta: "Por cobrar",
      valor: r ? dinero(r.cartera.porCobrar) : "",
      detalle: r ? veces(r.cartera.creditosActivos, "crédito activo", "créditos activos") : null,
    },
    {
      etiqueta: "Vencido",
      valor: r ? dinero(r.cartera.vencido) : "",
      detalle: r ? (r.cartera.clientesEnMora > 0 ? `${veces(r.cartera.clientesEnMora, "cliente", "clientes")} en mora` : "Nadie en mora") : null,
      tono: r !== null && r.cartera.vencido > 0 ? ("atencion" as const) : undefined,
    },
    // Down payments of the sales are in, as in the cash.
    { etiqueta: "Cobrado hoy", valor: r ? dinero(r.cobrado.hoy) : "", detalle: r ? `Esta semana ${dinero(r.cobrado.semana)}` : null },
    {
      etiqueta: "Cobrado este mes",
      valor: r ? dinero(r.cobrado.mes) : "",
      detalle: (
        <button type="button" className="boton-texto" onClick={alVerCaja}>
          Ver la caja
        </button>
      ),
    },
  ];

  return (
    <div className="pestana-resumen">
      <FranjaDeCifras etiqueta="La cartera hoy" cifras={cifras} cargando={r === null} />
      {r !== null && carga.error !== null && <p className="resumen-falla" role="alert">{mensajeDeError(carga.error, "No se pudo traer el resumen.")}</p>}
      <div className="resumen-columnas">
        <section className="panel resumen-panel" aria-label="Antigüedad de lo vencido">
          <h3>Antigüedad de lo vencido</h3>
          <p className="panel-nota">
            Cada crédito con cuotas vencidas cae en un tramo según los días de su cuota más vieja sin pagar.
            {r !== null && r.cartera.porCobrar > 0 && ` En mora está el ${textoPorcentajeDecimal(r.cartera.enMoraPct, clave)} de lo que falta cobrar.`}
          </p>
          {r === null ? (
            <ul className="barras" aria-hidden="true">
              {Array.from({ length: 5 }, (_, i) => (
                <li key={i} className="barra-fila">
                  <span className="hueso linea-media" />
                </li>
              ))}
            </ul>
          ) : nadaVencido ? (
            <p className="resumen-al-dia">Nada vencido. Toda la cartera está al día.</p>
          ) : (
            <BarrasDeAntiguedad tramos={r.antiguedad} clave={clave} />
          )}
        </section>
        <section className="panel resumen-panel" aria-label="Lo que viene">
          <h3>Lo que viene</h3>
          <p className="panel-nota">Capital de las cuotas que vencen desde hoy, sin contar lo que ya está vencido.</p>
          <dl className="proyeccion">
            <div>
              <dt>Próximos 7 días</dt>
              <dd className="proyeccion-monto">{r ? dinero(r.proyeccion.proximos7) : "…"}</dd>
              <dd className="proyeccion-hasta">hasta el {formatearFecha(sumarDias(hoy, 6))}</dd>
            </div>
            <div>
              <dt>Próximos 30 días</dt>
              <dd className="proyeccion-monto">{r ? dinero(r.proyeccion.proximos30) : "…"}</dd>
              <dd className="proyeccion-hasta">hasta el {formatearFecha(sumarDias(hoy, 29))}</dd>
            </div>
          </dl>
          {r !== null && esFechaValida(r.hoy) && <p className="panel-nota">Datos al {formatearFecha(r.hoy)}.</p>}
        </section>
      </div>
    </div>
  );
}
