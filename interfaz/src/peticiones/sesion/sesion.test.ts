import { describe, expect, it } from "vitest";
import { leerCobranza, leerMarca, leerNegocio, marcaPorDefecto } from "./negocio";
import {
  etiquetaDeRol,
  leerEstadoSesion,
  leerRespuestaDeEntrada,
  leerSesion,
  soloDigitos,
  tienePermiso,
} from "./sesion";

const NEGOCIO = { id: "n1", nombre: "Celulares Don Tito", pais: "HN" };

describe("leerSesion", () => {
  it.each([
    ["un rol desconocido es COBRADOR", { usuario: { id: "u1", rol: "SUPERVISOR" } }, { rol: "COBRADOR" }],
    ["los roles conocidos quedan", { usuario: { id: "u1", rol: "ADMIN" } }, { rol: "ADMIN" }],
    ["textos que faltan o no son texto quedan vacíos", { usuario: { id: 7, nombre: null } }, { id: "", nombre: "", correo: "" }],
  ])("%s", (_caso, respuesta, usuario) => {
    expect(leerSesion({ negocio: NEGOCIO, ...respuesta }).usuario).toMatchObject(usuario);
  });

  it.each([
    ["nombres desconocidos se caen y el orden queda", ["reportes.ver", "mandar.todo", "equipos.ver", 3], ["reportes.ver", "equipos.ver"]],
    ["sin lista, ninguno", undefined, []],
    ["algo que no es lista, ninguno", "equipos.ver", []],
  ])("permisos: %s", (_caso, permisos, esperados) => {
    expect(leerSesion({ negocio: NEGOCIO, permisos }).permisos).toStrictEqual(esperados);
  });

  it.each([
    [
      "sin negocios, el actual solo y marcado",
      undefined,
      [{ id: "n1", nombre: "Celulares Don Tito", rol: "VENDEDOR", actual: true }],
    ],
    [
      "entradas sin id se caen; nombre en blanco y rol desconocido tienen su valor",
      [{ id: "" }, { nombre: "x" }, { id: "n2", nombre: "  ", rol: "JEFE" }, { id: "n1", nombre: "Don Tito", rol: "DUENO" }],
      [
        { id: "n2", nombre: "Negocio sin nombre", rol: "COBRADOR", actual: false },
        { id: "n1", nombre: "Don Tito", rol: "DUENO", actual: true },
      ],
    ],
    [
      "si ninguna entrada sirve, el actual solo",
      [{ id: 5 }, "n3"],
      [{ id: "n1", nombre: "Celulares Don Tito", rol: "VENDEDOR", actual: true }],
    ],
  ])("negocios: %s", (_caso, negocios, esperados) => {
    const sesion = leerSesion({ usuario: { id: "u1", rol: "VENDEDOR" }, negocio: NEGOCIO, negocios });
    expect(sesion.negocios).toStrictEqual(esperados);
  });

  it("sin nada, todo por defecto", () => {
    const sesion = leerSesion(null);
    expect(sesion.usuario).toStrictEqual({ id: "", nombre: "", correo: "", rol: "COBRADOR" });
    expect(sesion.negocio.nombre).toBe("Tu negocio");
    expect(sesion.negocios).toStrictEqual([{ id: "", nombre: "Tu negocio", rol: "COBRADOR", actual: true }]);
  });
});

