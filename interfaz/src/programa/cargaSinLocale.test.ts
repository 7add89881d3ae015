// The program's start waits for its script to run; the page's first locale
// object makes the engine set up its locale data, so nothing builds one
// while the modules load.
import { afterEach, expect, test, vi } from "vitest";

const CONSTRUCTORES = ["Collator", "DateTimeFormat", "DisplayNames", "ListFormat", "NumberFormat", "PluralRules", "RelativeTimeFormat", "Segmenter"] as const;

afterEach(() => vi.restoreAllMocks());

test("cargar todas las pantallas no arma ningún objeto de idioma", async () => {
  const armados = CONSTRUCTORES.map((nombre) => [nombre, vi.spyOn(Intl, nombre)] as const);
  const aMano = [vi.spyOn(String.prototype, "localeCompare"), vi.spyOn(Number.prototype, "toLocaleString"), vi.spyOn(Date.prototype, "toLocaleString")];
  await import("./PuertaRaiz");
  expect(armados.filter(([, espia]) => espia.mock.calls.length > 0).map(([nombre]) => nombre)).toEqual([]);
  for (const espia of aMano) expect(espia).not.toHaveBeenCalled();
});
