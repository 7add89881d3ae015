// @vitest-environment jsdom
import { afterEach, expect, it, vi } from "vitest";
import { abrirBitacora, abrirEnlace, conectarCuentaGoogle, rutaBitacora, versionDelPrograma } from "./programa";
import { instalarPuenteFalso } from "../pruebas/puente-falso";

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

it("en el navegador un enlace se abre en otra pestaña sin opener ni referrer", async () => {
  const abrir = vi.spyOn(window, "open").mockImplementation(() => null);
  await abrirEnlace("https://morvasta.app/terminos");
  expect(abrir).toHaveBeenCalledExactlyOnceWith("https://morvasta.app/terminos", "_blank", "noopener,noreferrer");
});

it("en el navegador lo que es del programa instalado se simula o se niega", async () => {
  await expect(versionDelPrograma()).resolves.toStrictEqual({
    version: "dev",
    build: "navegador",
    instalacion: "sin-identificar",
    so: navigator.userAgent,
  });
  await expect(rutaBitacora()).resolves.toBe("");
  await expect(abrirBitacora()).resolves.toBeUndefined();
  await expect(conectarCuentaGoogle()).rejects.toBe("Conectar la cuenta solo funciona en la aplicación instalada.");
});

it("en el escritorio el enlace va al host, que aplica su propia regla", async () => {
  const falso = instalarPuenteFalso();
  falso.contestar("abrir_enlace", () => null);
  const abrir = vi.spyOn(window, "open");
  await abrirEnlace("https://morvasta.app/privacidad");
  expect(falso.llamadas("abrir_enlace")).toStrictEqual([{ url: "https://morvasta.app/privacidad" }]);
  expect(abrir).not.toHaveBeenCalled();
});

it("en el escritorio la cuenta de Google llega con su prueba; un miembro que falta queda vacío", async () => {
  const falso = instalarPuenteFalso();
  falso.contestar("conectar_cuenta_google", () => ({ numero: "108", correo: "a@gmail.com", idToken: "e30.e30.firma" }));
  await expect(conectarCuentaGoogle()).resolves.toStrictEqual({ numero: "108", correo: "a@gmail.com", idToken: "e30.e30.firma" });
  falso.contestar("conectar_cuenta_google", () => ({ numero: "108" }));
  await expect(conectarCuentaGoogle()).resolves.toStrictEqual({ numero: "108", correo: "", idToken: "" });
});
