// One credit in full, and every action on it: the shared payment, collection,
// lock, unlock and annulment dialogs, the screen's own adjustment, settlement,
// edit, restructure and payment annulment, printing and chat messages.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { Boton } from "../../kit/Boton";
import { CabeceraConMigas } from "../../kit/CabeceraConMigas";
import { ListaVacia } from "../../kit/ListaVacia";
import type { CreditoDetalle, EquipoDelCredito, Pago } from "../../peticiones/creditos/registros";
import { traerRecibo } from "../../peticiones/creditos/llamadas";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { mensajeDeError } from "../../peticiones/errores";
import { abrirEnlace } from "../../peticiones/programa";
import { imprimirContrato, imprimirRecibo } from "../impresion/imprimir";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { accionesDelCredito } from "../reglas/accionesDelCredito";
import { enlaceDeChat } from "../reglas/chat";
import { mensajeDeRecibo, mensajeRecordatorio } from "../reglas/mensajes";
import { claveDe, hoyDe, puede, type SesionDeCobro } from "../sesionDeCobro";
import { useEscapeParaVolver } from "../useEscapeParaVolver";
import { useNota } from "../cobros/useNota";
import { BandaDelCredito } from "./BandaDelCredito";
import { CabeceraDelCredito } from "./CabeceraDelCredito";
import { notaDeBloqueo } from "./detalle";
import { DialogosDelCredito, type DialogoAbierto } from "./DialogosDelCredito";
import { conBloqueosDeLaLista, conLiberacionesDeLaLista, equipoParaDialogo, liberacionesEnCamino, ordenEnCamino } from "./equipos";
import { Historial } from "./Historial";
import { TarjetaCliente } from "./TarjetaCliente";
import { TarjetaEquipos } from "./TarjetaEquipos";
import { TarjetaPagos } from "./TarjetaPagos";
import { TarjetaPlan } from "./TarjetaPlan";
import { TarjetasDeResumen } from "./TarjetasDeResumen";
import { useCredito } from "./useCredito";
import { useSegundaVuelta } from "./useSegundaVuelta";
import { useSeguimientoDeOrdenes } from "./useSeguimientoDeOrdenes";

const NOTA_DEL_CREDITO_MS = 7000;
const LIBERACION_EN_CAMINO = "La liberación ya va en camino: el equipo queda libre en cuanto el teléfono la confirme.";

// The device dialogs (offline code, release) belong to the device side; the
// window gives them. The release carries its reason. `alOrden` is for an
// order the dialog sent to the phone (the offline code's unlock, the
// release): the screen asks again when the phone has had time to apply it.
// `bloqueoAutomatico`: the business's automatic-locking switch;
// `bloqueoDelCredito`: the credit's own.
export type PedidoDeEquipo = {
  tipo: "codigo" | "liberar";
  equipo: Equipo;
  motivo: string;
  bloqueoAutomatico: boolean;
  bloqueoDelCredito: boolean;
};

interface Props {
  sesion: SesionDeCobro;
  creditoId: string;
  hayServidor: boolean;
  alVolver: () => void;
  alAbrirCliente: (clienteId: string) => void;
  alAbrirCredito: (creditoId: string) => void;
  alVerEquipos: () => void;
  dialogoDeEquipo?: (pedido: PedidoDeEquipo, alCerrar: () => void, alOrden: () => void) => ReactNode;
}

export function PantallaCredito(props: Props) {
  const { creditoId, alVolver } = props;
  const datos = useCredito(creditoId);
  const [abierto, setAbierto] = useState<DialogoAbierto | null>(null);
  const [equipo, setEquipo] = useState<PedidoDeEquipo | null>(null);
  const [imprimiendo, setImprimiendo] = useState(false);
  const [falla, setFalla] = useState<unknown>(null);
  const { nota, avisar } = useNota(NOTA_DEL_CREDITO_MS);
  const ordenAlEquipo = useSegundaVuelta(datos.refrescar);
  useEscapeParaVolver(alVolver);
  const credito = datos.credito;
  useSeguimientoDeOrdenes(credito !== null && ordenEnCamino(credito, datos.equipos), datos.recargarEquipos, datos.refrescar);
  const migas = ["Morvasta", "Cobros", credito?.codigo ?? "Crédito"];

  if (credito === null) {
    return (
      <section className="pantalla-credito" aria-label="Crédito">
        <CabeceraConMigas migas={migas} alVolver={alVolver} />
        {datos.carga.error === null ? (
          <p className="cargando-credito" aria-busy="true">
            Abriendo el crédito…
          </p>
        ) : (
          <ListaVacia
            titulo="No se pudo abrir el crédito"
            acciones={
              <>
                <Boton onClick={datos.refrescar}>Reintentar</Boton>
                <Boton variante="plano" onClick={alVolver}>
                  Volver a Cobros
                </Boton>
              </>
            }
          >
            <p>{mensajeDeError(datos.carga.error, "No se pudo abrir el crédito.")}</p>
          </ListaVacia>
        )}
      </section>
    );
  }
  return (
    <ConCredito {...props} credito={credito} datos={datos} estado={{ abierto, setAbierto, equipo, setEquipo, imprimiendo, setImprimiendo, falla, setFalla, nota, avisar, ordenAlEquipo }} />
  );
}

