// The key a money write carries, made once per dialog or form and sent
// unchanged on every retry, so a retry after a lost answer records nothing twice.

export function nuevaClaveIdempotencia(): string {
  const cripto = globalThis.crypto;
  if (typeof cripto.randomUUID === "function") return cripto.randomUUID();
  // A version-4 UUID by hand, for a platform without randomUUID.
  const bytes = cripto.getRandomValues(new Uint8Array(16));
  bytes[6] = (bytes[6]! & 0x0f) | 0x40;
  bytes[8] = (bytes[8]! & 0x3f) | 0x80;
  const hex = Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
  return [hex.slice(0, 8), hex.slice(8, 12), hex.slice(12, 16), hex.slice(16, 20), hex.slice(20)].join("-");
}
