// The brands an operator can pick when the phone cannot say its own: the
// guide's skin follows the maker handed on ("" is plain Android).
interface MarcaElegible {
  clave: string;
  nombre: string;
  fabricante: string;
}

export const MARCAS: readonly MarcaElegible[] = [
  { clave: "samsung", nombre: "Samsung", fabricante: "samsung" },
  { clave: "xiaomi", nombre: "Xiaomi · Redmi · POCO", fabricante: "Xiaomi" },
  { clave: "motorola", nombre: "Motorola", fabricante: "motorola" },
  { clave: "tecno", nombre: "Tecno · Infinix · itel", fabricante: "TECNO" },
  { clave: "huawei", nombre: "Huawei", fabricante: "HUAWEI" },
  { clave: "honor", nombre: "Honor", fabricante: "HONOR" },
  { clave: "alcatel", nombre: "Alcatel · TCL", fabricante: "Alcatel" },
  { clave: "zte", nombre: "ZTE", fabricante: "ZTE" },
  { clave: "blu", nombre: "BLU", fabricante: "BLU" },
  { clave: "nokia", nombre: "Nokia", fabricante: "Nokia" },
  { clave: "android", nombre: "Otra marca (Android)", fabricante: "" },
];

export const fabricanteDeMarca = (clave: string | null): string | null =>
  MARCAS.find((m) => m.clave === clave)?.fabricante ?? null;
