import { useEffect, useRef, useState, type FormEvent } from "react";
import { siYaSeRegistro } from "../creditos/dialogos/claveDeEnvio";
import { CampoTexto } from "../kit/CampoTexto";
import { maximoPermitido, montosRapidos } from "../creditos/reglas/montos";
import { CampoDinero } from "../kit/CampoDinero";
import { usarEnvio } from "../kit/usarEnvio";
import { registrarPago, traerCredito, type CuerpoPago, type ResultadoDePago } from "../peticiones/creditos/llamadas";
import { formatearMonto, montoParaCampo } from "../peticiones/dinero";
import { mensajeDeError } from "../peticiones/errores";
import type { ContextoCobrador } from "./contexto";
import { revisarMontoCobrado } from "./montoCobrado";
import type { BorradorDePago, PasoCobrador } from "./pasos";
import { METODOS_DEL_COBRO } from "./opciones";
import { OpcionesDelCobro } from "./OpcionesDelCobro";
import { PieDelCobro } from "./PieDelCobro";

type PasoPagar = Extract<PasoCobrador, { en: "pagar" }>;

interface Props {
  paso: PasoPagar;
  ctx: ContextoCobrador;
  hayServidor: boolean;
  alCambiar: (paso: PasoPagar) => void;
  alPagado: (resultado: ResultadoDePago) => void;
  alCancelar: () => void;
}

const VACIO: BorradorDePago = { texto: "", metodo: "EFECTIVO", referencia: "" };

function textoDelFallo(falla: unknown, clave: string): string {
  const maximo = maximoPermitido(falla);
  if (maximo !== null) return `Es más de lo que debe. Lo máximo que se puede cobrar es ${formatearMonto(maximo, clave)}.`;
  return mensajeDeError(falla, "No se pudo registrar el pago. Revisá la señal y volvé a intentar: no se cobra dos veces.");
}

// The payment form. Every change goes into the step, and so into the tab's
// storage, with the key made when the form opened: a reload or a retry after
// a lost answer sends the same key, whatever the amount, and the back end
// records one payment. When it refuses the key (the first attempt was
// recorded with another amount), the form says so and shows the credit's
// balance as it is now.
export function PagoCobrador({ paso, ctx, hayServidor, alCambiar, alPagado, alCancelar }: Props) {
  const { credito, idempotencia } = paso;
  const borrador = paso.borrador ?? VACIO;
  const [intentado, setIntentado] = useState(false);
  const envio = usarEnvio();
  const campo = useRef<HTMLInputElement>(null);
  useEffect(() => campo.current?.focus(), []);

  const cambiar = (cambios: Partial<BorradorDePago>) => alCambiar({ ...paso, borrador: { ...borrador, ...cambios } });
  const revision = revisarMontoCobrado(borrador.texto, credito.saldo, ctx.clave);
  const problema = intentado || revision.alEscribir ? revision.problema : null;
  const rapidos = montosRapidos(credito, ctx.hoy);
  const listo = revision.problema === null && revision.monto !== null;

  const cobrar = async (e: FormEvent) => {
    e.preventDefault();
    setIntentado(true);
    if (envio.enviando || !hayServidor || !listo || revision.monto === null) return;
    const cuerpo: CuerpoPago = { monto: revision.monto, metodo: borrador.metodo };
    const referencia = borrador.referencia.trim();
    if (borrador.metodo !== "EFECTIVO" && referencia !== "") cuerpo.referencia = referencia;
    const alYaRegistrado = () =>
      void traerCredito(credito.id).then(
        (ahora) => alCambiar({ ...paso, credito: ahora }),
        () => {},
      );
    const r = await envio.correr(() => registrarPago(credito.id, cuerpo, idempotencia).catch(siYaSeRegistro(alYaRegistrado)));
    if (r.ok) alPagado(r.valor);
  };

  return (
    <form className="movil-form" onSubmit={(e) => void cobrar(e)} noValidate>
      <h1 className="movil-titulo">Registrar pago</h1>
      <p className="movil-venta">
        {credito.cliente.nombre} · {credito.codigo} · debe {formatearMonto(credito.saldo, ctx.clave)}
      </p>
      <CampoDinero
        ref={campo}
        etiqueta="¿Cuánto te pagó?"
        pais={ctx.clave}
        valor={borrador.texto}
        alCambiar={(texto) => cambiar({ texto })}
        error={problema}
      />
      {rapidos.length > 0 && (
        <div className="movil-sugerencias" role="group" aria-label="Montos sugeridos">
          {rapidos.map((m) => (
            <button
              key={m.etiqueta}
              type="button"
              className={revision.monto === m.monto ? "movil-sugerencia elegida" : "movil-sugerencia"}
              onClick={() => cambiar({ texto: montoParaCampo(m.monto, ctx.clave) })}
            >
              {m.etiqueta} <strong>{formatearMonto(m.monto, ctx.clave)}</strong>
            </button>
          ))}
        </div>
      )}
      <OpcionesDelCobro
        rotulo="Forma de pago"
        opciones={METODOS_DEL_COBRO}
        valor={borrador.metodo}
        alCambiar={(metodo) => cambiar({ metodo })}
      />
      {borrador.metodo !== "EFECTIVO" && (
        <CampoTexto
          etiqueta="Número de referencia (opcional)"
          valor={borrador.referencia}
          alCambiar={(referencia) => cambiar({ referencia })}
          maximo={80}
        />
      )}
      {envio.error !== null && (
        <p className="movil-falla" role="alert">
          {textoDelFallo(envio.error, ctx.clave)}
        </p>
      )}
      {!hayServidor && (
        <p className="movil-sin-senal" role="status">
          Sin conexión. Para registrar el pago hace falta señal: esperá un momento y volvé a intentar.
        </p>
      )}
      <PieDelCobro
        texto={listo && revision.monto !== null ? `Cobrar ${formatearMonto(revision.monto, ctx.clave)}` : "Cobrar"}
        enviandoTexto="Registrando…"
        enviando={envio.enviando}
        hayServidor={hayServidor}
        alCancelar={alCancelar}
      />
    </form>
  );
}
