// The layers of screen drawings: one per skin and its dark twin, each with
// the screens its guide shows, the screen no step shows ("04-desarrollador")
// and, on three skins, one more screen of the phone's own.
export const CAPAS = ["android", "oneui6", "oneui7", "hyperos", "emui", "magicos", "hios", "myux", "myos", "alcatel", "nokia", "blu"];

const AJUSTES = ["01-ajustes", "02-acerca", "04-desarrollador", "04b-llegar-a-opciones", "05-opciones-desarrollador", "08-usb", "07-permitir-depuracion", "09-cuentas"];
const INICIO_GENERICO = ["oobe-idioma", "oobe-sim", "oobe-wifi", "oobe-copiar", "oobe-google", "oobe-servicios", "oobe-bloqueo", "oobe-google-extras", "oobe-listo"];
const ONEUI = [
  "oobe-idioma", "oobe-terminos", "oobe-copiar", "oobe-wifi", "oobe-red-movil", "oobe-google", "oobe-servicios", "oobe-bloqueo",
  "oobe-google-extras", "oobe-cuenta-marca", "oobe-terminos-marca", "oobe-modo-pantalla", "oobe-listo",
  "01-ajustes", "02-acerca", "03-info-software", "04-desarrollador", "04b-llegar-a-opciones", "05-opciones-desarrollador", "06-seguridad",
  "08-usb", "07-permitir-depuracion", "09-cuentas",
];

export const PANTALLAS_POR_CAPA = {
  android: [...INICIO_GENERICO, ...AJUSTES],
  oneui6: ONEUI,
  oneui7: [...ONEUI.slice(0, 20), "06b-auto-blocker", ...ONEUI.slice(20)],
  hyperos: [
    "oobe-bienvenida", "oobe-idioma", "oobe-region", "oobe-terminos", "oobe-copiar", "oobe-wifi", "oobe-quien", "oobe-google",
    "oobe-bloqueo", "oobe-servicios", "oobe-apps-play", "oobe-ajustes-basicos", "oobe-fuente", "oobe-launcher", "oobe-apps-getapps",
    "oobe-navegacion", "oobe-recientes", "oobe-listo", "oobe-cuenta-marca",
    "01-ajustes", "02-acerca", "04-desarrollador", "04a-config-adicional", "04b-llegar-a-opciones", "05-opciones-desarrollador",
    "05b-peligro", "08-usb", "07-permitir-depuracion", "09-cuentas",
  ],
  myux: [...INICIO_GENERICO.slice(0, 8), "oobe-navegacion", "oobe-listo", ...AJUSTES],
  hios: [
    "oobe-idioma", "oobe-sim", "oobe-wifi", "oobe-terminos", "oobe-google", "oobe-servicios", "oobe-google-extras", "oobe-bloqueo",
    "oobe-copiar", "oobe-navegacion", "oobe-listo", ...AJUSTES,
  ],
  emui: [
    "oobe-idioma", "oobe-region", "oobe-terminos", "oobe-sim", "oobe-wifi", "oobe-privacidad", "oobe-bloqueo", "oobe-cuenta-marca",
    "oobe-listo", "oobe-copiar", ...AJUSTES,
  ],
  magicos: [
    "oobe-idioma", "oobe-region", "oobe-terminos", "oobe-sim", "oobe-wifi", "oobe-fecha-hora", "oobe-google", "oobe-servicios",
    "oobe-bloqueo", "oobe-cuenta-marca", "oobe-google-extras", "oobe-listo", "oobe-copiar", ...AJUSTES,
  ],
  alcatel: [...INICIO_GENERICO, ...AJUSTES],
  myos: [...INICIO_GENERICO, ...AJUSTES],
  blu: [...INICIO_GENERICO, ...AJUSTES],
  nokia: [...INICIO_GENERICO, ...AJUSTES],
};

export const DATOS_DE_CAPA = {
  android: ["Android", "Google Pixel, Android puro y toda marca sin capa propia"],
  oneui6: ["One UI 6", "Samsung Galaxy con Android 14 o anterior"],
  oneui7: ["One UI 7", "Samsung Galaxy con Android 15 o posterior"],
  hyperos: ["Xiaomi HyperOS", "Xiaomi, Redmi y POCO"],
  emui: ["EMUI", "Huawei"],
  magicos: ["MagicOS", "Honor"],
  hios: ["HiOS / XOS", "Tecno, Infinix e itel"],
  myux: ["My UX", "Motorola y Lenovo"],
  myos: ["MyOS", "ZTE y nubia"],
  alcatel: ["TCL UI", "Alcatel y TCL"],
  nokia: ["Android One", "Nokia y HMD"],
  blu: ["BLU", "BLU"],
};
