// Settling a credit today: the back end quotes what is due (its own today,
// never a date from here) and takes exactly that amount; the unearned charge
// of instalments not yet due is forgiven by its rule, not chosen here.
import { useState } from "react";
import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import { usarCarga } from "../../kit/usarCarga";
import { usarEnvio } from "../../kit/usarEnvio";
import type { MetodoDePago } from "../../peticiones/creditos/enumeraciones";
import { liquidarCredito, traerLiquidacion, type ResultadoDeLiquidacion } from "../../peticiones/creditos/llamadas";
import type { CreditoDetalle } from "../../peticiones/creditos/registros";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";
import { siYaSeRegistro, useClaveDeEnvio } from "../dialogos/claveDeEnvio";
import { PieDeEnvio } from "../dialogos/PieDeEnvio";
import { ResultadoDePago } from "../dialogos/ResultadoDePago";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { CampoTexto } from "../../kit/CampoTexto";
import { ElegirMetodo } from "../piezas/ElegirMetodo";
import { PanelDeAcciones } from "../piezas/PanelDeAcciones";
import { modoDeLiquidacion } from "../reglas/cobro";
import { claveDe, hoyDe, type SesionDeCobro } from "../sesionDeCobro";

interface Props {
  sesion: SesionDeCobro;
  credito: CreditoDetalle;
  alCerrar: () => void;
  alLiquidado: (resultado: ResultadoDeLiquidacion) => void;
  alDesbloquear?: () => void;
  alLiberar?: () => void;
  // The key's first attempt was recorded with other data: the caller reloads the credit.
  alYaRegistrado?: () => void;
}

const SIN_COBRAR =
  "Ya pagó todo lo que se le prestó. Lo único que le queda es el cargo por financiamiento de cuotas que todavía no vencieron: al liquidar se le descuenta y el crédito queda pagado. No se cobra nada, así que no sale recibo.";
const COBRAR =
  "Paga todo hoy y se le descuenta el cargo por financiamiento de las cuotas que todavía no vencieron. Queda registrado como un pago, con su recibo, y el crédito queda pagado.";

export function DialogoLiquidacion({ sesion, credito, alCerrar, alLiquidado, alDesbloquear, alLiberar, alYaRegistrado }: Props) {
  const clave = claveDe(sesion);
  const hoy = hoyDe(sesion);
  const $ = (m: number) => formatearMonto(m, clave);
  const cotizacion = usarCarga(() => traerLiquidacion(credito.id, hoy), [credito.id, hoy]);
  const [metodo, setMetodo] = useState<MetodoDePago>("EFECTIVO");
  const [referencia, setReferencia] = useState("");
  const envio = usarEnvio();
  const idempotencia = useClaveDeEnvio();
  const [hecho, setHecho] = useState<ResultadoDeLiquidacion | null>(null);
  const subtitulo = `${credito.codigo} · ${credito.cliente.nombre}`;
  const quote = cotizacion.datos;
  const modo = modoDeLiquidacion(quote);

  if (hecho !== null && hecho.pago !== null) {
    const resultado = { ...hecho, pago: hecho.pago };
    return <ResultadoDePago sesion={sesion} resultado={resultado} titulo="Crédito liquidado" alCerrar={alCerrar} alDesbloquear={alDesbloquear} alLiberar={alLiberar} />;
  }
  if (hecho !== null) {
    return (
      <Dialogo titulo="Crédito liquidado" subtitulo={subtitulo} alCerrar={alCerrar} alAceptar={alCerrar} pie={<Boton variante="primario" onClick={alCerrar}>Listo</Boton>}>
        <div className="credito-dialogo">
          <p className="marca-bien">
            <span className="punto-bien" aria-hidden="true" />
            Crédito liquidado
          </p>
          <dl className="resumen-movimiento">
            {quote !== null && quote.cargoNoDevengado > 0 && (
              <div>
                <dt>Se le descontó</dt>
                <dd>{$(quote.cargoNoDevengado)}</dd>
              </div>
            )}
            <div>
              <dt>Cobrado ahora</dt>
              <dd>{$(0)}</dd>
            </div>
            <div>
              <dt>Saldo pendiente</dt>
              <dd>{hecho.credito.saldo > 0 ? $(hecho.credito.saldo) : <strong>Terminó de pagar</strong>}</dd>
            </div>
          </dl>
          <p>No entró plata, así que no se emitió recibo. El descuento queda anotado en el detalle del crédito.</p>
          <PanelDeAcciones acciones={hecho.acciones} alDesbloquear={alDesbloquear} alLiberar={alLiberar} />
        </div>
      </Dialogo>
    );
  }

  const liquidar = async () => {
    if (quote === null || modo === "nada") return;
    const ref = referencia.trim();
    const cuerpo = { monto: quote.montoParaLiquidar, metodo, ...(modo !== "sin-cobrar" && ref !== "" ? { referencia: ref } : {}) };
    const r = await envio.correr(() => liquidarCredito(credito.id, cuerpo, idempotencia).catch(siYaSeRegistro(alYaRegistrado)));
    if (!r.ok) return;
    setHecho(r.valor);
    alLiquidado(r.valor);
  };
  const texto = modo === "cobrar" && quote !== null ? `Cobrar ${$(quote.montoParaLiquidar)} y liquidar` : modo === "sin-cobrar" ? "Liquidar sin cobrar" : "Liquidar";
  return (
    <Dialogo
      titulo="Liquidar el crédito"
      subtitulo={subtitulo}
      ancho="ancho"
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={() => void liquidar()}
      pie={
        <PieDeEnvio
          enviando={envio.enviando}
          texto={texto}
          enviandoTexto="Registrando…"
          deshabilitado={modo === "nada"}
          alCancelar={alCerrar}
          alEnviar={() => void liquidar()}
        />
      }
    >
      <div className="credito-dialogo">
        <p>{modo === "sin-cobrar" ? SIN_COBRAR : COBRAR}</p>
        {quote === null ? (
          cotizacion.error !== null ? (
            <AvisoDeFalla falla={cotizacion.error}>
              <Boton onClick={cotizacion.recargar}>Volver a calcular</Boton>
            </AvisoDeFalla>
          ) : (
            <p className="dato-suave">{`Calculando cuánto le falta al ${formatearFecha(hoy)}…`}</p>
          )
        ) : (
          <dl className="resumen-movimiento">
            <div>
              <dt>Saldo hoy</dt>
              <dd>{$(quote.saldo)}</dd>
            </div>
            <div>
              <dt>Descuento del cargo no vencido</dt>
              <dd>{quote.cargoNoDevengado > 0 ? `- ${$(quote.cargoNoDevengado)}` : $(0)}</dd>
            </div>
            <div>
              <dt>Para liquidar hoy</dt>
              <dd>
                <strong>{$(quote.montoParaLiquidar)}</strong>
              </dd>
            </div>
          </dl>
        )}
        {modo !== "sin-cobrar" && (
          <>
            <ElegirMetodo valor={metodo} alCambiar={setMetodo} deshabilitado={quote === null || envio.enviando} />
            {metodo !== "EFECTIVO" && (
              <CampoTexto etiqueta="Referencia (opcional)" placeholder="Número de transferencia o del comprobante" maximo={80} valor={referencia} alCambiar={setReferencia} />
            )}
          </>
        )}
        <AvisoDeFalla falla={envio.error} />
      </div>
    </Dialogo>
  );
}
