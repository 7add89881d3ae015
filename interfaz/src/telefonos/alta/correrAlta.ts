// One enrolment run, from the ticket request to the closing screen: the
// ticket from the back end, the host's procedure, the wait for the phone to
// register and its rescue accounts. Nothing that fails before the host runs
// touches the phone; nothing that fails after the lock is on fails the run.
import { crearAlta, esperarRegistro, leerAlta, type DatosDeAlta, type ResultadoDelServidor } from "../../peticiones/altas";
import { ErrorApi } from "../../peticiones/errores";
import {
  TEXTO_AHORRO_DE_ENERGIA,
  consultarAlta,
  darDeAlta,
  reintentarExencion,
  type EtapaDeAlta,
  type ProgresoAlta,
  type ResultadoAlta,
  type Telefono,
} from "../../peticiones/telefonos";
import type { CuentaRescate } from "./CierreListo";
import type { AltaEnCamino } from "./registros";
import { RC, equipoConSerial, equipoDelNegocio, esMarcaMi, explicarFallo, quedoComoEstaba, type EquipoDeAlta } from "./reglas";
import type { DestinoDeAlta } from "./vistas";

// The device calls the run makes, given by the window that owns the list.
export interface ServiciosDeEquipos<E extends EquipoDeAlta> {
  listarEquipos: () => Promise<E[]>;
  renombrarEquipo: (id: string, etiqueta: string) => Promise<unknown>;
  leerAjustesDeRescate: () => Promise<{ cuentasRescate: readonly { numero: string }[] }>;
  ponerMuro: (id: string, numeros: string[]) => Promise<unknown>;
}

export interface ContextoDeCorrida<E extends EquipoDeAlta> {
  servicios: ServiciosDeEquipos<E>;
  equipos: () => readonly E[];
  puedeLiberar: boolean;
  demostracion: boolean;
  irA: (vista: DestinoDeAlta) => void;
  alProgreso: (progreso: ProgresoAlta | null) => void;
  // The run reached the phone: it is no longer a phone waiting to be enrolled.
  alEnrolado: (serial: string) => void;
  guardarEnCamino: (registro: AltaEnCamino) => void;
  olvidarPendiente: () => void;
  alEquipos: (lista: E[]) => void;
  refrescarEquipos: () => void;
}

export const AVISO_VENCIDO =
  "El candado quedó puesto, pero el permiso para registrarse venció antes de que el teléfono lo usara. Volvé a conectarlo por cable: el programa lo reconoce y retoma el alta.";
export const AVISO_SIN_ENTREGA =
  "El candado quedó puesto, pero no se le pudo entregar al teléfono el permiso para registrarse, así que todavía no va a aparecer en tu lista. Volvé a conectarlo por cable: el programa lo reconoce y retoma el alta.";
export const AVISO_SIN_AJUSTES =
  "No se pudo preguntar al servidor cuáles son tus cuentas de rescate, así que el equipo salió SIN esa protección. Cuando vuelva el internet, buscalo en la lista y usá «Poner la cuenta de rescate»: no hace falta el teléfono, se le manda solo.";
export const AVISO_MURO_FALLO =
  "No se pudo poner la cuenta de rescate. Buscalo en la lista y usá «Reintentar la cuenta de rescate» cuando el teléfono tenga internet: no hace falta traerlo de vuelta.";
export const AVISO_SIN_EQUIPO =
  "Hasta que el teléfono aparezca en la lista no se le puede mandar la cuenta de rescate: en cuanto aparezca, usá «Poner la cuenta de rescate» desde su fila.";
export const AVISO_YA_EN_TU_LISTA =
  "El teléfono ya estaba registrado en tu negocio, así que no hizo falta instalar nada: solo se le volvió a pedir que salga del ahorro de energía.";
// The host's warning for a ticket that got no answer. The agent may have
// taken it as the cable went, and then the back end has the phone.
const AVISO_DEL_HOST_SIN_ENLAZAR =
  "El teléfono quedó administrado pero todavía no se enlazó con tu negocio. Dejá el cable puesto y volvé a darlo de alta: se retoma desde donde quedó, sin borrar nada.";
const SIN_CONEXION =
  "No hay conexión con el servidor. El permiso para que el teléfono se registre se pide antes de instalar nada, así que el teléfono no se tocó. Revisá el internet y volvé a intentar.";

interface Corrida<E extends EquipoDeAlta> {
  ctx: ContextoDeCorrida<E>;
  telefono: Telefono;
  etiqueta: string;
  alta: DatosDeAlta;
}

function fallar<E extends EquipoDeAlta>({ ctx, telefono, etiqueta, alta }: Corrida<E>, motivo: string, comoEstaba: boolean) {
  ctx.irA({ en: "alta-fallida", telefono, etiqueta, alta, motivo, quedoComoEstaba: comoEstaba });
}