describe("leerNegocio", () => {
  it.each([
    ["sin país: Honduras", {}, { pais: "HN", moneda: "HNL", decimales: 2, zonaHoraria: "America/Tegucigalpa" }],
    ["país desconocido: Honduras", { pais: "AR" }, { pais: "HN", moneda: "HNL" }],
    ["CR con USD guarda USD", { pais: "CR", moneda: "USD" }, { pais: "CR", moneda: "USD", zonaHoraria: "America/Costa_Rica" }],
    ["CR sin moneda: colones", { pais: "CR", moneda: " " }, { moneda: "CRC" }],
    ["decimales no finitos: los del país", { decimales: Number.NaN }, { decimales: 2 }],
    ["decimales finitos quedan", { decimales: 0 }, { decimales: 0 }],
    ["monedaCambiable solo con true exacto", { monedaCambiable: "true" }, { monedaCambiable: false }],
    ["textos opcionales en blanco son null", { telefono: "  ", direccion: 4 }, { telefono: null, direccion: null, documentoFiscal: null }],
    ["textos se guardan sin recortar", { telefono: " 9999-0000 ", nombre: " Tito " }, { telefono: " 9999-0000 ", nombre: " Tito " }],
    ["booleanos que no son booleanos: false", { correoVerificado: 1, puedeDarDeAlta: "si", tieneLogo: null }, { correoVerificado: false, puedeDarDeAlta: false, tieneLogo: false }],
    ["hoy, con el instante en que se leyó", { hoy: "2026-03-14" }, { hoy: "2026-03-14", hoyLeidoEn: 1_773_554_280_000 }],
    ["sin hoy, sin instante", { hoy: " " }, { hoy: "", hoyLeidoEn: null }],
  ])("%s", (_caso, respuesta, esperado) => {
    expect(leerNegocio(respuesta, 1_773_554_280_000)).toMatchObject(esperado);
  });

  it("algo que no es objeto da todo por defecto, con la marca del nombre por defecto", () => {
    const negocio = leerNegocio([1, 2]);
    expect(negocio).toMatchObject({ id: "", nombre: "Tu negocio", hoy: "", cobranza: leerCobranza(undefined) });
    expect(negocio.marca).toStrictEqual(marcaPorDefecto("Tu negocio"));
  });
});

describe("leerMarca", () => {
  it("por defecto: el nombre cortado a 40 caracteres, sin partir uno fuera del plano básico", () => {
    const nombre = `${"a".repeat(39)}😀 y más`;
    expect(leerMarca(undefined, nombre)).toStrictEqual({
      nombreVisible: `${"a".repeat(39)}😀`,
      colorPrimario: "#12161C",
      colorAcento: "#2450C8",
      colorFondo: "#F6F7F9",
      telefonos: [],
      mostrarMonto: false,
    });
  });

  it.each([
    ["colores en blanco toman el de por defecto", { colorAcento: " ", colorFondo: "#000000" }, { colorAcento: "#2450C8", colorFondo: "#000000" }],
    ["un nombre largo de la respuesta no se corta", { nombreVisible: "x".repeat(60) }, { nombreVisible: "x".repeat(60) }],
    [
      "teléfonos: solo con número de texto, los 3 primeros, etiqueta si tiene",
      { telefonos: [{ numero: 1 }, { numero: "1", etiqueta: " " }, "2", { numero: "3", etiqueta: "Caja" }, { numero: "4" }, { numero: "5" }] },
      { telefonos: [{ numero: "1" }, { numero: "3", etiqueta: "Caja" }, { numero: "4" }] },
    ],
    ["mostrarMonto booleano", { mostrarMonto: true }, { mostrarMonto: true }],
  ])("%s", (_caso, respuesta, esperado) => {
    expect(leerMarca(respuesta, "Don Tito")).toMatchObject(esperado);
  });

  it("los textos opcionales están solo cuando no están en blanco", () => {
    const marca = leerMarca({ whatsapp: "+504 9999", mensajeBloqueo: "  ", mensajePago: 5 }, "Don Tito");
    expect(marca.whatsapp).toBe("+504 9999");
    expect("mensajeBloqueo" in marca).toBe(false);
    expect("mensajePago" in marca).toBe(false);
  });
});

describe("leerCobranza", () => {
  const DEFECTO = {
    diasGracia: 2,
    mora: { tipo: "NINGUNO", valor: 0 },
    diasPorVencer: 3,
    bloqueoAutomatico: { activo: false, diasDeAtraso: 3 },
    desbloquearAlPagar: true,
    recordatorios: { activo: false, diasAntes: [1, 0] },
    horaEvaluacion: 8,
    maxDiasPromesa: 7,
  };

  it.each([
    ["nada", undefined, DEFECTO],
    ["subobjetos que no son objetos cuentan como vacíos", { mora: "FIJO", bloqueoAutomatico: [], recordatorios: null }, DEFECTO],
    [
      "lo que es del tipo correcto queda",
      {
        diasGracia: 0,
        mora: { tipo: "PORCENTAJE", valor: 5 },
        bloqueoAutomatico: { activo: true, diasDeAtraso: Infinity },
        desbloquearAlPagar: false,
        recordatorios: { activo: true, diasAntes: [3, "2", 1] },
      },
      {
        ...DEFECTO,
        diasGracia: 0,
        mora: { tipo: "PORCENTAJE", valor: 5 },
        bloqueoAutomatico: { activo: true, diasDeAtraso: 3 },
        desbloquearAlPagar: false,
        recordatorios: { activo: true, diasAntes: [3, 1] },
      },
    ],
    ["un tipo de mora desconocido es NINGUNO", { mora: { tipo: "fijo", valor: "10" } }, DEFECTO],
    ["una lista de días vacía queda vacía", { recordatorios: { diasAntes: [] } }, { ...DEFECTO, recordatorios: { activo: false, diasAntes: [] } }],
    ["días de promesa negativos valen cero", { maxDiasPromesa: -3 }, { ...DEFECTO, maxDiasPromesa: 0 }],
    ["cero días de promesa quedan cero", { maxDiasPromesa: 0 }, { ...DEFECTO, maxDiasPromesa: 0 }],
  ])("%s", (_caso, respuesta, esperado) => {
    expect(leerCobranza(respuesta)).toStrictEqual(esperado);
  });
});

