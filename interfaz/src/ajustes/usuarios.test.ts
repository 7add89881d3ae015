// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { cambiarUsuario, crearUsuario, listarUsuarios } from "./llamadasDeUsuarios";
import { servidorFalso } from "./pruebas";
import { correoValido, leerUsuario, ordenarUsuarios, permisosSobreUsuario, rolesQuePuedeDar, type Usuario } from "./usuarios";

afterEach(() => vi.unstubAllGlobals());

const persona = (id: string, rol: string, datos: Record<string, unknown> = {}): Usuario => leerUsuario({ id, nombre: id, rol, ...datos });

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

it.each([
  ["DUENO", ["DUENO", "ADMIN", "VENDEDOR", "COBRADOR"]],
  ["ADMIN", ["VENDEDOR", "COBRADOR"]],
  ["VENDEDOR", []],
  ["COBRADOR", []],
  ["OTRO", []],
])("rolesQuePuedeDar(%s)", (rol, roles) => {
  expect(rolesQuePuedeDar(rol)).toStrictEqual(roles);
});

describe("quién puede cambiar a quién", () => {
  const dueno = persona("dueno", "DUENO");
  const otroDueno = persona("otro-dueno", "DUENO");
  const duenoInactivo = persona("dueno-inactivo", "DUENO", { activo: false });
  const admin = persona("admin", "ADMIN");
  const vendedor = persona("vendedor", "VENDEDOR");
  const todo = { cambiarRol: true, activarODesactivar: true, cambiarClave: true, motivo: null };
  const nada = (motivo: string) => ({ cambiarRol: false, activarODesactivar: false, cambiarClave: false, motivo });
  it.each<[string, { id: string; rol: string }, Usuario, Usuario[], ReturnType<typeof permisosSobreUsuario>]>([
    ["uno mismo", dueno, dueno, [dueno], nada("Sos vos. Tu clave se cambia en Mi cuenta.")],
    ["un vendedor", vendedor, persona("c", "COBRADOR"), [dueno], nada("Solo el dueño o un administrador manejan usuarios.")],
    ["un administrador sobre el dueño", admin, dueno, [dueno, admin], nada("Solo el dueño cambia a otro dueño o administrador.")],
    ["un administrador sobre otro", admin, persona("admin2", "ADMIN"), [dueno], nada("Solo el dueño cambia a otro dueño o administrador.")],
    ["un administrador sobre un vendedor", admin, vendedor, [dueno], todo],
    ["el dueño sobre un administrador", dueno, admin, [dueno, admin], todo],
    ["el dueño sobre otro dueño, con dos activos", dueno, otroDueno, [dueno, otroDueno], todo],
    ["el dueño sobre un dueño inactivo", dueno, duenoInactivo, [dueno, duenoInactivo], todo],
    // Only with a list that says the signed-in owner is not an active owner any more (stale data).
    [
      "el único dueño activo",
      dueno,
      otroDueno,
      [{ ...dueno, activo: false }, otroDueno],
      { ...nada("Es el único dueño activo: el negocio siempre necesita uno."), cambiarClave: true },
    ],
  ])("%s", (_caso, yo, objetivo, todos, esperado) => {
    expect(permisosSobreUsuario(yo, objetivo, todos)).toStrictEqual(esperado);
  });
});

it.each([
  ["ana@tienda.hn", true],
  [" Ana@Tienda.HN ", true],
  ["ana@tienda.h", false],
  ["ana@tienda", false],
  ["ana tienda@x.hn", false],
  ["@tienda.hn", false],
  ["ana@@tienda.hn", false],
  ["ana@sub.tienda.com.hn", true],
])("correoValido(%s) = %s", (correo, valido) => {
  expect(correoValido(correo)).toBe(valido);
});

it("orden: activos primero, después por rol y por nombre como se ordena en español", () => {
  const lista = [
    persona("u1", "COBRADOR", { nombre: "Álvaro" }),
    persona("u2", "VENDEDOR", { nombre: "Zoe" }),
    persona("u3", "VENDEDOR", { nombre: "ñandú", activo: false }),
    persona("u4", "COBRADOR", { nombre: "Beto" }),
    persona("u5", "DUENO", { nombre: "Marta" }),
    persona("u6", "COBRADOR", { nombre: "", correo: "aaron@x.hn" }),
  ];
  expect(ordenarUsuarios(lista).map((u) => u.id)).toStrictEqual(["u5", "u2", "u6", "u1", "u4", "u3"]);
});

describe("las llamadas", () => {
  it.each([
    ["una lista", [{ id: "u1" }]],
    ["una lista en items", { items: [{ id: "u1" }] }],
  ])("listar acepta %s", async (_caso, respuesta) => {
    servidorFalso({ "GET /api/usuarios": () => ({ cuerpo: respuesta }) });
    expect((await listarUsuarios()).map((u) => u.id)).toStrictEqual(["u1"]);
  });

  it("listar sin lista da nada", async () => {
    servidorFalso({ "GET /api/usuarios": () => ({ cuerpo: { otra: 1 } }) });
    expect(await listarUsuarios()).toStrictEqual([]);
  });

  it("crear manda nombre recortado y correo en minúsculas; cambiar manda una sola cosa con el id como segmento", async () => {
    const servidor = servidorFalso({
      "POST /api/usuarios": (c) => ({ estado: 201, cuerpo: { id: "u9", ...(c as object), cuentaExistente: true } }),
      "PATCH /api/usuarios/u%2F9": (c) => ({ cuerpo: { id: "u/9", ...(c as object) } }),
    });
    const creado = await crearUsuario({ nombre: "  Rosa Vargas ", correo: " Rosa@Tienda.HN ", rol: "COBRADOR", clave: "abcdefgh23" });
    expect(servidor.de("POST /api/usuarios")[0]!.cuerpo).toStrictEqual({
      nombre: "Rosa Vargas",
      correo: "rosa@tienda.hn",
      rol: "COBRADOR",
      clave: "abcdefgh23",
    });
    expect(creado.cuentaExistente).toBe(true);
    expect((await cambiarUsuario("u/9", { activo: false })).activo).toBe(false);
    expect(servidor.de("PATCH /api/usuarios/u%2F9")[0]!.cuerpo).toStrictEqual({ activo: false });
  });
});
