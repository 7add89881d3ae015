// Passwords: how long they must be, and the random ones handed to new people.

export const CLAVE_MINIMA = 8;

// Counted in characters, as the server counts them.
export function revisarClave(clave: string): string | null {
  return Array.from(clave).length < CLAVE_MINIMA ? `La clave necesita al menos ${CLAVE_MINIMA} caracteres.` : null;
}

// No i, l, o, 0 or 1: nothing to confuse when the password is read aloud.
export const ALFABETO_DE_CLAVES = "abcdefghjkmnpqrstuvwxyz23456789";

// Bytes from 248 up are skipped: 248 is the largest multiple of 31 not above
// 256, so every letter is equally likely.
export function claveAlAzar(
  largo = 10,
  azar: (cuantos: number) => Uint8Array = (cuantos) => crypto.getRandomValues(new Uint8Array(cuantos)),
): string {
  let clave = "";
  while (clave.length < largo) {
    for (const byte of azar(2 * largo)) {
      if (clave.length >= largo) break;
      if (byte < 248) clave += ALFABETO_DE_CLAVES[byte % 31];
    }
  }
  return clave;
}