// The device this phone takes the place of, if any.
function reemplazado<E extends EquipoDeAlta>({ ctx, telefono, etiqueta, alta }: Corrida<E>): { id: string; nombre: string } | null {
  const id = alta.reemplazaDeviceId;
  if (id) return ctx.equipos().find((e) => e.id === id) ?? { id, nombre: etiqueta };
  return equipoConSerial(ctx.equipos(), telefono.serial);
}

async function demostrar<E extends EquipoDeAlta>(c: Corrida<E>) {
  try {
    const r = await darDeAlta(c.telefono.serial, { boleto: "prueba", alAvanzar: c.ctx.alProgreso });
    c.ctx.irA({
      en: "alta-lista",
      telefono: c.telefono,
      etiqueta: c.etiqueta,
      avisos: r.advertencias,
      enCamino: false,
      sinEnlazar: !r.boletoEntregado,
      exentoDeAhorro: r.exentoDeAhorro,
      cuentaRescate: null,
      cuentaMi: esMarcaMi(c.telefono.fabricante),
    });
  } catch (falla) {
    fallar(c, explicarFallo(falla), true);
  }
}

// The ticket only ever travels to the host; a failure text that echoed it
// would put it on the screen.
const sinBoleto = (texto: string, boleto: string) => (boleto === "" ? texto : texto.split(boleto).join("[boleto]"));

async function instalar<E extends EquipoDeAlta>(c: Corrida<E>, permitirVarios: boolean): Promise<{ resultado: ResultadoAlta; altaId: string } | null> {
  const previo = reemplazado(c);
  if (previo !== null && !c.ctx.puedeLiberar) {
    fallar(c, `Este teléfono ya está en tu lista como «${previo.nombre}». ${RC} El teléfono no se tocó.`, true);
    return null;
  }
  const serial = c.telefono.serial;
  c.ctx.alProgreso({ serial, etapa: "permiso", texto: "Pidiendo el permiso para registrar el teléfono.", intento: 1 });
  let creada;
  try {
    creada = await crearAlta({
      etiqueta: c.etiqueta,
      serial,
      consentimiento: c.alta.consentimiento,
      creditoId: c.alta.creditoId,
      reemplazaDeviceId: previo?.id,
    });
  } catch (falla) {
    fallar(c, falla instanceof ErrorApi && falla.tipo === "sin-conexion" ? SIN_CONEXION : explicarFallo(falla), true);
    return null;
  }
  const etapas = new Set<EtapaDeAlta>();
  const alAvanzar = (p: ProgresoAlta) => {
    etapas.add(p.etapa);
    c.ctx.alProgreso(p);
  };
  try {
    const resultado = await darDeAlta(serial, { boleto: creada.boleto, alAvanzar, permitirVarios });
    return { resultado, altaId: creada.id };
  } catch (falla) {
    const motivo = sinBoleto(explicarFallo(falla), creada.boleto);
    fallar(c, motivo, quedoComoEstaba(motivo, etapas, c.telefono.yaConfigurado));
    return null;
  }
}

async function cuentasDeRescate<E extends EquipoDeAlta>(ctx: ContextoDeCorrida<E>, equipo: E | undefined, avisos: string[]): Promise<CuentaRescate> {
  const ajustes = await ctx.servicios.leerAjustesDeRescate().catch(() => null);
  if (ajustes === null) {
    avisos.push(AVISO_SIN_AJUSTES);
    return null;
  }
  if (ajustes.cuentasRescate.length === 0) return "sin-cuentas";
  if (equipo === undefined) {
    avisos.push(AVISO_SIN_EQUIPO);
    return null;
  }
  try {
    await ctx.servicios.ponerMuro(equipo.id, ajustes.cuentasRescate.map((c) => c.numero));
    return "enviada";
  } catch {
    avisos.push(AVISO_MURO_FALLO);
    return null;
  }
}

async function equipoNuevo<E extends EquipoDeAlta>(c: Corrida<E>, deviceId: string | null): Promise<E | undefined> {
  const lista = await c.ctx.servicios.listarEquipos().catch((): E[] => []);
  if (lista.length > 0) c.ctx.alEquipos(lista);
  const equipo = lista.find((e) => deviceId !== null && e.id === deviceId) ?? equipoConSerial(lista, c.telefono.serial) ?? undefined;
  if (equipo !== undefined && c.etiqueta !== "" && !equipo.nombrePropio) {
    await c.ctx.servicios.renombrarEquipo(equipo.id, c.etiqueta).catch(() => {});
  }
  return equipo;
}

