// "Nueva venta al crédito": the client, the sale, the plan with its financing
// charge, the late-fee terms from the business's policy, the devices that go
// with it, a credit that already existed, notes, and the back end's preview.
import { useEffect, useRef, useState } from "react";
import { Boton } from "../../kit/Boton";
import { CabeceraConMigas } from "../../kit/CabeceraConMigas";
import { ListaVacia } from "../../kit/ListaVacia";
import { usarCarga } from "../../kit/usarCarga";
import { usarEnvio } from "../../kit/usarEnvio";
import { traerCliente, type Cliente } from "../../peticiones/clientes";
import { creditosParaEquipo } from "../../peticiones/creditos/equipos";
import { crearCredito } from "../../peticiones/creditos/llamadas";
import type { Credito } from "../../peticiones/creditos/registros";
import { listarEquipos } from "../../peticiones/equipos/llamadas";
import { useClaveDeEnvio } from "../dialogos/claveDeEnvio";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { BotonEnviar } from "../piezas/BotonEnviar";
import { useSimulacion } from "../plan/useSimulacion";
import { motivoDePermiso } from "../reglas/accionesDelCredito";
import { claveDe, hoyDe, puede, type SesionDeCobro } from "../sesionDeCobro";
import { useEscapeParaVolver } from "../useEscapeParaVolver";
import { SeccionCliente } from "./SeccionCliente";
import { SeccionesDeVenta } from "./SeccionesDeVenta";
import { useFocoInicial } from "./useFocoInicial";
import { useVenta } from "./useVenta";
import { revisarNuevoCredito, revisarVenta, ventaInicial } from "./venta";
import { VistaPrevia } from "./VistaPrevia";

interface Props {
  sesion: SesionDeCobro;
  clienteId?: string;
  deviceIds?: string[];
  alCreado: (credito: Credito) => void;
  alCancelar: () => void;
}

const MIGAS = ["Morvasta", "Cobros", "Nueva venta al crédito"];

export function FormularioNuevoCredito(props: Props) {
  if (!puede(props.sesion, "creditos.crear")) return <SinPermiso alCancelar={props.alCancelar} />;
  return <Formulario {...props} />;
}

function SinPermiso({ alCancelar }: Pick<Props, "alCancelar">) {
  useEscapeParaVolver(alCancelar);
  return (
    <section className="nueva-venta" aria-label="Nueva venta al crédito">
      <CabeceraConMigas migas={MIGAS} alVolver={alCancelar} textoVolver="Cancelar" />
      <ListaVacia titulo="No podés registrar ventas" acciones={<Boton onClick={alCancelar}>Volver a Cobros</Boton>}>
        <p>{motivoDePermiso("creditos.crear")}</p>
      </ListaVacia>
    </section>
  );
}

// Whether the form is still on screen: an answer that arrives after the
// clerk went elsewhere opens nothing over what they opened since.
function useEnPantalla() {
  const enPantalla = useRef(false);
  useEffect(() => {
    enPantalla.current = true;
    return () => {
      enPantalla.current = false;
    };
  }, []);
  return enPantalla;
}

function Formulario({ sesion, clienteId, deviceIds = [], alCreado, alCancelar }: Props) {
  const clave = claveDe(sesion);
  const hoy = hoyDe(sesion);
  const venta = useVenta(() => ventaInicial(hoy, clave, sesion.negocio.cobranza, clienteId ?? null, deviceIds));
  const { form, errores, cambiar } = venta;
  const [cliente, setCliente] = useState<Cliente | null>(null);
  const dado = usarCarga<Cliente | null>(
    () =>
      clienteId === undefined
        ? Promise.resolve(null)
        : traerCliente(clienteId).then(
            (f) => f.cliente,
            () => {
              cambiar("clienteId", null);
              return null;
            },
          ),
    [],
  );
  const elegido = cliente ?? (form.clienteId !== null ? dado.datos : null);
  const equipos = usarCarga(() => listarEquipos(), []);
  const ofrecidos = equipos.datos === null ? [] : [...creditosParaEquipo(equipos.datos, null), ...equipos.datos.filter((e) => form.deviceIds.includes(e.id) && !creditosParaEquipo([e], null).length)];
  const { plan } = revisarVenta(form, clave);
  const simulacion = useSimulacion(plan, form.fechaVenta);
  const envio = usarEnvio();
  const idempotencia = useClaveDeEnvio();
  const buscador = useRef<HTMLInputElement & HTMLTextAreaElement>(null);
  const cuerpo = useRef<HTMLFormElement>(null);
  const articulo = useRef<HTMLInputElement & HTMLTextAreaElement>(null);
  useFocoInicial(cuerpo);
  const enPantalla = useEnPantalla();
  // While the sale is being created the way back waits, as the footer's
  // "Cancelar" does: leaving would drop the new credit's screen.
  const salir = () => {
    if (!envio.enviando) alCancelar();
  };
  useEscapeParaVolver(salir);

  const crear = async () => {
    const r = revisarNuevoCredito(form, { clave, hoy, puedeEditarCreditos: puede(sesion, "creditos.editar") });
    venta.setErrores(r.errores);
    if (r.cuerpo === null) {
      requestAnimationFrame(() => {
        if (r.errores.clienteId !== undefined && buscador.current !== null) buscador.current.focus();
        else cuerpo.current?.querySelector<HTMLElement>("[aria-invalid=true]")?.focus();
      });
      return;
    }
    const pedido = r.cuerpo;
    const hecho = await envio.correr(() => crearCredito(pedido, idempotencia));
    if (hecho.ok && enPantalla.current) alCreado(hecho.valor);
  };

  return (
    <section className="nueva-venta" aria-label="Nueva venta al crédito">
      <CabeceraConMigas migas={MIGAS} alVolver={alCancelar} textoVolver="Cancelar" volverApagado={envio.enviando} />
      <div className="venta-columnas">
        <form
          ref={cuerpo}
          className="venta-secciones"
          noValidate
          onSubmit={(e) => {
            e.preventDefault();
            void crear();
          }}
        >
          <section className="panel" aria-label="Cliente">
            <h3>Cliente</h3>
            <SeccionCliente
              cliente={elegido}
              cargando={clienteId !== undefined && form.clienteId !== null && dado.datos === null && dado.error === null}
              puedeCrear={puede(sesion, "clientes.editar")}
              error={errores.clienteId}
              buscador={buscador}
              siguiente={articulo}
              alElegir={(c) => {
                setCliente(c);
                cambiar("clienteId", c?.id ?? null);
              }}
            />
          </section>
          <SeccionesDeVenta
            sesion={sesion}
            venta={venta}
            articulo={articulo}
            equipos={equipos.datos === null ? null : ofrecidos}
          />
          <div className="pie-formulario">
            {envio.error !== null ? (
              <AvisoDeFalla falla={envio.error} />
            ) : (
              <p className="dato-suave">Después de crearlo podés imprimir el contrato y el plan.</p>
            )}
            <Boton onClick={alCancelar} disabled={envio.enviando}>
              Cancelar
            </Boton>
            <BotonEnviar type="submit" enviando={envio.enviando} texto="Crear el crédito" enviandoTexto="Creando…" />
          </div>
        </form>
        <VistaPrevia simulacion={simulacion} frecuencia={form.frecuencia} clave={clave} />
      </div>
    </section>
  );
}
