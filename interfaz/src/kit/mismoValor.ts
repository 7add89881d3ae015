// Equality by value for plain data (what a JSON answer reads into), so a
// reload that brings the same records can keep the objects already drawn.
export function mismoValor(a: unknown, b: unknown): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  if (Array.isArray(a) && Array.isArray(b)) return a.length === b.length && a.every((x, i) => mismoValor(x, b[i]));
  const claves = Object.keys(a);
  if (claves.length !== Object.keys(b).length) return false;
  const x = a as Record<string, unknown>;
  const y = b as Record<string, unknown>;
  return claves.every((k) => Object.hasOwn(y, k) && mismoValor(x[k], y[k]));
}

// The new list, reusing each item equal to the one at its place before; the
// old list itself when nothing changed.
export function conservarIguales<T>(antes: T[], nuevos: T[]): T[] {
  let cambio = antes.length !== nuevos.length;
  const lista = nuevos.map((item, i) => {
    if (i < antes.length && mismoValor(antes[i], item)) return antes[i] as T;
    cambio = true;
    return item;
  });
  return cambio ? lista : antes;
}
