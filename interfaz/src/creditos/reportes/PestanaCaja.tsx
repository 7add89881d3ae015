// The cash of a period: everyone's, or one collector's, or, for a collector
// who sees only their own, always their own.
import { useMemo, useState } from "react";
import { Boton } from "../../kit/Boton";
import { CampoForm } from "../../kit/CampoForm";
import { LineaDeAviso } from "../../kit/LineaDeAviso";
import { ListaVacia } from "../../kit/ListaVacia";
import { compararEnEspanol } from "../../kit/ordenEspanol";
import { usarCarga } from "../../kit/usarCarga";
import { formatearMonto } from "../../peticiones/dinero";
import { mensajeDeError } from "../../peticiones/errores";
import { listarPersonas } from "../../peticiones/reportes";
import { imprimirHtml } from "../impresion/imprimirHtml";
import { IconoImpresora } from "../piezas/Iconos";
import { claveDe, hoyDe, nombreDeUsuario, puede, type SesionDeCobro } from "../sesionDeCobro";
import { paginaDelCierre } from "./cierreDeCaja";
import { ElegirPeriodo } from "./ElegirPeriodo";
import { PagosDeCaja } from "./PagosDeCaja";
import { revisarPeriodo, textoDelPeriodo, type Periodo } from "./periodos";
import { ResumenDeCaja } from "./ResumenDeCaja";
import { useCaja } from "./useCaja";

interface Props {
  sesion: SesionDeCobro;
  alAbrirCredito: (creditoId: string) => void;
}

const veces = (n: number, una: string, varias: string) => `${n} ${n === 1 ? una : varias}`;

export function PestanaCaja({ sesion, alAbrirCredito }: Props) {
  const hoy = hoyDe(sesion);
  const clave = claveDe(sesion);
  const propia = !puede(sesion, "reportes.ver");
  const [periodo, setPeriodo] = useState<Periodo>({ desde: hoy, hasta: hoy });
  const [elegido, setElegido] = useState("");
  const problema = revisarPeriodo(periodo, hoy, true);
  const usuarioId = propia ? sesion.usuario.id : elegido || undefined;
  const caja = useCaja(periodo, usuarioId, problema === null);
  const personas = usarCarga(() => (!propia && puede(sesion, "usuarios.gestionar") ? listarPersonas() : Promise.resolve([])), []);

  const cobradores = useMemo(() => {
    const todos = new Map(caja.conocidos);
    for (const p of personas.datos ?? []) todos.set(p.id, p.nombre);
    return [...todos].map(([id, nombre]) => ({ id, nombre })).sort((a, b) => compararEnEspanol(a.nombre, b.nombre));
  }, [caja.conocidos, personas.datos]);

  const datos = caja.datos;
  const periodoDeLosDatos = datos !== null && datos.desde !== "" ? { desde: datos.desde, hasta: datos.hasta || datos.desde } : periodo;
  const imprimir = () => {
    if (datos === null) return;
    const deQuien = propia
      ? nombreDeUsuario(sesion)
      : elegido === ""
        ? "Todo el negocio"
        : (cobradores.find((c) => c.id === elegido)?.nombre ?? "Una persona");
    imprimirHtml(
      paginaDelCierre({
        caja: datos,
        periodo: periodoDeLosDatos,
        negocio: sesion.negocio,
        deQuien,
        imprimeQuien: nombreDeUsuario(sesion),
        clave,
        ahora: Date.now(),
      }),
    );
  };

  return (
    <div className="pestana-caja">
      <div className="caja-filtros">
        <ElegirPeriodo etiqueta="Período de la caja" periodo={periodo} hoy={hoy} problema={problema} claseProblema="caja-problema" alCambiar={setPeriodo} />
        {!propia && (
          <CampoForm etiqueta="Quién cobró" className="caja-quien">
            {(atributos) => (
              <select {...atributos} value={elegido} onChange={(e) => setElegido(e.target.value)}>
                <option value="">Todo el negocio</option>
                {cobradores.map((c) => (
                  <option key={c.id} value={c.id}>
                    {c.nombre}
                  </option>
                ))}
              </select>
            )}
          </CampoForm>
        )}
      </div>
      {datos === null && caja.error !== null ? (
        <ListaVacia titulo="No se pudo traer la caja" acciones={<Boton onClick={caja.recargar}>Reintentar</Boton>}>
          <p>{mensajeDeError(caja.error, "No se pudo traer la caja.")}</p>
        </ListaVacia>
      ) : (
        <div className={caja.cargando ? "caja actualizando" : "caja"} aria-busy={caja.cargando || undefined}>
          {caja.error !== null && <LineaDeAviso tono="atencion">{mensajeDeError(caja.error, "No se pudo traer la caja.")}</LineaDeAviso>}
          <div className="caja-total">
            <div>
              <div className="caja-titulo">
                {propia ? "Cobraste" : "Entró en caja"} · {textoDelPeriodo(periodoDeLosDatos)}
              </div>
              <div className="caja-monto">{datos === null ? "…" : formatearMonto(datos.total, clave)}</div>
              {datos !== null && (
                <div className="caja-cuenta">
                  {veces(datos.pagos.filter((p) => !p.anulado).length, "pago", "pagos")} y {veces(datos.primas.cantidad, "prima", "primas")} de ventas
                </div>
              )}
            </div>
            <Boton disabled={datos === null || caja.cargando} onClick={imprimir}>
              <IconoImpresora />
              Imprimir cierre
            </Boton>
          </div>
          {datos !== null && (
            <>
              <ResumenDeCaja caja={datos} clave={clave} porPersona={!propia} />
              <section className="panel caja-panel" aria-label="Pagos">
                <h3>Pagos</h3>
                <PagosDeCaja pagos={datos.pagos} clave={clave} zona={sesion.negocio.zonaHoraria} conCobrador={!propia} alAbrirCredito={alAbrirCredito} />
              </section>
            </>
          )}
        </div>
      )}
    </div>
  );
}
