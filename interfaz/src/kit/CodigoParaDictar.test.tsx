import { render, screen } from "@testing-library/react";
import { expect, it } from "vitest";
import { CodigoParaDictar } from "./CodigoParaDictar";

it.each<[string | null | undefined, string]>([
  ["12-34-56-78", "12-34-56-78"],
  ["", "1234 5678"],
  [null, "1234 5678"],
  [undefined, "1234 5678"],
])("la forma %j se ve «%s» y se dicta dígito por dígito", (formateado, visible) => {
  render(<CodigoParaDictar codigo="12345678" formateado={formateado} />);
  expect(screen.getByRole("img", { name: "Código 1 2 3 4 5 6 7 8" })).toHaveTextContent(visible, { normalizeWhitespace: false });
});
