// Every dialog in which a person types: with something typed or chosen, each
// way out but a save (Escape, the veil, its Cancel) closes it at once, asks
// nothing and sends nothing. Opened again, it is a new dialog.
import { render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import type { ReactElement } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { DialogoClaveDeUsuario } from "../ajustes/DialogoClaveDeUsuario";
import { DialogoNuevoUsuario } from "../ajustes/DialogoNuevoUsuario";
import { FormularioCliente } from "../creditos/clientes/FormularioCliente";
import { DialogoAjuste } from "../creditos/credito/DialogoAjuste";
import { DialogoAnulacionDePago } from "../creditos/credito/DialogoAnulacionDePago";
import { DialogoLiquidacion } from "../creditos/credito/DialogoLiquidacion";
import { DialogoEdicion } from "../creditos/credito/DialogoEdicion";
import { DialogoReestructura } from "../creditos/credito/DialogoReestructura";
import { creditoDePrueba, sesionDePrueba, TODOS_LOS_PERMISOS } from "../pruebas/datosDePrueba";
import { DialogoAnulacion } from "../creditos/dialogos/DialogoAnulacion";
import { DialogoDesbloqueo } from "../creditos/dialogos/DialogoDesbloqueo";
import { DialogoGestion } from "../creditos/dialogos/DialogoGestion";
import { DialogoPago } from "../creditos/dialogos/DialogoPago";
import { leerCreditoDetalle } from "../peticiones/creditos/registros";
import { instalarServidorFalso } from "../pruebas/servidor-falso";
import { DialogoConsentimiento } from "../telefonos/alta/DialogoConsentimiento";
import { DialogoInicioManual } from "../telefonos/alta/DialogoInicioManual";
import { DialogoAutorizacion } from "../telefonos/dialogos/DialogoAutorizacion";
import { DialogoBloqueo } from "../telefonos/dialogos/DialogoBloqueo";
import { DialogoAviso } from "../telefonos/dialogos/DialogoAviso";
import { DialogoCodigoSinInternet } from "../telefonos/dialogos/DialogoCodigoSinInternet";
import { DialogoNombre } from "../telefonos/dialogos/DialogoNombre";
import { equipoDePrueba } from "../pruebas/equiposDePrueba";

afterEach(() => {
  vi.unstubAllGlobals();
});

const sesion = sesionDePrueba(TODOS_LOS_PERMISOS);
const credito = creditoDePrueba();
const detalle = leerCreditoDetalle({
  ...credito,
  notas: "",
  bloqueoAutomatico: true,
  numeroCuotas: 8,
  frecuencia: "SEMANAL",
  montoCuota: 30000,
  totales: { pagado: 90000, saldoInicial: 0, descontado: 0, recargos: 0, recargosPendientes: 0, condonado: 0 },
  cuotas: [],
  pagos: [],
  ajustes: [],
  gestiones: [],
});
const pago = {
  id: "p1",
  recibo: "R-000001",
  numero: 1,
  fecha: "2026-02-01",
  monto: 10000,
  metodo: "EFECTIVO" as const,
  registradoPor: { id: "u1", nombre: "Marta" },
  registradoAt: "2026-02-01T10:00:00.000Z",
  anulado: null,
};
const usuario = { id: "u2", nombre: "Luis", correo: "luis@tienda.hn", rol: "COBRADOR" as const, activo: true, ultimoIngresoAt: null };
const equipo = equipoDePrueba({ nombre: "Ana", serial: "R58N70ABCDEF" });

interface Caso {
  titulo: string;
  campo: string;
  abrir: (alCerrar: () => void) => ReactElement;
}

// Each dialog by its title, and the field typed in.
const CASOS: Caso[] = [
  { titulo: "Cliente nuevo", campo: "Nombre completo", abrir: (c) => <FormularioCliente alCerrar={c} alGuardado={() => {}} /> },
  { titulo: "Registrar pago", campo: "¿Cuánto pagó?", abrir: (c) => <DialogoPago sesion={sesion} credito={credito} alCerrar={c} /> },
  { titulo: "Registrar gestión", campo: "Nota (opcional)", abrir: (c) => <DialogoGestion sesion={sesion} credito={credito} alCerrar={c} alGuardada={() => {}} /> },
  { titulo: "Anular el crédito", campo: "Motivo", abrir: (c) => <DialogoAnulacion sesion={sesion} credito={credito} alCerrar={c} alAnulado={() => {}} /> },
  {
    titulo: "Desbloquear el equipo de José Peña",
    campo: "¿Por qué se desbloquea?",
    abrir: (c) => <DialogoDesbloqueo sesion={sesion} credito={credito} alCerrar={c} alDesbloqueado={() => {}} />,
  },
  {
    titulo: "Descontar del saldo",
    campo: "¿Cuánto se descuenta?",
    abrir: (c) => <DialogoAjuste sesion={sesion} credito={detalle} tipo="DESCUENTO" alCerrar={c} alAjustado={() => {}} />,
  },
  { titulo: "Perdonar recargos", campo: "Motivo", abrir: (c) => <DialogoAjuste sesion={sesion} credito={detalle} tipo="CONDONACION" alCerrar={c} alAjustado={() => {}} /> },
  { titulo: "Reestructurar el crédito", campo: "Motivo", abrir: (c) => <DialogoReestructura sesion={sesion} credito={detalle} alCerrar={c} alReestructurado={() => {}} /> },
  {
    titulo: "Editar el crédito",
    campo: "¿Qué se vendió?",
    abrir: (c) => <DialogoEdicion sesion={sesion} credito={detalle} enfocarEquipos={false} alCerrar={c} alGuardado={() => {}} />,
  },
  { titulo: "Anular el pago", campo: "Motivo", abrir: (c) => <DialogoAnulacionDePago sesion={sesion} credito={detalle} pago={pago} alCerrar={c} alAnulado={() => {}} /> },
  {
    titulo: "Cambiar el nombre de Ana",
    campo: "Nombre del equipo",
    abrir: (c) => <DialogoNombre equipo={equipo} enviando={false} error={null} alGuardar={() => {}} alCerrar={c} />,
  },
  {
    titulo: "Código sin internet",
    campo: "¿Por qué se desbloquea?",
    abrir: (c) => <DialogoCodigoSinInternet equipo={equipo} hoy="2026-03-10" bloqueoAutomatico alPedir={() => new Promise(() => {})} alCerrar={c} />,
  },
  { titulo: "Mandar un aviso al teléfono", campo: "Mensaje", abrir: (c) => <DialogoAviso equipo={equipo} alEnviar={() => new Promise(() => {})} alCerrar={c} /> },
  {
    titulo: "Conectá un teléfono, o empezá la guía sin él",
    campo: "¿Cómo querés identificar este equipo?",
    abrir: (c) => <DialogoInicioManual creditos={[]} hoy="2026-03-10" impedimentoDelNegocio={null} alEmpezar={() => {}} alCerrar={c} />,
  },
  { titulo: "Agregar una persona", campo: "Correo", abrir: (c) => <DialogoNuevoUsuario miRol="DUENO" alCerrar={c} alAgregado={() => {}} /> },
  { titulo: "Clave nueva para Luis", campo: "Clave nueva", abrir: (c) => <DialogoClaveDeUsuario usuario={usuario} alCerrar={c} alCambiada={() => {}} /> },
];

const TEXTO = "1234 escrito a mano";

// The ways out of a dialog, given the dialog box.
const SALIDAS: [string, (dialogo: HTMLElement) => Promise<unknown>][] = [
  ["Escape", () => userEvent.keyboard("{Escape}")],
  ["el velo", (dialogo) => userEvent.pointer({ keys: "[MouseLeft]", target: dialogo.parentElement! })],
  ["Cancelar", (dialogo) => userEvent.click(within(dialogo).getByRole("button", { name: /^(Cancelar|Ahora no)$/ }))],
];

// Only reads: whatever a dialog loads on opening (devices, a plan).
const escrituras = (servidor: ReturnType<typeof instalarServidorFalso>) => servidor.pedidos.filter((p) => p.metodo !== "GET");

describe.each(CASOS)("$titulo", (caso) => {
  it.each(SALIDAS)("con algo escrito, %s cierra sin preguntar ni guardar; al abrirlo de nuevo no está lo escrito", async (_salida, salir) => {
    // What a dialog loads on opening (devices, a plan) finds nothing: no matter here.
    const servidor = instalarServidorFalso();
    const alCerrar = vi.fn();
    const { unmount } = render(caso.abrir(alCerrar));
    const dialogo = screen.getByRole("dialog", { name: caso.titulo });
    const campo = within(dialogo).getByLabelText(caso.campo);
    await userEvent.clear(campo);
    await userEvent.type(campo, TEXTO);
    await salir(dialogo);
    expect(alCerrar).toHaveBeenCalledOnce();
    expect(screen.getAllByRole("dialog")).toStrictEqual([dialogo]);
    expect(escrituras(servidor)).toStrictEqual([]);
    unmount();

    render(caso.abrir(() => {}));
    expect(within(screen.getByRole("dialog", { name: caso.titulo })).getByLabelText(caso.campo)).not.toHaveValue(TEXTO);
  });
});

// Changes made by choosing rather than typing: a method, a box, a date.
interface Eleccion {
  titulo: string;
  abrir: (alCerrar: () => void) => ReactElement;
  elegir: (dialogo: HTMLElement) => Promise<void>;
  // What the dialog loads before it can be changed.
  carga?: { ruta: string; respuesta: unknown; listo: string };
}

const enMora = equipoDePrueba({ nombre: "Ana", credito: { id: "c1", codigo: "CR-0012", clienteNombre: "Ana", estadoCobro: "EN_MORA", diasAtraso: 12, vencido: 1000 } });
const firmo = "El cliente firmó la autorización de bloqueo";

const ELECCIONES: Eleccion[] = [
  {
    titulo: "Liquidar el crédito",
    abrir: (c) => <DialogoLiquidacion sesion={sesion} credito={detalle} alCerrar={c} alLiquidado={() => {}} />,
    carga: { ruta: "/api/creditos/c1/liquidacion", respuesta: { saldo: 150000, cargoNoDevengado: 20000, montoParaLiquidar: 130000 }, listo: "Para liquidar hoy" },
    elegir: (d) => userEvent.click(within(d).getByRole("radio", { name: "Transferencia" })),
  },
  {
    titulo: "Autorización del cliente",
    abrir: (c) => <DialogoAutorizacion equipo={equipo} hoy="2026-03-10" alGuardar={() => new Promise(() => {})} alCerrar={c} />,
    elegir: (d) => userEvent.click(within(d).getByRole("checkbox", { name: firmo })),
  },
  {
    titulo: "Antes de configurar: lo que firmó el cliente",
    abrir: (c) => <DialogoConsentimiento creditos={[]} hoy="2026-03-10" alConfirmar={() => {}} alCancelar={c} />,
    elegir: (d) => userEvent.click(within(d).getByRole("checkbox", { name: firmo })),
  },
  {
    titulo: "Desbloquear el equipo de Ana",
    abrir: (c) => <DialogoBloqueo equipo={enMora} accion="desbloquear" enviando={false} hoy="2026-03-10" bloqueoAutomatico bloqueoDelCredito clave="HN" alConfirmar={() => {}} alCancelar={c} />,
    elegir: async (d) => {
      const fecha = within(d).getByLabelText("¿Hasta cuándo no se vuelve a bloquear solo?");
      await userEvent.clear(fecha);
      await userEvent.type(fecha, "2026-03-20");
    },
  },
];

describe.each(ELECCIONES)("$titulo", (caso) => {
  it.each(SALIDAS)("con algo elegido, %s cierra sin preguntar ni guardar", async (_salida, salir) => {
    const servidor = instalarServidorFalso();
    if (caso.carga !== undefined) servidor.contestar("GET", caso.carga.ruta, () => caso.carga!.respuesta);
    const alCerrar = vi.fn();
    render(caso.abrir(alCerrar));
    const dialogo = screen.getByRole("dialog", { name: caso.titulo });
    if (caso.carga !== undefined) await within(dialogo).findByText(caso.carga.listo);
    await caso.elegir(dialogo);
    await salir(dialogo);
    expect(alCerrar).toHaveBeenCalledOnce();
    expect(screen.getAllByRole("dialog")).toStrictEqual([dialogo]);
    expect(escrituras(servidor)).toStrictEqual([]);
  });
});
