// Which Android skin (the steps and screen drawings of the guide) and which
// phone frame a phone gets, from what the phone reports of itself.
export const CAPAS = [
  "android",
  "oneui6",
  "oneui7",
  "hyperos",
  "myux",
  "hios",
  "emui",
  "magicos",
  "alcatel",
  "myos",
  "blu",
  "nokia",
] as const;

export type Capa = (typeof CAPAS)[number];

const tiene = (texto: string, ...partes: string[]) => partes.some((p) => texto.includes(p));

export function elegirCapa(fabricante: string, versionAndroid: string): Capa {
  const f = fabricante.toLowerCase();
  if (f.includes("samsung")) {
    const version = Number.parseInt(versionAndroid, 10);
    return Number.isNaN(version) || version > 14 ? "oneui7" : "oneui6";
  }
  if (tiene(f, "xiaomi", "redmi", "poco")) return "hyperos";
  if (tiene(f, "motorola", "lenovo")) return "myux";
  if (tiene(f, "tecno", "infinix", "itel", "transsion")) return "hios";
  if (f.includes("huawei")) return "emui";
  if (f.includes("honor")) return "magicos";
  if (tiene(f, "alcatel", "tcl")) return "alcatel";
  if (tiene(f, "zte", "nubia")) return "myos";
  if (f.includes("blu")) return "blu";
  if (tiene(f, "nokia", "hmd")) return "nokia";
  return "android";
}

// The digit that gives a Galaxy's series: "SM-A155M" and "Galaxy A15" both give 1.
function serieSamsung(modelo: string, letra: "a" | "m"): number | null {
  const codigo = new RegExp(`\\bsm-${letra}(\\d)`).exec(modelo) ?? new RegExp(`galaxy ${letra} ?(\\d)`).exec(modelo);
  return codigo === null ? null : Number(codigo[1]);
}

function marcoSamsung(modelo: string): string {
  if (/\bsm-s\d/.test(modelo) || modelo.includes("galaxy s")) return "samsung-galaxy-s";
  const m = serieSamsung(modelo, "m");
  if (m !== null) return m <= 1 ? "samsung-galaxy-a-baja" : "samsung-galaxy-m";
  const a = serieSamsung(modelo, "a");
  if (a === 0) return "samsung-galaxy-a-entrada";
  if (a === 1 || a === 2) return "samsung-galaxy-a-baja";
  return "samsung-galaxy-a-alta";
}

function marcoMotorola(modelo: string): string {
  if (/\bmoto e/.test(modelo)) return "generico-gota";
  const g = /\bmoto g ?(\d+)/.exec(modelo);
  return g !== null && Number(g[1]) < 30 ? "generico-gota" : "motorola";
}

export function elegirMarco(fabricante: string, modelo: string): string {
  const f = fabricante.toLowerCase();
  const m = modelo.toLowerCase();
  if (f.includes("google") || m.includes("pixel")) return "pixel";
  if (f.includes("samsung")) return marcoSamsung(m);
  if (tiene(f, "xiaomi", "redmi", "poco")) {
    return /\bredmi ?\d{1,2}c\b/.test(m) || /\bredmi ?a\d/.test(m) ? "xiaomi-redmi-c" : "xiaomi-redmi-note";
  }
  if (tiene(f, "motorola", "lenovo")) return marcoMotorola(m);
  if (tiene(f, "tecno", "infinix", "itel", "transsion")) return "transsion";
  if (tiene(f, "alcatel", "tcl")) return "generico-gota";
  if (tiene(f, "huawei", "honor")) return "generico-agujero";
  if (f.includes("blu")) return "generico-gota";
  return "generico-agujero";
}
