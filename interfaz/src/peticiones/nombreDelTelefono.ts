// A phone's name for people, the host's own rule, so that a phone has one
// name in every screen and in the host's texts: the maker as the phone
// writes it, then the model; the maker left out when the model already
// starts with it ("TECNO KJ5n", not "TECNO TECNO KJ5n"). Letters compare as
// the host compares them, ASCII only.
const minusculas = (texto: string) => texto.replace(/[A-Z]/g, (c) => c.toLowerCase());

export function nombreDelTelefono(fabricante: string, modelo: string): string {
  const marca = fabricante.trim();
  const nombre = modelo.trim();
  const repetida = marca !== "" && minusculas(nombre.slice(0, marca.length)) === minusculas(marca) && [undefined, " "].includes(nombre[marca.length]);
  if (repetida || marca === "") return nombre;
  return nombre === "" ? marca : `${marca} ${nombre}`;
}

// The host's name for a phone that reports neither maker nor model.
const SIN_IDENTIFICAR = "Equipo sin identificar";

// For the screens that must name the phone even when nothing is known of it.
export function nombreOSinIdentificar(fabricante: string, modelo: string): string {
  return nombreDelTelefono(fabricante, modelo) || SIN_IDENTIFICAR;
}
