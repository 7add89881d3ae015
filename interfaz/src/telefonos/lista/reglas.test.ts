import { describe, expect, it, vi } from "vitest";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { equipoDePrueba as equipo } from "../../pruebas/equiposDePrueba";
import { coincide, pestanas, repartir, textoResumen, vacioDeLista, visibles, filtroVigente } from "./filtros";
import { permitirManejadores } from "./manejadores";
import {
  accionesDeFila,
  avisoDeFila,
  esperaPorCodigos,
  estadoDeSalud,
  necesitaAtencion,
  puedeDarDeBaja,
  puedePonerMuro,
  textoCodigosErrados,
} from "./reglas";

const EN_MORA_12 = { credito: { id: "c1", codigo: "CR-1", estadoCobro: "EN_MORA", diasAtraso: 12 } };

describe("el aviso de salud y el de la fila", () => {
  it.each<[string, Record<string, unknown>, boolean, string | null, boolean | null, string | null]>([
    ["liberado: nada, aunque le falte la exención", { releasedAt: "2026-03-01", exentoDeAhorro: false }, true, null, null, null],
    ["falta la exención", { exentoDeAhorro: false, segundoPlanoSano: false }, false, "Sin exención de ahorro de energía", true, "Sin exención de ahorro de energía"],
    ["frenado en segundo plano", { segundoPlanoSano: false, oemUnlockAllowed: true }, false, "El sistema lo tiene frenado", true, "El sistema lo tiene frenado"],
    ["desbloqueo de OEM", { oemUnlockAllowed: true, frpFallo: true }, false, "El sistema ignora la protección", true, "El sistema ignora la protección"],
    ["no se pudo cambiar el muro", { frpFallo: true, frpPendiente: true }, false, "No se pudo cambiar la cuenta de rescate", true, "No se pudo cambiar la cuenta de rescate"],
    ["muro en camino", { frpPendiente: true }, false, "Cuenta de rescate sin actualizar", false, "Cuenta de rescate sin actualizar"],
    ["sin protección cuando otro la usa", { frpSupported: true }, true, "Sin protección ante reset", false, "Sin protección ante reset"],
    ["sin protección, pero nadie la usa", { frpSupported: true }, false, null, null, null],
    ["protegido: nada", { frpSupported: true, frpActive: true }, true, null, null, null],
    ["la exención faltante gana a la mora", { exentoDeAhorro: false, ...EN_MORA_12 }, false, "Sin exención de ahorro de energía", true, "Sin exención de ahorro de energía"],
    ["la mora gana al muro en camino", { frpPendiente: true, ...EN_MORA_12 }, false, "Cuenta de rescate sin actualizar", false, "En mora 12 días"],
    ["solo la mora", { ...EN_MORA_12 }, false, null, null, "En mora 12 días"],
  ])("%s", (_caso, item, muro, salud, alerta, fila) => {
    const e = equipo(item);
    expect(estadoDeSalud(e, muro)?.texto ?? null).toBe(salud);
    expect(estadoDeSalud(e, muro)?.alerta ?? null).toBe(alerta);
    expect(avisoDeFila(e, muro)?.texto ?? null).toBe(fila);
  });

  it("la mora en la fila va como alerta, con la frase del estado como leyenda", () => {
    expect(avisoDeFila(equipo(EN_MORA_12), false)).toMatchObject({ alerta: true, texto: "En mora 12 días" });
    expect(avisoDeFila(equipo(EN_MORA_12), false)?.leyenda).not.toBe("");
  });

  it.each<[string, Record<string, unknown>, boolean]>([
    ["la liberación falló", { releaseFailed: true }, true],
    ["una alerta de salud", { oemUnlockAllowed: true }, true],
    ["solo mora: no", { ...EN_MORA_12 }, false],
    ["un aviso tranquilo: no", { frpPendiente: true }, false],
    ["liberado: no", { releasedAt: "2026-03-01", releaseFailed: true }, false],
  ])("necesita atención: %s", (_caso, item, esperado) => {
    expect(necesitaAtencion(equipo(item), true)).toBe(esperado);
  });
});