describe("leerRespuestaDeEntrada", () => {
  it.each([
    [
      "elección de negocio con entradas válidas",
      { elegirNegocio: true, negocios: [{ id: "" }, { id: "a", nombre: "A", rol: "ADMIN" }] },
      { elegirNegocio: true, negocios: [{ id: "a", nombre: "A", rol: "ADMIN" }] },
    ],
  ])("%s", (_caso, respuesta, esperado) => {
    expect(leerRespuestaDeEntrada(respuesta)).toStrictEqual(esperado);
  });

  it.each([
    ["elegirNegocio que no es true exacto", { elegirNegocio: "true", negocios: [{ id: "a" }], negocio: NEGOCIO }],
    ["ninguna entrada válida", { elegirNegocio: true, negocios: [{ id: "" }], negocio: NEGOCIO }],
    ["sin lista", { elegirNegocio: true, negocio: NEGOCIO }],
  ])("%s: es una sesión", (_caso, respuesta) => {
    expect(leerRespuestaDeEntrada(respuesta)).toStrictEqual(leerSesion(respuesta));
  });
});

describe("leerEstadoSesion", () => {
  it.each([
    ["activa", { estado: "activa", sesion: { negocio: NEGOCIO } }, "activa"],
    ["activa sin sesión no es activa", { estado: "activa" }, "sin-sesion"],
    ["sin-conexion sin sesionGuardada cuenta como guardada", { estado: "sin-conexion" }, { estado: "sin-conexion", sesionGuardada: true }],
    ["sin-conexion con false exacto", { estado: "sin-conexion", sesionGuardada: false }, { estado: "sin-conexion", sesionGuardada: false }],
    ["sin-conexion con otro valor", { estado: "sin-conexion", sesionGuardada: 0 }, { estado: "sin-conexion", sesionGuardada: true }],
    ["sin-sesion", { estado: "sin-sesion" }, { estado: "sin-sesion" }],
    ["cualquier otra cosa", "activa", { estado: "sin-sesion" }],
  ])("%s", (_caso, respuesta, esperado) => {
    const leido = leerEstadoSesion(respuesta);
    if (typeof esperado === "string") expect(leido.estado).toBe(esperado);
    else expect(leido).toStrictEqual(esperado);
  });

  it("la sesión activa pasa por leerSesion", () => {
    const leido = leerEstadoSesion({ estado: "activa", sesion: { negocio: NEGOCIO, usuario: { rol: "X" }, token: "t" } });
    expect(leido).toStrictEqual({ estado: "activa", sesion: leerSesion({ negocio: NEGOCIO, usuario: { rol: "X" } }) });
  });
});

it.each([
  [null, "equipos.ver", false],
  [leerSesion({ permisos: ["equipos.ver"] }), "equipos.ver", true],
  [leerSesion({ permisos: ["equipos.ver"] }), "equipos.alta", false],
] as const)("tienePermiso(%#)", (sesion, permiso, esperado) => {
  expect(tienePermiso(sesion, permiso)).toBe(esperado);
});

it.each([
  ["DUENO", "Dueño"],
  ["COBRADOR", "Cobrador"],
  ["SUPERVISOR", "SUPERVISOR"],
  ["constructor", "constructor"],
])("etiquetaDeRol(%s) = %s", (id, etiqueta) => {
  expect(etiquetaDeRol(id)).toBe(etiqueta);
});

it("soloDigitos deja solo las cifras", () => {
  expect(soloDigitos(" 12ab-3٤4 ")).toBe("1234");
});
