import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { expect, it, vi } from "vitest";
import { Avatar } from "./Avatar";
import { BandaAltaEnCamino } from "./BandaAltaEnCamino";
import { BandaCorreoSinVerificar } from "./BandaCorreoSinVerificar";
import { Boton } from "./Boton";
import { NotaSoloWindows } from "./NotaSoloWindows";
import { TextoEnviando } from "./TextoEnviando";

it("un Boton dentro de un formulario no lo envía", async () => {
  const enviar = vi.fn((e: { preventDefault: () => void }) => e.preventDefault());
  render(
    <form onSubmit={enviar}>
      <Boton variante="primario" className="extra">
        Guardar
      </Boton>
    </form>,
  );
  await userEvent.setup().click(screen.getByRole("button", { name: "Guardar" }));
  expect(enviar).not.toHaveBeenCalled();
  expect(screen.getByRole("button")).toHaveClass("boton primario extra", { exact: true });
});

it.each([
  ["  ana ", "A"],
  ["", "?"],
  ["   ", "?"],
  ["𝒜lba", "𝒜"],
  ["ñandú", "Ñ"],
])("Avatar(%j) = %s", (nombre, letra) => {
  const { container } = render(<Avatar nombre={nombre} />);
  expect(container.textContent).toBe(letra);
});

it("TextoEnviando cambia el texto y oculta la rueda a los lectores", () => {
  const { rerender, container } = render(<TextoEnviando enviando={false} texto="Cobrar" />);
  expect(container.textContent).toBe("Cobrar");
  rerender(<TextoEnviando enviando texto="Cobrar" />);
  expect(container.textContent).toBe("Enviando…");
  expect(container.querySelector(".giro-boton")).toHaveAttribute("aria-hidden", "true");
});

it.each([
  [{ etiqueta: "Caja 3", rechazo: "El boleto ya se usó." }, "«Caja 3» no se pudo registrar", "El boleto ya se usó. Conectalo por cable", "atencion"],
  [{ etiqueta: "", vencida: true }, "Un equipo no llegó a registrarse", "El candado está puesto", "atencion"],
  [{ etiqueta: null }, "Un equipo todavía no aparece en la lista", "El candado quedó puesto.", "informativa"],
])("BandaAltaEnCamino %j", async (props, titulo, texto, tono) => {
  const alDescartar = vi.fn();
  render(<BandaAltaEnCamino {...props} alDescartar={alDescartar} />);
  const banda = screen.getByRole("status");
  expect(banda).toHaveClass(`banda ${tono}`);
  expect(banda).toHaveTextContent(titulo);
  expect(banda).toHaveTextContent(texto);
  await userEvent.setup().click(screen.getByRole("button", { name: "Ocultar" }));
  expect(alDescartar).toHaveBeenCalledOnce();
});

it("BandaCorreoSinVerificar ofrece el código solo a quien puede escribirlo", async () => {
  const alVerificar = vi.fn();
  const { rerender } = render(<BandaCorreoSinVerificar alVerificar={alVerificar} />);
  expect(screen.getByRole("status")).toHaveTextContent("Verificá el correo del negocio");
  await userEvent.setup().click(screen.getByRole("button", { name: "Escribir el código" }));
  expect(alVerificar).toHaveBeenCalledOnce();
  rerender(<BandaCorreoSinVerificar />);
  expect(screen.getByRole("status")).toHaveTextContent("Falta verificar el correo del negocio");
  expect(screen.queryByRole("button")).toBeNull();
});

it("NotaSoloWindows arma su texto con qué y por qué", () => {
  render(<NotaSoloWindows que="Conectar una cuenta de rescate" porque="se hace con el programa instalado" alDescargar={() => {}} />);
  expect(screen.getByRole("note")).toHaveTextContent(
    "Conectar una cuenta de rescate se hace con el programa instalado. Todo lo demás (cobrar, bloquear, desbloquear, ver dónde está) sigue funcionando desde acá.",
  );
  expect(screen.getByRole("button", { name: "Descargar Morvasta para Windows" })).toHaveClass("primario");
});
