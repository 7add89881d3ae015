// The browser demonstration's phones: one fixture named by the page
// address's switch "demo", altered by "problema" and "bateria". Development
// and demo builds only (see configuracion.ts).
import { interruptor, telefonoDeDemostracion, type TelefonoDeDemostracion } from "./configuracion";
import { telefonoSinDatos, type Telefono } from "./telefonos";

type Ficha = [serial: string, fabricante: string, modelo: string, versionAndroid: string];

const FICHAS: Record<TelefonoDeDemostracion, Ficha> = {
  samsung: ["R58N70DEMO", "samsung", "SM-A155M", "14"],
  xiaomi: ["ey49DEMO", "Xiaomi", "24117RN76L", "16"],
  android: ["ZY22DEMO", "motorola", "moto g24", "14"],
  pixel: ["PXDEMO", "Google", "Pixel 9", "16"],
  samsung7: ["R58A26DEMO", "samsung", "SM-A266M", "16"],
  desconocido: ["INCOGDEMO", "", "", ""],
  tecno: ["TCN10DEMO", "TECNO", "TECNO KJ5n", "15"],
  huawei: ["HWY61DEMO", "HUAWEI", "MAO-LX9", "12"],
  honor: ["HNX7CDEMO", "HONOR", "MTN-NX1M", "15"],
  alcatel: ["AL5033DEMO", "Alcatel", "5033F", "13"],
  zte: ["ZTEA36DEMO", "ZTE", "Z2472", "15"],
  blu: ["BLUV1DEMO", "BLU", "Vivo One Plus", "13"],
  nokia: ["NOKXRDEMO", "Nokia", "TA-1362", "13"],
};

const PROBLEMAS: Record<string, Partial<Telefono>> = {
  "no-contesta": {
    situacion: "no-contesta",
    problema: "El teléfono figura conectado, pero no responde a nada de lo que le pedimos.",
    queHacer:
      "Desconectá el cable y volvé a conectarlo. Si sigue igual: desbloqueá la pantalla del teléfono, apagá y volvé a prender «Depuración USB» en Opciones de desarrollador.",
  },
  "sin-permiso": {
    situacion: "sin-permiso",
    problema: "El teléfono está conectado, pero todavía no nos dio permiso.",
    queHacer:
      "Mirá la pantalla del teléfono: hay un cartel que pregunta si permitís la depuración USB. Marcá «Permitir siempre desde esta computadora» y tocá Permitir.",
  },
  "ya-configurado": { yaConfigurado: true },
  "otro-admin": { otroAdministrador: "com.otro.mdm" },
};

function bateria(): number {
  const texto = interruptor("bateria");
  const n = texto === null || texto.trim() === "" ? Number.NaN : Number(texto);
  return Number.isFinite(n) && n >= 0 && n <= 100 ? n : 87;
}

export function telefonoDeLaDemostracion(): Telefono | null {
  const nombre = telefonoDeDemostracion();
  if (nombre === null) return null;
  const [serial, fabricante, modelo, versionAndroid] = FICHAS[nombre];
  const estado = nombre === "desconocido" ? "unauthorized" : "device";
  const telefono: Telefono = {
    ...telefonoSinDatos(serial),
    estado,
    fabricante,
    modelo,
    versionAndroid,
    situacion: estado === "device" ? "listo" : "sin-permiso",
    bateria: bateria(),
  };
  return { ...telefono, ...PROBLEMAS[interruptor("problema") ?? ""] };
}

// The address may open the window straight on the demonstration phone's guide.
export function guiaDeLaDemostracion(): { telefono: Telefono; etiqueta: string } | null {
  const telefono = telefonoDeLaDemostracion();
  return telefono !== null && interruptor("vista") === "asistente" ? { telefono, etiqueta: "Equipo de prueba" } : null;
}
