// The look of each Android skin: how its settings, switches, first-run
// screens and dialogs are built, and its palettes. A dark twin is the same
// drawing with the dark palette.

const OSCURO_BASE = {
  fondo: "#000000",
  superficie: "#1c1c1e",
  texto: "#f2f2f2",
  texto2: "#a8a8ad",
  tenue: "#6e6e73",
  linea: "#2c2c2e",
  sobreAcento: "#ffffff",
  apagado: "#48484a",
  pulgar: "#f2f2f2",
  peligro: "#ff6b60",
  velo: "#000000",
  campo: "#2c2c2e",
  glifo: "#ffffff",
  sobreFondo: "#ffffff",
};

// Icon and wallpaper colours stay those of the light palette unless the
// dark one names its own.
// A light and a dark phone pictured inside a screen keep their look in both.
const FIJOS = { telefonoClaro: "#fafafa", telefonoOscuro: "#17181a", rayaClara: "#dedede", rayaOscura: "#55585e" };

function paletas(claro, oscuro) {
  const propios = Object.fromEntries(Object.entries(claro).filter(([k]) => /^[if]\d$/.test(k)));
  return { claro: { ...claro, ...FIJOS }, oscuro: { ...OSCURO_BASE, ...propios, ...oscuro, ...FIJOS } };
}

const STOCK = {
  ajustes: "plano",
  cabecera: "material",
  iconos: "circulo",
  interruptor: "m3",
  inicio: "material",
  dialogo: "material",
};

const ICONOS_TONALES = { i1: "#d3e3fd", i2: "#c4eed0", i3: "#ffdad6", i4: "#e8def8", i5: "#fde7b0", i6: "#c2e7ff" };
const ICONOS_VIVOS = { i1: "#3f7bf6", i2: "#34a853", i3: "#f2564b", i4: "#8b5cf6", i5: "#f5a623", i6: "#12a4c4" };