describe("lo que se puede hacer con cada equipo", () => {
  const todas = {
    alAbrirCredito: vi.fn(),
    alCodigoSinInternet: vi.fn(),
    alProbarContacto: vi.fn(),
    alPonerMuro: vi.fn(),
    alEnviarAviso: vi.fn(),
    alAutorizacion: vi.fn(),
    alLiberar: vi.fn(),
    alDarDeBaja: vi.fn(),
  };
  const textos = (item: Record<string, unknown>, acciones = todas) => accionesDeFila(equipo(item), acciones).map((a) => a.texto);

  it.each<[string, Record<string, unknown>, string[]]>([
    ["activo, con señal y protegido", { frpSupported: true, frpActive: true }, ["Probar contacto", "Mandar un aviso", "Autorización del cliente", "Liberar equipo"]],
    ["restringido, con crédito, sin protección", { desiredState: "RESTRICTED", reportedState: "RESTRICTED", frpSupported: true, ...EN_MORA_12 }, ["Ver el crédito CR-1", "Código sin internet", "Probar contacto", "Poner la cuenta de rescate", "Mandar un aviso", "Autorización del cliente", "Liberar equipo"]],
    ["un desbloqueo en camino todavía ofrece el código", { desiredState: "ACTIVE", reportedState: "RESTRICTED" }, ["Código sin internet", "Probar contacto", "Mandar un aviso", "Autorización del cliente", "Liberar equipo"]],
    ["liberado: a lo sumo el crédito", { releasedAt: "2026-03-01", frpSupported: true, ...EN_MORA_12 }, ["Ver el crédito CR-1"]],
    ["liberándose", { releasePending: true, stale: false }, ["Autorización del cliente", "Dar de baja sin el teléfono"]],
    ["la liberación falló y el muro también", { releaseFailed: true, frpSupported: true, frpActive: true, frpFallo: true }, ["Probar contacto", "Reintentar la cuenta de rescate", "Mandar un aviso", "Autorización del cliente", "Reintentar la liberación", "Dar de baja sin el teléfono"]],
    ["sin señal", { stale: true }, ["Probar contacto", "Mandar un aviso", "Autorización del cliente", "Liberar equipo", "Dar de baja sin el teléfono"]],
  ])("%s", (_caso, item, esperado) => {
    expect(textos(item)).toStrictEqual(esperado);
  });

  it("sin su manejador una acción no está, y elegir una llama con el equipo o el crédito", () => {
    const alLiberar = vi.fn();
    const alAbrirCredito = vi.fn();
    const acciones = accionesDeFila(equipo({ ...EN_MORA_12, id: "e9" }), { alLiberar, alAbrirCredito });
    expect(acciones.map((a) => a.texto)).toStrictEqual(["Ver el crédito CR-1", "Liberar equipo"]);
    acciones[0]!.alElegir();
    acciones[1]!.alElegir();
    expect(alAbrirCredito).toHaveBeenCalledWith("c1");
    expect(alLiberar.mock.calls[0]![0]).toMatchObject({ id: "e9" });
  });

  it.each<[Record<string, unknown>, boolean, boolean]>([
    [{ frpSupported: true }, true, false],
    [{ frpSupported: true, frpActive: true }, false, false],
    [{ frpSupported: true, frpActive: true, frpPendiente: true }, true, false],
    [{ frpSupported: false }, false, false],
    [{ frpSupported: true, releasedAt: "2026-03-01", stale: true }, false, false],
    [{ stale: true }, false, true],
    [{ releaseFailed: true }, false, true],
  ])("muro y baja de %o", (item, muro, baja) => {
    expect(puedePonerMuro(equipo(item))).toBe(muro);
    expect(puedeDarDeBaja(equipo(item))).toBe(baja);
  });
});

describe("los códigos errados", () => {
  it.each<[number | null, string | null]>([
    [null, null],
    [0, null],
    [-1, null],
    [1, "Se escribió 1 código equivocado en la pantalla de bloqueo desde el último correcto."],
    [3, "Se escribieron 3 códigos equivocados en la pantalla de bloqueo desde el último correcto."],
    [5, "Se escribieron 5 códigos equivocados en la pantalla de bloqueo. Cada cinco errores el teléfono hace esperar antes de aceptar otro; ahora, hasta 30 segundos."],
    [20, "Se escribieron 20 códigos equivocados en la pantalla de bloqueo. Cada cinco errores el teléfono hace esperar antes de aceptar otro; ahora, hasta 4 horas."],
  ])("%s", (n, esperado) => {
    expect(textoCodigosErrados(n)).toBe(esperado);
  });

  it.each([
    [4, null],
    [5, "30 segundos"],
    [9, "30 segundos"],
    [10, "5 minutos"],
    [14, "5 minutos"],
    [15, "30 minutos"],
    [19, "30 minutos"],
    [20, "4 horas"],
    [99, "4 horas"],
  ])("la espera con %i", (n, espera) => {
    expect(esperaPorCodigos(n)).toBe(espera);
  });
});