interface Estado {
  abierto: DialogoAbierto | null;
  setAbierto: (d: DialogoAbierto | null) => void;
  equipo: PedidoDeEquipo | null;
  setEquipo: (p: PedidoDeEquipo | null) => void;
  imprimiendo: boolean;
  setImprimiendo: (b: boolean) => void;
  falla: unknown;
  setFalla: (f: unknown) => void;
  nota: string | null;
  avisar: (texto: string) => void;
  ordenAlEquipo: () => void;
}

function ConCredito(props: Props & { credito: CreditoDetalle; datos: ReturnType<typeof useCredito>; estado: Estado }) {
  const { sesion, hayServidor, alVolver, datos, estado } = props;
  // The band, the device card and the actions follow the phone: a release it
  // applied shows before the credit's own record of it comes back.
  const credito = conLiberacionesDeLaLista(props.credito, datos.equipos);
  const seccion = useRef<HTMLElement>(null);
  // A screen that came in place of the one that had the focus (a sale just
  // created, a row just opened) takes the keyboard at its title.
  useEffect(() => {
    const activo = document.activeElement;
    if (activo === null || activo === document.body) seccion.current?.querySelector<HTMLElement>("h1")?.focus();
  }, []);
  const clave = claveDe(sesion);
  const hoy = hoyDe(sesion);
  const zona = sesion.negocio.zonaHoraria;
  const acciones = accionesDelCredito(conBloqueosDeLaLista(credito, datos.equipos), { permisos: sesion.permisos, hayServidor });
  const pendientes = liberacionesEnCamino(datos.equipos);
  const vivos = credito.equipos.filter((e) => !e.liberado);
  const sinPendiente = vivos.find((e) => !pendientes.has(e.id));
  const liberar =
    acciones.liberar !== null && acciones.liberar.permitida && sinPendiente === undefined
      ? { permitida: false, motivo: LIBERACION_EN_CAMINO }
      : acciones.liberar;
  const negocio = { nombre: sesion.negocio.nombre, clave, mensajePago: sesion.negocio.marca.mensajePago };
  const editable = credito.estado === "ACTIVO" && acciones.editar !== null;
  const pedirEquipo = (tipo: "codigo" | "liberar", e: EquipoDelCredito) =>
    estado.setEquipo({
      tipo,
      equipo: equipoParaDialogo(e, credito, datos.equipos),
      motivo: `liberación al terminar de pagar (${credito.codigo})`,
      bloqueoAutomatico: sesion.negocio.cobranza.bloqueoAutomatico?.activo ?? false,
      bloqueoDelCredito: credito.bloqueoAutomatico,
    });
  const liberarPrimero = () => sinPendiente !== undefined && pedirEquipo("liberar", sinPendiente);
  const abrirChat = (mensaje: string) => {
    estado.setFalla(null);
    abrirEnlace(enlaceDeChat(credito.cliente.telefono, mensaje, clave)).catch((f: unknown) => estado.setFalla(f ?? new Error("sin motivo")));
  };
  const recordar = () => abrirChat(acciones.whatsapp !== null ? mensajeRecordatorio(credito, negocio, hoy) : "");
  const imprimir = async () => {
    estado.setFalla(null);
    estado.setImprimiendo(true);
    try {
      await imprimirContrato(credito.id, sesion.negocio.tieneLogo);
    } catch (f) {
      estado.setFalla(f ?? new Error("sin motivo"));
    } finally {
      estado.setImprimiendo(false);
    }
  };
  const imprimirPago = async (pago: Pago) => {
    estado.setFalla(null);
    await imprimirRecibo(pago.id, sesion.negocio.tieneLogo).then(
      () => {},
      (f: unknown) => estado.setFalla(f ?? new Error("sin motivo")),
    );
  };
  const enviarPago = async (pago: Pago) => {
    estado.setFalla(null);
    try {
      abrirChat(mensajeDeRecibo({ recibo: await traerRecibo(pago.id) }, negocio));
    } catch (f) {
      estado.setFalla(f ?? new Error("sin motivo"));
    }
  };

  return (
    <section ref={seccion} className="pantalla-credito" aria-label={`Crédito ${credito.codigo}`}>
      <CabeceraConMigas migas={["Morvasta", "Cobros", credito.codigo]} alVolver={alVolver} />
      <div className="credito-cuerpo">
        <CabeceraDelCredito
          credito={credito}
          clave={clave}
          acciones={{ ...acciones, liberar }}
          hayServidor={hayServidor}
          imprimiendo={estado.imprimiendo}
          alPago={() => estado.setAbierto({ tipo: "pago" })}
          alGestion={() => estado.setAbierto({ tipo: "gestion" })}
          alImprimir={() => void imprimir()}
          alMenu={{
            condonar: () => estado.setAbierto({ tipo: "ajuste", clase: "CONDONACION" }),
            descontar: () => estado.setAbierto({ tipo: "ajuste", clase: "DESCUENTO" }),
            liquidar: () => estado.setAbierto({ tipo: "liquidar" }),
            reestructurar: () => estado.setAbierto({ tipo: "reestructurar" }),
            whatsapp: recordar,
            liberar: liberarPrimero,
            editar: () => estado.setAbierto({ tipo: "edicion", equipos: false }),
            anular: () => estado.setAbierto({ tipo: "anular" }),
          }}
        />
        <BandaDelCredito
          credito={credito}
          zona={zona}
          pendientes={pendientes}
          liberar={liberar}
          alLiberar={liberarPrimero}
          alAbrirCredito={props.alAbrirCredito}
        />
        <p className="nota-lista" role="status">
          {estado.nota ?? ""}
        </p>
        <AvisoDeFalla falla={estado.falla} />
        <div className="credito-columnas">
          <div className="credito-columna">
            <TarjetaCliente
              credito={credito}
              cliente={datos.cliente}
              alAbrirCliente={() => props.alAbrirCliente(credito.cliente.id)}
              alWhatsApp={recordar}
            />
            <TarjetaEquipos
              credito={credito}
              lista={datos.equipos}
              pendientes={pendientes}
              acciones={{ bloquear: acciones.bloquear, desbloquear: acciones.desbloquear, liberar }}
              cambiar={editable ? acciones.editar : null}
              motivoSinCodigo={
                !puede(sesion, "equipos.ordenes")
                  ? "Pedir el código lo hace un administrador."
                  : hayServidor
                    ? null
                    : "Sin conexión con el servidor. Se puede apenas vuelva internet."
              }
              nota={notaDeBloqueo(credito, datos.equipos, credito.estadoCobro, sesion.negocio.cobranza.desbloquearAlPagar)}
              alCambiarEquipos={() => estado.setAbierto({ tipo: "edicion", equipos: true })}
              alIrAEquipos={props.alVerEquipos}
              alCodigo={(e) => pedirEquipo("codigo", e)}
              alLiberar={(e) => pedirEquipo("liberar", e)}
              alBloquear={() => estado.setAbierto({ tipo: "bloquear" })}
              alDesbloquear={() => estado.setAbierto({ tipo: "desbloquear" })}
            />
            <TarjetasDeResumen
              credito={credito}
              hoy={hoy}
              clave={clave}
              bloqueoDelNegocio={sesion.negocio.cobranza.bloqueoAutomatico?.activo ?? false}
              alAbrirOrigen={props.alAbrirCredito}
            />
          </div>
          <div className="credito-columna ancha">
            <TarjetaPlan cuotas={credito.cuotas} clave={clave} />
            <TarjetaPagos
              credito={credito}
              clave={clave}
              zona={zona}
              hayServidor={hayServidor}
              puedeAnular={puede(sesion, "pagos.anular")}
              alImprimir={imprimirPago}
              alEnviar={enviarPago}
              alAnular={(pago) => estado.setAbierto({ tipo: "anular-pago", pago })}
            />
            <Historial credito={credito} clave={clave} zona={zona} gestion={acciones.gestion} alGestion={() => estado.setAbierto({ tipo: "gestion" })} />
          </div>
        </div>
      </div>
      {estado.abierto !== null && (
        <DialogosDelCredito
          abierto={estado.abierto}
          sesion={sesion}
          credito={credito}
          alCerrar={() => estado.setAbierto(null)}
          alAbrir={estado.setAbierto}
          alTomar={datos.tomar}
          alRefrescar={datos.refrescar}
          alAvisar={estado.avisar}
          alAbrirCredito={props.alAbrirCredito}
          alLiberar={puede(sesion, "equipos.liberar") ? liberarPrimero : undefined}
        />
      )}
      {estado.equipo !== null &&
        props.dialogoDeEquipo?.(
          estado.equipo,
          () => {
            estado.setEquipo(null);
            datos.refrescar();
          },
          estado.ordenAlEquipo,
        )}
    </section>
  );
}
