// The body typeface's weights, asked for as the page starts. In its own face
// from the start, the first screen is laid out once; laid out before the
// faces are in, the engine first looks up the stack's fallback system fonts
// (slow where they are missing) and lays it all out again when they arrive.
const PESOS = ["400", "500", "600"] as const;

// Settles once every weight has loaded or failed; never fails.
export function adelantarFuentes(): Promise<void> {
  if (typeof document === "undefined" || !("fonts" in document)) return Promise.resolve();
  const cargas = PESOS.map((peso) => document.fonts.load(`${peso} 1em "IBM Plex Sans"`));
  return Promise.allSettled(cargas).then(() => undefined);
}
