import { useState, type FormEvent } from "react";
import { CampoTexto } from "../kit/CampoTexto";
import { TEXTO_SIN_SERVIDOR } from "../creditos/reglas/accionesDelCredito";
import { rangoDePromesa } from "../creditos/reglas/promesa";
import { CampoDinero } from "../kit/CampoDinero";
import { CampoFecha } from "../kit/CampoFecha";
import { usarEnvio } from "../kit/usarEnvio";
import { nuevaClaveIdempotencia } from "../peticiones/creditos/idempotencia";
import { registrarGestion } from "../peticiones/creditos/llamadas";
import type { Credito } from "../peticiones/creditos/registros";
import { formatearMonto, montoParaCampo } from "../peticiones/dinero";
import { mensajeDeError } from "../peticiones/errores";
import { formatearFecha } from "../peticiones/fechas";
import type { ContextoCobrador } from "./contexto";
import { revisarGestionCobrador, type FormularioDeGestion } from "./gestion";
import { CANALES_DEL_COBRO, RESULTADOS_DEL_COBRO } from "./opciones";
import { OpcionesDelCobro } from "./OpcionesDelCobro";
import { PieDelCobro } from "./PieDelCobro";

interface Props {
  credito: Credito;
  ctx: ContextoCobrador;
  hayServidor: boolean;
  alAnotada: (aviso: string) => void;
  alCancelar: () => void;
}

// Noting what happened at a visit or a call; a promise pauses the automatic lock.
export function GestionCobrador({ credito, ctx, hayServidor, alAnotada, alCancelar }: Props) {
  const [form, setForm] = useState<FormularioDeGestion>({ tipo: "VISITA", resultado: null, fecha: ctx.hoy, monto: "", nota: "" });
  // A retry after a lost answer notes the action once.
  const [clave] = useState(nuevaClaveIdempotencia);
  const [intentado, setIntentado] = useState(false);
  const envio = usarEnvio();
  const cambiar = (cambios: Partial<FormularioDeGestion>) => setForm((f) => ({ ...f, ...cambios }));
  const revision = revisarGestionCobrador(form, { hoy: ctx.hoy, maxDiasPromesa: ctx.maxDiasPromesa, clave: ctx.clave });
  const { desde, hasta } = rangoDePromesa(ctx.hoy, ctx.maxDiasPromesa);

  const anotar = async (e: FormEvent) => {
    e.preventDefault();
    setIntentado(true);
    const cuerpo = revision.cuerpo;
    if (envio.enviando || !hayServidor || cuerpo === null) return;
    const r = await envio.correr(() => registrarGestion(credito.id, cuerpo, clave));
    if (!r.ok) return;
    const fecha = cuerpo.promesaFecha;
    alAnotada(fecha !== undefined ? `Promesa anotada para el ${formatearFecha(fecha)}.` : "Gestión anotada.");
  };

  return (
    <form className="movil-form" onSubmit={(e) => void anotar(e)} noValidate>
      <h1 className="movil-titulo">Anotar una gestión</h1>
      <p className="movil-venta">
        {credito.cliente.nombre} · {credito.codigo}
      </p>
      <OpcionesDelCobro rotulo="Cómo fue" opciones={CANALES_DEL_COBRO} valor={form.tipo} alCambiar={(tipo) => cambiar({ tipo })} />
      <OpcionesDelCobro
        rotulo="Qué pasó"
        opciones={RESULTADOS_DEL_COBRO}
        valor={form.resultado}
        alCambiar={(resultado) => cambiar({ resultado })}
      />
      {form.resultado === "PROMESA" && (
        <div className="movil-promesa">
          <CampoFecha etiqueta="¿Para qué día?" valor={form.fecha} min={desde} max={hasta} alCambiar={(fecha) => cambiar({ fecha })} />
          <CampoDinero etiqueta="¿Cuánto prometió?" pais={ctx.clave} valor={form.monto} alCambiar={(monto) => cambiar({ monto })} />
          {credito.vencido > 0 && (
            <button
              type="button"
              className="movil-sugerencia"
              onClick={() => cambiar({ monto: montoParaCampo(credito.vencido, ctx.clave) })}
            >
              Lo vencido <strong>{formatearMonto(credito.vencido, ctx.clave)}</strong>
            </button>
          )}
          <p className="movil-nota">Mientras la promesa está vigente, el equipo no se bloquea solo.</p>
        </div>
      )}
      <CampoTexto etiqueta="Nota (opcional)" valor={form.nota} alCambiar={(nota) => cambiar({ nota })} maximo={500} multilinea />
      {intentado && revision.problema !== null && (
        <p className="movil-falla" role="alert">
          {revision.problema}
        </p>
      )}
      {envio.error !== null && (
        <p className="movil-falla" role="alert">
          {mensajeDeError(envio.error, "No se pudo anotar. Revisá la señal y volvé a intentar.")}
        </p>
      )}
      {!hayServidor && (
        <p className="movil-sin-senal" role="status">
          {TEXTO_SIN_SERVIDOR}
        </p>
      )}
      <PieDelCobro texto="Anotar" enviandoTexto="Anotando…" enviando={envio.enviando} hayServidor={hayServidor} alCancelar={alCancelar} />
    </form>
  );
}
