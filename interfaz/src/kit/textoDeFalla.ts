import { ErrorApi } from "../peticiones/errores";

const TEXTO_DE_FALLA = "No se pudo hacer. Revisá la conexión y volvé a intentar.";

// What a failed action says: the back end's or the request layer's message,
// else a sentence that never blames the user.
export function textoDeFalla(falla: unknown): string {
  return falla instanceof ErrorApi ? falla.mensaje : TEXTO_DE_FALLA;
}