export const ESTILOS = {
  android: {
    ...STOCK,
    ...paletas(
      {
        fondo: "#f8f9ff", superficie: "#ffffff", texto: "#1b1b1f", texto2: "#44474f", tenue: "#75777f",
        linea: "#e1e2ec", acento: "#0b57d0", sobreAcento: "#ffffff", acentoSuave: "#d8e2ff", apagado: "#e1e2ec",
        pulgar: "#ffffff", peligro: "#ba1a1a", velo: "#000000", campo: "#eef0f8", glifo: "#0b57d0",
        sobreFondo: "#ffffff", f1: "#5b7fd6", f2: "#9ab4f2", f3: "#233f8a", ...ICONOS_TONALES,
      },
      { acento: "#a8c7fa", acentoSuave: "#284777", glifo: "#a8c7fa", f1: "#1f3a72", f2: "#2e4d8f", f3: "#0d1b3d",
        i1: "#284777", i2: "#1e4d2f", i3: "#5c2a26", i4: "#463a5e", i5: "#544214", i6: "#174a66" },
    ),
  },
  // Android One and near-stock phones: the plain AOSP look.
  nokia: {
    ...STOCK,
    ...paletas(
      {
        fondo: "#ffffff", superficie: "#ffffff", texto: "#202124", texto2: "#5f6368", tenue: "#80868b",
        linea: "#e8eaed", acento: "#1a73e8", sobreAcento: "#ffffff", acentoSuave: "#e8f0fe", apagado: "#dadce0",
        pulgar: "#ffffff", peligro: "#d93025", velo: "#000000", campo: "#f1f3f4", glifo: "#ffffff",
        sobreFondo: "#ffffff", f1: "#1a73e8", f2: "#8ab4f8", f3: "#174ea6", ...ICONOS_VIVOS,
      },
      { acento: "#8ab4f8", acentoSuave: "#283a55", f1: "#174ea6", f2: "#1f3f75", f3: "#0b1f44" },
    ),
  },
  myux: {
    ...STOCK,
    ...paletas(
      {
        fondo: "#fbf8ff", superficie: "#ffffff", texto: "#1c1b20", texto2: "#47464f", tenue: "#787680",
        linea: "#e4e1ec", acento: "#5b4fc1", sobreAcento: "#ffffff", acentoSuave: "#e4dfff", apagado: "#e4e1ec",
        pulgar: "#ffffff", peligro: "#ba1a1a", velo: "#000000", campo: "#f0edf7", glifo: "#ffffff",
        sobreFondo: "#ffffff", f1: "#5b4fc1", f2: "#ff8a65", f3: "#2c2266", ...ICONOS_VIVOS,
      },
      { acento: "#c6bfff", acentoSuave: "#3a3175", f1: "#2c2266", f2: "#6b3a2a", f3: "#130f33" },
    ),
  },
  oneui6: {
    ajustes: "oneui", cabecera: "oneui", iconos: "cuadro", interruptor: "oneui", inicio: "oneui", dialogo: "oneui",
    ...paletas(
      {
        fondo: "#f6f6f6", superficie: "#fcfcfc", texto: "#000000", texto2: "#6b6b6b", tenue: "#9a9a9a",
        linea: "#e6e6e6", acento: "#387aff", sobreAcento: "#ffffff", acentoSuave: "#e3ecff", apagado: "#c4c4c4",
        pulgar: "#ffffff", peligro: "#e2231a", velo: "#000000", campo: "#ececec", glifo: "#ffffff",
        sobreFondo: "#ffffff", f1: "#6f9ad9", f2: "#f0b7a4", f3: "#2d4f8f",
        i1: "#4f86f7", i2: "#3dbb6c", i3: "#f0574b", i4: "#9b6cf0", i5: "#f6a623", i6: "#20b0cc",
      },
      { fondo: "#000000", superficie: "#171717", acento: "#3e91ff", acentoSuave: "#1b2c4d", f1: "#213a66", f2: "#5a3a31", f3: "#0d1a33",
        i1: "#3d6fd6", i2: "#2f9a58", i3: "#c9473d", i4: "#7e57cc", i5: "#cc8a1d", i6: "#1a90a8" },
    ),
  },
  oneui7: {
    ajustes: "oneui", cabecera: "oneui", iconos: "cuadro", interruptor: "oneui", inicio: "oneui", dialogo: "oneui",
    ...paletas(
      {
        fondo: "#f3f4f8", superficie: "#ffffff", texto: "#0b0b0f", texto2: "#5f6270", tenue: "#9497a3",
        linea: "#e4e6ee", acento: "#1d6ced", sobreAcento: "#ffffff", acentoSuave: "#dde8ff", apagado: "#c2c5d0",
        pulgar: "#ffffff", peligro: "#e2231a", velo: "#000000", campo: "#e9ebf2", glifo: "#ffffff",
        sobreFondo: "#ffffff", f1: "#7d8ee0", f2: "#c3a6e8", f3: "#34407e",
        i1: "#2f6ff0", i2: "#19b26b", i3: "#f24e5b", i4: "#8a5cf5", i5: "#ff9d0a", i6: "#0fb3c9",
      },
      { fondo: "#000000", superficie: "#16171b", acento: "#5b9bff", acentoSuave: "#1a2a4f", f1: "#262e5e", f2: "#3f2f5c", f3: "#0f1430",
        i1: "#2a5ccc", i2: "#14925a", i3: "#c8404c", i4: "#7049cc", i5: "#cc7e08", i6: "#0c93a6" },
    ),
  },
  hyperos: {
    ajustes: "hyperos", cabecera: "hyperos", iconos: "cuadro", interruptor: "pastilla", inicio: "hyperos", dialogo: "hyperos",
    ...paletas(
      {
        fondo: "#ffffff", superficie: "#ffffff", texto: "#000000", texto2: "#8c8c8c", tenue: "#b3b3b3",
        linea: "#f0f0f0", acento: "#0d84ff", sobreAcento: "#ffffff", acentoSuave: "#e6f2ff", apagado: "#e5e5e5",
        pulgar: "#ffffff", peligro: "#f43b3b", velo: "#000000", campo: "#f2f2f2", glifo: "#ffffff",
        sobreFondo: "#ffffff", f1: "#ff7a59", f2: "#6a8cff", f3: "#36c2b4",
        i1: "#3482ff", i2: "#2dc26b", i3: "#ff5c4d", i4: "#8d6bff", i5: "#ffa630", i6: "#22b8e6",
      },
      { fondo: "#000000", superficie: "#000000", linea: "#1f1f1f", texto2: "#8c8c8c", acento: "#3a9bff", acentoSuave: "#0f2a4d",
        f1: "#7a3a2b", f2: "#2f417a", f3: "#1b5c55", i1: "#2a6acc", i2: "#24a058", i3: "#cc4a3e", i4: "#7056cc", i5: "#cc8526", i6: "#1b93b8" },
    ),
  },
  emui: {
    ajustes: "tarjetas", cabecera: "emui", iconos: "cuadro", interruptor: "pastilla", inicio: "emui", dialogo: "emui",
    ...paletas(
      {
        fondo: "#f1f3f5", superficie: "#ffffff", texto: "#191919", texto2: "#808080", tenue: "#a6a6a6",
        linea: "#e8e8e8", acento: "#007dff", sobreAcento: "#ffffff", acentoSuave: "#e0efff", apagado: "#d9d9d9",
        pulgar: "#ffffff", peligro: "#e84026", velo: "#000000", campo: "#e7e9eb", glifo: "#ffffff",
        sobreFondo: "#ffffff", f1: "#c9374c", f2: "#ef8b5a", f3: "#5b2245",
        i1: "#2e8bff", i2: "#41ba41", i3: "#ff6242", i4: "#a167ff", i5: "#ffb416", i6: "#00b5c9",
      },
      { fondo: "#000000", superficie: "#202224", acento: "#3f97e9", acentoSuave: "#10294a", f1: "#5e1a24", f2: "#6e3f29", f3: "#2b1020",
        i1: "#2570cc", i2: "#349634", i3: "#cc4e35", i4: "#8152cc", i5: "#cc9012", i6: "#0091a1" },
    ),
  },
  magicos: {
    ajustes: "tarjetas", cabecera: "emui", iconos: "cuadro", interruptor: "pastilla", inicio: "emui", dialogo: "emui",
    ...paletas(
      {
        fondo: "#f1f3f5", superficie: "#ffffff", texto: "#000000", texto2: "#7a7a7a", tenue: "#a3a3a3",
        linea: "#e5e5e5", acento: "#256fff", sobreAcento: "#ffffff", acentoSuave: "#e2ebff", apagado: "#d6d6d6",
        pulgar: "#ffffff", peligro: "#e84026", velo: "#000000", campo: "#e6e8ea", glifo: "#ffffff",
        sobreFondo: "#ffffff", f1: "#2d9bf0", f2: "#8be0d2", f3: "#1a3f8c",
        i1: "#256fff", i2: "#22bb77", i3: "#fa5a48", i4: "#8f66ff", i5: "#ffaa00", i6: "#14b8d6",
      },
      { fondo: "#000000", superficie: "#1f2022", acento: "#4a8bff", acentoSuave: "#122650", f1: "#174d78", f2: "#2f6b62", f3: "#0d2046",
        i1: "#1e59cc", i2: "#1b965f", i3: "#c8483a", i4: "#7252cc", i5: "#cc8800", i6: "#1093ab" },
    ),
  },
  hios: {
    ajustes: "tarjetas", cabecera: "emui", iconos: "cuadro", interruptor: "pastilla", inicio: "material", dialogo: "emui",
    ...paletas(
      {
        fondo: "#f4f5f7", superficie: "#ffffff", texto: "#1a1a1a", texto2: "#7d8087", tenue: "#a9acb3",
        linea: "#eceef2", acento: "#2e6bf6", sobreAcento: "#ffffff", acentoSuave: "#e2eaff", apagado: "#dcdfe5",
        pulgar: "#ffffff", peligro: "#f24b3f", velo: "#000000", campo: "#eceef2", glifo: "#ffffff",
        sobreFondo: "#ffffff", f1: "#2e6bf6", f2: "#49d3c3", f3: "#1b2e6b",
        i1: "#2e6bf6", i2: "#1fbf74", i3: "#ff5b4f", i4: "#7c5cff", i5: "#ffaf1a", i6: "#18b6e0",
      },
      { fondo: "#0d0d0f", superficie: "#1e1f23", acento: "#5c8cff", acentoSuave: "#172a57", f1: "#1d3f94", f2: "#21695f", f3: "#0d1637",
        i1: "#2556c4", i2: "#18995d", i3: "#cc4940", i4: "#634acc", i5: "#cc8c14", i6: "#1391b3" },
    ),
  },
  alcatel: {
    ajustes: "tarjetas", cabecera: "material", iconos: "cuadro", interruptor: "pastilla", inicio: "material", dialogo: "material",
    ...paletas(
      {
        fondo: "#f5f5f7", superficie: "#ffffff", texto: "#1c1c1e", texto2: "#6f6f75", tenue: "#9d9da3",
        linea: "#e9e9ee", acento: "#e4003a", sobreAcento: "#ffffff", acentoSuave: "#fde3e9", apagado: "#dedee3",
        pulgar: "#ffffff", peligro: "#d32f2f", velo: "#000000", campo: "#ededf0", glifo: "#ffffff",
        sobreFondo: "#ffffff", f1: "#e4003a", f2: "#ff9f80", f3: "#5c0b22",
        i1: "#3478f6", i2: "#30c05a", i3: "#ff453a", i4: "#9f5cf0", i5: "#ff9f0a", i6: "#0fb5c8",
      },
      { fondo: "#000000", superficie: "#1c1c1e", acento: "#ff4d6d", acentoSuave: "#4d1020", f1: "#5c0b22", f2: "#66402f", f3: "#2b050f",
        i1: "#2a60c4", i2: "#269a48", i3: "#cc372e", i4: "#7f4ac0", i5: "#cc7f08", i6: "#0c90a0" },
    ),
  },
  myos: {
    ajustes: "tarjetas", cabecera: "material", iconos: "cuadro", interruptor: "pastilla", inicio: "material", dialogo: "material",
    ...paletas(
      {
        fondo: "#f2f4f7", superficie: "#ffffff", texto: "#15171a", texto2: "#6b717a", tenue: "#9aa0a8",
        linea: "#e6e9ee", acento: "#0072ce", sobreAcento: "#ffffff", acentoSuave: "#dcebfa", apagado: "#d8dce2",
        pulgar: "#ffffff", peligro: "#e53935", velo: "#000000", campo: "#e9ecf1", glifo: "#ffffff",
        sobreFondo: "#ffffff", f1: "#0072ce", f2: "#5fc3e4", f3: "#06305a",
        i1: "#0a84ff", i2: "#2ebd59", i3: "#ff5147", i4: "#8e63f5", i5: "#ffa41a", i6: "#14b0cf",
      },
      { fondo: "#000000", superficie: "#1b1d21", acento: "#3d9bff", acentoSuave: "#0c2d4f", f1: "#06305a", f2: "#1f5566", f3: "#021527",
        i1: "#086acc", i2: "#25974a", i3: "#cc4139", i4: "#714fc4", i5: "#cc8315", i6: "#108da6" },
    ),
  },
};
// BLU ships the same near-stock look as Android One phones.
ESTILOS.blu = ESTILOS.nokia;