// One of this business's devices: nothing to install or register, only
// the battery exemption to ask for again.
async function completar<E extends EquipoDeAlta>(c: Corrida<E>, equipo: E): Promise<void> {
  const serial = c.telefono.serial;
  c.ctx.alProgreso({ serial, etapa: "ahorro-energia", texto: TEXTO_AHORRO_DE_ENERGIA, intento: 1 });
  const exentoDeAhorro = await reintentarExencion(serial).catch(() => false);
  c.ctx.alEnrolado(serial);
  c.ctx.olvidarPendiente();
  c.ctx.irA({
    en: "alta-lista",
    telefono: c.telefono,
    etiqueta: c.etiqueta,
    avisos: [AVISO_YA_EN_TU_LISTA],
    equipo,
    enCamino: false,
    sinEnlazar: false,
    exentoDeAhorro,
    cuentaRescate: null,
    cuentaMi: esMarcaMi(c.telefono.fabricante),
  });
  c.ctx.refrescarEquipos();
}

// What the back end says of the ticket. Delivered, it is waited for. With
// no answer from the agent, it is asked once: the agent may have taken the
// ticket as the cable went.
async function registroDelTicket(resultado: ResultadoAlta, altaId: string, alProgreso: (p: ProgresoAlta) => void) {
  if (resultado.boletoEntregado) {
    alProgreso({ serial: resultado.serial, etapa: "registrando", texto: "Esperando que el teléfono se registre.", intento: 1 });
    return esperarRegistro(altaId);
  }
  if (resultado.entregaBoleto !== "sin-respuesta") return null;
  const lectura = await leerAlta(altaId).catch(() => null);
  return lectura?.estado === "usado" ? ({ resultado: "usado", deviceId: lectura.deviceId } as ResultadoDelServidor) : null;
}

async function correr<E extends EquipoDeAlta>(c: Corrida<E>, permitirVarios: boolean): Promise<void> {
  const { ctx, telefono, etiqueta } = c;
  ctx.irA({ en: "instalando", telefono, etiqueta });
  if (ctx.demostracion) return demostrar(c);
  if (telefono.yaConfigurado) {
    const consulta = await consultarAlta(telefono.serial).catch(() => undefined);
    const delNegocio = equipoDelNegocio(telefono, consulta, ctx.equipos());
    if (delNegocio !== null) return completar(c, delNegocio);
  }
  const instalado = await instalar(c, permitirVarios);
  if (instalado === null) return;
  const { resultado, altaId } = instalado;
  ctx.alEnrolado(telefono.serial);
  let avisos = [...resultado.advertencias];
  let equipo: E | undefined;
  let enCamino = false;
  // The lock is on but the phone will not reach the list until it is
  // enrolled again.
  let sinEnlazar = !resultado.boletoEntregado && resultado.entregaBoleto !== "ya-registrado";
  const servidor = await registroDelTicket(resultado, altaId, ctx.alProgreso);
  if (servidor !== null && !resultado.boletoEntregado) {
    // It did register: the closing screen says so, not the host's guess.
    avisos = avisos.filter((a) => a !== AVISO_DEL_HOST_SIN_ENLAZAR);
    sinEnlazar = false;
  }
  if (servidor !== null) {
    if (servidor.resultado === "rechazado") {
      ctx.olvidarPendiente();
      ctx.irA({ en: "alta-rechazada", telefono, etiqueta, alta: c.alta, rechazo: servidor.rechazo });
      ctx.refrescarEquipos();
      return;
    }
    if (servidor.resultado === "usado") equipo = await equipoNuevo(c, servidor.deviceId);
    if (servidor.resultado === "vencido") {
      avisos.push(AVISO_VENCIDO);
      sinEnlazar = true;
    }
    if (servidor.resultado === "en-camino") {
      ctx.guardarEnCamino({ altaId, etiqueta, serial: telefono.serial, cuando: Date.now() });
      enCamino = true;
    }
  } else if (sinEnlazar && avisos.length === 0) {
    avisos.push(AVISO_SIN_ENTREGA);
  }
  const cuentaRescate = await cuentasDeRescate(ctx, equipo, avisos);
  ctx.olvidarPendiente();
  ctx.irA({
    en: "alta-lista",
    telefono,
    etiqueta,
    avisos,
    equipo,
    enCamino,
    sinEnlazar,
    exentoDeAhorro: resultado.exentoDeAhorro,
    cuentaRescate,
    cuentaMi: esMarcaMi(telefono.fabricante),
  });
  ctx.refrescarEquipos();
}

export async function correrAlta<E extends EquipoDeAlta>(
  ctx: ContextoDeCorrida<E>,
  telefono: Telefono,
  etiqueta: string,
  alta: DatosDeAlta,
  permitirVarios: boolean,
): Promise<void> {
  const corrida = { ctx, telefono, etiqueta, alta };
  try {
    await correr(corrida, permitirVarios);
  } catch (falla) {
    // A fault of this program must not leave the window stuck on a run that
    // cannot be left; what became of the phone is not known.
    fallar(corrida, explicarFallo(falla), false);
  } finally {
    ctx.alProgreso(null);
  }
}
