import type { RefObject } from "react";
import { CampoDinero } from "../../kit/CampoDinero";
import { CampoFecha } from "../../kit/CampoFecha";
import { Casilla } from "../../kit/Casilla";
import { ControlSegmentado } from "../../kit/ControlSegmentado";
import { TIPOS_DE_RECARGO } from "../../peticiones/creditos/enumeraciones";
import { leerMonto, formatearMonto } from "../../peticiones/dinero";
import { sumarDias } from "../../peticiones/fechas";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { CampoSegmentado } from "../piezas/CampoSegmentado";
import { CampoTexto } from "../../kit/CampoTexto";
import { CasillasDeEquipos } from "../piezas/CasillasDeEquipos";
import { ElegirMetodo } from "../piezas/ElegirMetodo";
import { CamposDePlan } from "../plan/CamposDePlan";
import { claveDe, hoyDe, puede, type SesionDeCobro } from "../sesionDeCobro";
import type { useVenta } from "./useVenta";
import type { TipoDeRecargo } from "./venta";

interface Props {
  sesion: SesionDeCobro;
  venta: ReturnType<typeof useVenta>;
  articulo: RefObject<(HTMLInputElement & HTMLTextAreaElement) | null>;
  // Null while the device list loads.
  equipos: readonly Equipo[] | null;
}

const soloDigitos = (texto: string) => texto.replace(/\D/g, "");
const APAGADO_EN_LA_POLITICA = ". Hoy el bloqueo automático está apagado en la política del negocio: esta marca cuenta cuando se encienda.";