describe("pestañas, búsqueda y resumen", () => {
  const flota = [
    equipo({ id: "a", nombre: "Señora Núñez", model: "SM-A155M", manufacturer: "samsung", serial: "R58N70ABCDEF" }),
    equipo({ id: "b", desiredState: "RESTRICTED", reportedState: "RESTRICTED", imei: "356789012345678" }),
    equipo({ id: "c", stale: true, oemUnlockAllowed: true }),
    equipo({ id: "d", releasedAt: "2026-03-01", nombre: "Viejo Samsung" }),
  ];

  it("pestañas en orden, con atención y liberados solo cuando los hay", () => {
    expect(pestanas(repartir(flota)).map((p) => [p.clave, p.cantidad])).toStrictEqual([
      ["atencion", 1],
      ["todos", 3],
      ["activo", 1],
      ["restringido", 1],
      ["sin-senal", 1],
      ["liberados", 1],
    ]);
    expect(pestanas(repartir(flota.slice(0, 2))).map((p) => p.clave)).toStrictEqual(["todos", "activo", "restringido", "sin-senal"]);
    expect(filtroVigente("atencion", repartir(flota.slice(0, 2)))).toBe("todos");
    expect(filtroVigente("liberados", repartir(flota.slice(0, 2)))).toBe("todos");
    expect(filtroVigente("restringido", repartir([]))).toBe("restringido");
  });

  it.each([
    ["núñez", true],
    ["sm-a155", true],
    ["abcdef", true],
    ["  SAMSUNG ", true],
    ["nunez", false],
  ])("la búsqueda «%s» sobre nombre, modelo, serie e IMEI", (texto, esperado) => {
    expect(coincide(flota[0]!, texto)).toBe(esperado);
  });

  it("una búsqueda que solo encuentra un liberado lo cuenta para el vacío", () => {
    const reparto = repartir(flota);
    expect(visibles(reparto, "todos", "viejo")).toStrictEqual({ filas: [], liberadosQueCoinciden: 1 });
    expect(visibles(reparto, "liberados", "viejo").filas.map((e) => e.id)).toStrictEqual(["d"]);
    expect(visibles(reparto, "restringido", "").filas.map((e) => e.id)).toStrictEqual(["b"]);
    expect(vacioDeLista("todos", " Viejo ", true, true, 1)).toStrictEqual({ tipo: "busqueda", texto: "Viejo", liberados: 1 });
  });

  it.each<[string, Equipo[], boolean, boolean, string]>([
    ["cargando", flota, true, true, "Actualizando…"],
    ["sin servidor y sin equipos", [], false, false, "No se pudo traer la lista"],
    ["sin servidor, con la lista anterior", flota, false, false, "3 equipos · 1 activo · 1 restringido · 1 sin señal"],
    ["solo liberados", flota.slice(3), false, true, "Ningún equipo en administración"],
    ["ninguno", [], false, true, "Ningún equipo registrado todavía"],
    ["uno", flota.slice(0, 1), false, true, "1 equipo · 1 activo · 0 restringidos · 0 sin señal"],
  ])("resumen %s", (_caso, lista, cargando, hayServidor, esperado) => {
    expect(textoResumen(repartir(lista), cargando, hayServidor, lista.length > 0)).toBe(esperado);
  });

  it.each<[string, Parameters<typeof vacioDeLista>, ReturnType<typeof vacioDeLista>]>([
    ["sin servidor gana a todo", ["atencion", "x", false, false, 0], { tipo: "sin-servidor" }],
    ["atención", ["atencion", "", true, true, 0], { tipo: "atencion" }],
    ["un estado", ["sin-senal", "", true, true, 0], { tipo: "estado", estado: "sin-senal" }],
    ["todos vacío: nada", ["todos", "", true, true, 0], null],
    ["un estado sin equipos: nada", ["activo", "", true, false, 0], null],
  ])("vacío: %s", (_caso, args, esperado) => {
    expect(vacioDeLista(...args)).toStrictEqual(esperado);
  });
});

describe("los permisos de cada manejador", () => {
  const fn = () => {};
  const todos = {
    alAgregar: fn, alBloquear: fn, alDesbloquear: fn, alLocalizar: fn, alRenombrar: fn, alLiberar: () => Promise.resolve(),
    alProbarContacto: fn, alPonerMuro: fn, alCodigoSinInternet: fn, alAbrirCredito: fn, alEnviarAviso: fn, alAutorizacion: fn, alDarDeBaja: fn,
  };
  it.each<[string, string[] | undefined, string[]]>([
    ["sin lista de permisos: todos", undefined, Object.keys(todos)],
    ["ninguno", [], []],
    ["órdenes", ["equipos.ordenes"], ["alBloquear", "alDesbloquear", "alLocalizar", "alProbarContacto", "alPonerMuro", "alCodigoSinInternet", "alEnviarAviso"]],
    ["alta", ["equipos.alta"], ["alAgregar", "alAutorizacion"]],
    ["liberar y renombrar", ["equipos.liberar", "equipos.renombrar"], ["alRenombrar", "alLiberar", "alDarDeBaja"]],
    ["clientes", ["clientes.ver", "equipos.ver"], ["alAbrirCredito"]],
  ])("%s", (_caso, permisos, esperado) => {
    expect(Object.keys(permitirManejadores(todos, permisos))).toStrictEqual(esperado);
  });
});
