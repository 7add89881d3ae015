import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, expect, it, vi } from "vitest";
import { leerCreditoDetalle } from "../../peticiones/creditos/registros";
import { creditoDePrueba, sesionDePrueba, TODOS_LOS_PERMISOS } from "../../pruebas/datosDePrueba";
import { DialogoAjuste } from "./DialogoAjuste";

afterEach(() => {
  vi.unstubAllGlobals();
});

// The late fees still owed are offered selected: a smaller amount typed at
// once replaces them, never lands behind them.
it("perdonar recargos abre con lo pendiente elegido, y lo que se escribe lo reemplaza", async () => {
  const credito = leerCreditoDetalle({
    ...creditoDePrueba(),
    totales: { pagado: 0, saldoInicial: 0, descontado: 0, recargos: 15000, recargosPendientes: 15000, condonado: 0 },
  });
  render(<DialogoAjuste sesion={sesionDePrueba(TODOS_LOS_PERMISOS)} credito={credito} tipo="CONDONACION" alCerrar={() => {}} alAjustado={() => {}} />);
  const campo = screen.getByLabelText("¿Cuánto de recargos se perdona?");
  expect(campo).toHaveFocus();
  expect(campo).toHaveValue("150.00");
  await userEvent.keyboard("50");
  expect(campo).toHaveValue("50");
});
