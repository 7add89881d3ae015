import { describe, expect, it } from "vitest";
import { leerUsuario, type Usuario } from "../peticiones/usuarios";
import { correoValido, ordenarUsuarios, permisosSobreUsuario, rolesQuePuedeDar } from "./usuarios";

const persona = (id: string, rol: string, datos: Record<string, unknown> = {}): Usuario => leerUsuario({ id, nombre: id, rol, ...datos });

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