export function SeccionesDeVenta({ sesion, venta, articulo, equipos }: Props) {
  const { form, errores, cambiar } = venta;
  const clave = claveDe(sesion);
  const hoy = hoyDe(sesion);
  const editor = puede(sesion, "creditos.editar");
  const precio = leerMonto(form.precio, clave);
  const prima = form.prima.trim() === "" ? 0 : leerMonto(form.prima, clave);
  const financia = precio !== null && prima !== null && precio > prima ? `Financia ${formatearMonto(precio - prima, clave)}` : undefined;
  const politicaApagada = !(sesion.negocio.cobranza.bloqueoAutomatico?.activo ?? false);
  return (
    <>
      <section className="panel" aria-label="La venta">
        <h3>La venta</h3>
        <CampoTexto ref={articulo} etiqueta="¿Qué se vendió?" placeholder="Ej. Samsung Galaxy A15 128 GB" maximo={120} valor={form.articulo} alCambiar={(v) => cambiar("articulo", v)} error={errores.articulo} />
        <CampoFecha etiqueta="Fecha de la venta" valor={form.fechaVenta} max={hoy} min={editor ? undefined : sumarDias(hoy, -3)} alCambiar={(v) => cambiar("fechaVenta", v)} error={errores.fechaVenta} />
        <div className="campos-en-fila">
          <CampoDinero etiqueta="Precio" pais={clave} valor={form.precio} alCambiar={(v) => cambiar("precio", v)} error={errores.precio} />
          <CampoDinero etiqueta="Prima" pais={clave} valor={form.prima} alCambiar={(v) => cambiar("prima", v)} error={errores.prima} ayuda={financia} />
        </div>
        {prima !== null && prima > 0 && <ElegirMetodo etiqueta="¿Cómo pagó la prima?" valor={form.primaMetodo} alCambiar={(v) => cambiar("primaMetodo", v)} />}
      </section>
      <section className="panel" aria-label="El plan">
        <h3>El plan</h3>
        <CamposDePlan
          form={form}
          errores={errores}
          clave={clave}
          primeraMinima={sumarDias(form.fechaVenta, 1)}
          cuotasPlaceholder="Ej. 20"
          cargoEtiqueta="Cargo por financiar"
          tasaEtiqueta="Tasa sobre lo financiado (%)"
          tasaPlaceholder="Ej. 15"
          ayudaCargo="Una sola forma: una tasa sobre lo financiado, un monto fijo, o la cuota que ya pactaron."
          alCambiar={(campo, valor) => cambiar(campo, valor as never)}
        />
      </section>
      <section className="panel" aria-label="Si se atrasa">
        <h3>Si se atrasa</h3>
        <p className="dato-suave">Salen de la política de cobranza del negocio y quedan fijas en este crédito.</p>
        {/* Short figures take half a row, as in the rows of two above. */}
        <div className="campos-en-fila">
          <CampoTexto
            etiqueta="Días de gracia"
            maximo={2}
            valor={form.diasGracia}
            alCambiar={(v) => cambiar("diasGracia", soloDigitos(v))}
            ayuda="Días después del vencimiento antes de contar como mora."
            error={errores.diasGracia}
          />
        </div>
        <CampoSegmentado etiqueta="Recargo por atraso">
          <ControlSegmentado<TipoDeRecargo> opciones={TIPOS_DE_RECARGO} valor={form.moraTipo} alCambiar={(v) => cambiar("moraTipo", v)} etiqueta="Recargo por atraso" />
        </CampoSegmentado>
        {form.moraTipo !== "NINGUNO" && (
          <div className="campos-en-fila">
            {form.moraTipo === "FIJO" ? (
              <CampoDinero etiqueta="Recargo por cada cuota atrasada" pais={clave} valor={form.moraValor} alCambiar={(v) => cambiar("moraValor", v)} error={errores.moraValor} />
            ) : (
              <CampoTexto etiqueta="Porcentaje de la cuota atrasada (%)" placeholder="Ej. 5" maximo={6} valor={form.moraValor} alCambiar={(v) => cambiar("moraValor", v)} error={errores.moraValor} />
            )}
          </div>
        )}
        <Casilla marcada={form.bloqueoAutomatico} alCambiar={(v) => cambiar("bloqueoAutomatico", v)}>
          Bloquear el equipo automáticamente si cae en mora
          {form.bloqueoAutomatico && politicaApagada && APAGADO_EN_LA_POLITICA}
        </Casilla>
      </section>
      <section className="panel" aria-label="Equipo">
        <h3>Equipo</h3>
        {equipos === null ? (
          <p className="dato-suave">Buscando equipos conectados…</p>
        ) : equipos.length === 0 ? (
          <p className="dato-suave">No hay equipos conectados sin crédito. Conectalo después: al dar de alta el teléfono por cable, elegí este crédito.</p>
        ) : (
          <>
            <p className="dato-suave">Elegí el equipo que se lleva, o dejalo sin marcar y conectalo después al darlo de alta por cable.</p>
            <CasillasDeEquipos equipos={equipos} elegidos={form.deviceIds} creditoId={null} alCambiar={(ids) => cambiar("deviceIds", ids)} />
          </>
        )}
      </section>
      {editor && (
        <section className="panel" aria-label="Crédito que ya existía">
          <h3>Crédito que ya existía</h3>
          <Casilla marcada={form.migracion} alCambiar={(v) => cambiar("migracion", v)}>
            Es una venta de antes de usar Morvasta y ya tiene pagos
          </Casilla>
          {errores.migracion && <p className="error-campo">{errores.migracion}</p>}
          {form.migracion && (
            <>
              <div className="campos-en-fila">
                <CampoFecha etiqueta="Pagos anotados hasta el" valor={form.fechaCorte} max={hoy} alCambiar={(v) => cambiar("fechaCorte", v)} error={errores.fechaCorte} />
                <CampoDinero etiqueta="Pagado hasta esa fecha" pais={clave} valor={form.pagadoAntes} alCambiar={(v) => cambiar("pagadoAntes", v)} error={errores.pagadoAntes} />
              </div>
              <p className="dato-suave">
                Lo pagado antes se aplica a las cuotas más viejas, no sale recibo ni entra en la caja, y ninguna cuota vencida hasta esa fecha lleva recargo. El crédito no se bloquea solo antes de pasado mañana.
              </p>
            </>
          )}
        </section>
      )}
      <section className="panel" aria-label="Notas">
        <h3>Notas</h3>
        <CampoTexto multilinea filas={3} etiqueta="Notas (opcional)" maximo={500} valor={form.notas} alCambiar={(v) => cambiar("notas", v)} error={errores.notas} />
      </section>
    </>
  );
}
