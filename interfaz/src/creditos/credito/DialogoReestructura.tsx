// Moving today's balance to a new credit with a new plan. When a payment moved
// the balance meanwhile, the back end refuses with the balance as it is; the
// dialog takes it, recomputes the plan and waits for a new look.
import { useState } from "react";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import { textoCuotas } from "../../peticiones/creditos/textos";
import { siguienteVencimiento } from "../../peticiones/creditos/textos";
import { reestructurarCredito } from "../../peticiones/creditos/llamadas";
import type { Credito, CreditoDetalle } from "../../peticiones/creditos/registros";
import { formatearMonto } from "../../peticiones/dinero";
import { ErrorApi, esObjeto } from "../../peticiones/errores";
import { sumarDias } from "../../peticiones/fechas";
import { siYaSeRegistro, useClaveDeEnvio } from "../dialogos/claveDeEnvio";
import { CampoMotivo, useMotivo } from "../dialogos/CampoMotivo";
import { PieDeEnvio } from "../dialogos/PieDeEnvio";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { TablaDePlan } from "../piezas/TablaDePlan";
import { CamposDePlan } from "../plan/CamposDePlan";
import { useSimulacion } from "../plan/useSimulacion";
import { revisarPlan, type ErroresDePlan, type FormularioDePlan } from "../reglas/plan";
import { claveDe, hoyDe, type SesionDeCobro } from "../sesionDeCobro";

interface Props {
  sesion: SesionDeCobro;
  credito: CreditoDetalle;
  alCerrar: () => void;
  alReestructurado: (nuevo: Credito) => void;
  // The key's first attempt was recorded with other data: the caller reloads the credit.
  alYaRegistrado?: () => void;
}

// The balance the back end says the credit has now, when it refused for that.
function saldoDistinto(falla: unknown): number | null {
  if (!(falla instanceof ErrorApi) || falla.codigo !== "saldo_distinto") return null;
  const saldo = esObjeto(falla.detalle) ? falla.detalle.saldo : undefined;
  return typeof saldo === "number" && Number.isFinite(saldo) && saldo > 0 ? saldo : null;
}

export function DialogoReestructura({ sesion, credito, alCerrar, alReestructurado, alYaRegistrado }: Props) {
  const clave = claveDe(sesion);
  const hoy = hoyDe(sesion);
  const $ = (m: number) => formatearMonto(m, clave);
  const [saldo, setSaldo] = useState(credito.saldo);
  const [form, setForm] = useState<FormularioDePlan>({
    numeroCuotas: "",
    frecuencia: "SEMANAL",
    primerVencimiento: siguienteVencimiento(hoy, "SEMANAL"),
    formaCargo: "ninguno",
    cargo: "",
  });
  const [fechaElegida, setFechaElegida] = useState(false);
  const [errores, setErrores] = useState<ErroresDePlan>({});
  const motivo = useMotivo();
  const envio = usarEnvio();
  const idempotencia = useClaveDeEnvio();
  const { plan } = revisarPlan(saldo, 0, form, { clave, fechaVenta: hoy });
  const simulacion = useSimulacion(plan);

  const cambiar = <K extends keyof FormularioDePlan>(campo: K, valor: FormularioDePlan[K]) => {
    setErrores((e) => ({ ...e, [campo]: undefined }));
    if (campo === "primerVencimiento") setFechaElegida(true);
    setForm((f) => {
      const nuevo = { ...f, [campo]: valor };
      if (campo === "formaCargo") nuevo.cargo = "";
      if (campo === "frecuencia" && !fechaElegida) nuevo.primerVencimiento = siguienteVencimiento(hoy, valor as string);
      return nuevo;
    });
  };

  const reestructurar = async () => {
    const revisado = revisarPlan(saldo, 0, form, { clave, fechaVenta: hoy });
    setErrores(revisado.errores);
    const limpio = motivo.revisar();
    if (revisado.plan === null || limpio === null) return;
    const planFinal = revisado.plan;
    const r = await envio.correr(() =>
      reestructurarCredito(credito.id, planFinal, limpio, idempotencia).catch(siYaSeRegistro(alYaRegistrado)),
    );
    if (r.ok) return alReestructurado(r.valor);
  };
  // A refusal for a moved balance: the new balance is the plan's from now on.
  const nuevoSaldo = saldoDistinto(envio.error);
  if (nuevoSaldo !== null && nuevoSaldo !== saldo) setSaldo(nuevoSaldo);

  const simulado = simulacion.plan;
  return (
    <Dialogo
      titulo="Reestructurar el crédito"
      subtitulo={`${credito.codigo} · ${credito.cliente.nombre} · Saldo ${$(saldo)}`}
      ancho="ancho"
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={() => void reestructurar()}
      pie={<PieDeEnvio enviando={envio.enviando} texto="Reestructurar" enviandoTexto="Reestructurando…" alCancelar={alCerrar} alEnviar={() => void reestructurar()} />}
    >
      <div className="credito-dialogo">
        <p>{`El saldo de hoy, ${$(saldo)}, pasa a un crédito nuevo con este plan. El crédito ${credito.codigo} queda cerrado como reestructurado, con sus pagos, y los equipos pasan al nuevo.`}</p>
        <CamposDePlan
          form={form}
          errores={errores}
          clave={clave}
          primeraMinima={sumarDias(hoy, 1)}
          cuotasPlaceholder="Ej. 12"
          cargoEtiqueta="Cargo por financiar el saldo"
          tasaEtiqueta="Tasa sobre el saldo (%)"
          tasaPlaceholder="Ej. 5"
          alCambiar={cambiar}
        />
        <CampoMotivo etiqueta="Motivo" placeholder="Ej. perdió el trabajo y acordamos cuotas más chicas" estado={motivo} />
        <section className="vista-previa" aria-label="Vista previa del plan">
          <h3>Vista previa del plan</h3>
          {simulado !== null ? (
            <>
              <p>{`${textoCuotas(simulado.cuotas.length, form.frecuencia)} de ${$(simulado.montoCuota)}`}</p>
              <dl className="resumen-movimiento">
                <div>
                  <dt>Cargo</dt>
                  <dd>{$(simulado.cargoFinanciamiento)}</dd>
                </div>
                <div>
                  <dt>Total nuevo</dt>
                  <dd>
                    <strong>{$(simulado.total)}</strong>
                  </dd>
                </div>
              </dl>
              <TablaDePlan cuotas={simulado.cuotas} clave={clave} alto="bajo" />
            </>
          ) : simulacion.falla !== null ? (
            <AvisoDeFalla falla={simulacion.falla} />
          ) : (
            <p className="dato-suave">{simulacion.cargando ? "Calculando el plan…" : "Escribí la cantidad de cuotas para ver el plan."}</p>
          )}
        </section>
        <AvisoDeFalla falla={envio.error} />
      </div>
    </Dialogo>
  );
}
