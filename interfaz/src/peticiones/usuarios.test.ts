// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { instalarServidorFalso, respuestaJson } from "../pruebas/servidor-falso";
import { cambiarUsuario, crearUsuario, leerUsuario, listarUsuarios, type Usuario } from "./usuarios";

afterEach(() => vi.unstubAllGlobals());

describe("leerUsuario", () => {
  it.each<[unknown, Partial<Usuario>, boolean]>([
    [null, { id: "", nombre: "", correo: "", rol: "COBRADOR", activo: true, ultimoIngresoAt: null }, false],
    [{ rol: "JEFE", activo: "no", cuentaExistente: "true" }, { rol: "COBRADOR", activo: true }, false],
    [{ activo: false, ultimoIngresoAt: "2026-03-01T10:00:00Z", cuentaExistente: true }, { activo: false, ultimoIngresoAt: "2026-03-01T10:00:00Z" }, true],
  ])("%j", (valor, esperado, cuentaExistente) => {
    const u = leerUsuario(valor);
    expect(u).toMatchObject(esperado);
    expect("cuentaExistente" in u).toBe(cuentaExistente);
  });
});

describe("las llamadas", () => {
  it.each([
    ["una lista", [{ id: "u1" }]],
    ["una lista en items", { items: [{ id: "u1" }] }],
  ])("listar acepta %s", async (_caso, respuesta) => {
    instalarServidorFalso().contestar("GET", "/api/usuarios", () => respuesta);
    expect((await listarUsuarios()).map((u) => u.id)).toStrictEqual(["u1"]);
  });

  it("listar sin lista da nada", async () => {
    instalarServidorFalso().contestar("GET", "/api/usuarios", () => ({ otra: 1 }));
    expect(await listarUsuarios()).toStrictEqual([]);
  });

  it("crear manda nombre recortado y correo en minúsculas; cambiar manda una sola cosa con el id como segmento", async () => {
    const servidor = instalarServidorFalso();
    servidor.contestar("POST", "/api/usuarios", (p) => respuestaJson({ id: "u9", ...(p.cuerpo as object), cuentaExistente: true }, 201));
    servidor.contestar("PATCH", "/api/usuarios/u%2F9", (p) => ({ id: "u/9", ...(p.cuerpo as object) }));
    const de = (metodo: string, ruta: string) => servidor.pedidos.filter((p) => p.metodo === metodo && p.ruta === ruta);
    const creado = await crearUsuario({ nombre: "  Rosa Vargas ", correo: " Rosa@Tienda.HN ", rol: "COBRADOR", clave: "abcdefgh23" });
    expect(de("POST", "/api/usuarios")[0]!.cuerpo).toStrictEqual({
      nombre: "Rosa Vargas",
      correo: "rosa@tienda.hn",
      rol: "COBRADOR",
      clave: "abcdefgh23",
    });
    expect(creado.cuentaExistente).toBe(true);
    expect((await cambiarUsuario("u/9", { activo: false })).activo).toBe(false);
    expect(de("PATCH", "/api/usuarios/u%2F9")[0]!.cuerpo).toStrictEqual({ activo: false });
  });
});
