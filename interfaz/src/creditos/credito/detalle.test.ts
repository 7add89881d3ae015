import { describe, expect, it } from "vitest";
import type { CreditoDetalle, EquipoDelCredito, Gestion, Pago } from "../../peticiones/creditos/registros";
import { leerCreditoDetalle } from "../../peticiones/creditos/registros";
import { leerEquipo } from "../../peticiones/equipos/equipo";
import { formatearMonto } from "../../peticiones/dinero";
import { HOY } from "../../pruebas/datosDePrueba";
import { revisarEdicion } from "./cambios";
import { bandaDePagado, filasDeResumen, lineaDeGestion, notaDeBloqueo, pagosEnOrden } from "./detalle";

const L = (m: number) => formatearMonto(m, "HN");
const equipo = (id: string, cambios: Partial<EquipoDelCredito> = {}): EquipoDelCredito => ({ id, nombre: `Equipo ${id}`, estado: "activo", liberado: false, ...cambios });
const credito = (cambios: Record<string, unknown> = {}): CreditoDetalle =>
  ({ ...leerCreditoDetalle({ id: "c1", codigo: "C-0001", cliente: { id: "k", nombre: "Ana" }, estadoCobro: "EN_MORA" }), ...cambios }) as CreditoDetalle;

describe("la banda de un crédito pagado", () => {
  it.each<[string, EquipoDelCredito[], string[], string, boolean]>([
    ["nunca tuvo equipo (importado): no habla de liberar", [], [], "Terminó de pagar.", false],
    ["su equipo ya está liberado", [equipo("a", { liberado: true })], [], "Terminó de pagar. El equipo ya está liberado.", false],
    ["uno con la liberación en camino", [equipo("a")], ["a"], "Terminó de pagar. La liberación va en camino: el equipo queda libre en cuanto el teléfono la confirme.", false],
    ["dos en camino", [equipo("a"), equipo("b")], ["a", "b"], "Terminó de pagar. La liberación va en camino: los equipos quedan libres en cuanto el teléfono la confirme.", false],
    ["uno administrado", [equipo("a")], [], "Terminó de pagar. El equipo sigue administrado hasta que lo liberes.", true],
    ["dos, uno en camino", [equipo("a"), equipo("b"), equipo("c")], ["a"], "Terminó de pagar. Los 2 equipos siguen administrados hasta que lo liberes.", true],
  ])("%s", (_caso, equipos, pendientes, texto, ofrece) => {
    expect(bandaDePagado(credito({ estadoCobro: "PAGADO", equipos }), new Set(pendientes))).toStrictEqual({ texto, ofreceLiberar: ofrece });
  });
});

describe("la nota de bloqueo por mora", () => {
  const dos = [equipo("a", { nombre: "Galaxy A15", bloqueadoPorMora: true, estado: "restringido" }), equipo("b", { nombre: "Redmi 13C", bloqueadoPorMora: false })];
  it.each<[string, Record<string, unknown>, string, boolean, string | null]>([
    ["uno de dos bloqueado, en mora", { equipos: dos }, "EN_MORA", true, "Bloqueado por mora: Galaxy A15. Se desbloquea solo cuando el crédito salga de la mora."],
    ["todos por la marca del crédito, atrasado", { equipos: [equipo("a")], bloqueadoPorMora: true }, "ATRASADO", true, "Bloqueado por mora. Se desbloquea solo cuando un pago lo ponga al día."],
    ["al día y todavía bloqueado", { equipos: [equipo("a")], bloqueadoPorMora: true }, "AL_DIA", true, "Bloqueado por mora. Ya no tiene cuotas vencidas: el próximo pago no lo desbloquea solo. Si ya corresponde, desbloquealo desde acá."],
    ["sin desbloqueo al pagar", { equipos: [equipo("a")], bloqueadoPorMora: true }, "EN_MORA", false, "Bloqueado por mora. Cuando se ponga al día, desbloquealo desde acá."],
    ["nadie bloqueado", { equipos: [equipo("a", { bloqueadoPorMora: false })], bloqueadoPorMora: true }, "EN_MORA", true, null],
    ["un liberado no cuenta", { equipos: [equipo("a", { liberado: true })], bloqueadoPorMora: true }, "EN_MORA", true, null],
  ])("%s", (_caso, cambios, estado, alPagar, texto) => {
    expect(notaDeBloqueo(credito(cambios), [], estado, alPagar)).toBe(texto);
  });

  it("sin marca propia en el crédito, vale la de la lista de equipos", () => {
    const lista = [{ ...leerEquipo({ id: "b" }), bloqueadoPorMora: true }];
    expect(notaDeBloqueo(credito({ equipos: [equipo("a", { nombre: "A" }), equipo("b", { nombre: "B" })] }), lista, "EN_MORA", true)).toBe(
      "Bloqueado por mora: B. Se desbloquea solo cuando el crédito salga de la mora.",
    );
  });
});

it("los pagos, del más nuevo al más viejo; en el mismo instante, el número más alto primero", () => {
  const pago = (id: string, registradoAt: string, numero: number) => ({ id, registradoAt, numero }) as Pago;
  const orden = pagosEnOrden([pago("a", "2026-03-01T10:00:00Z", 1), pago("b", "2026-03-02T10:00:00Z", 2), pago("c", "2026-03-02T10:00:00Z", 3)]);
  expect(orden.map((p) => p.id)).toStrictEqual(["c", "b", "a"]);
});

it.each<[string, Partial<Gestion>, string]>([
  ["promesa con monto", { tipo: "LLAMADA", resultado: "PROMESA", promesaFecha: "2026-03-13", promesaMonto: 30000 }, `Llamada: prometió pagar ${L(30000)} el 13 mar 2026`],
  ["promesa sin monto", { tipo: "VISITA", resultado: "PROMESA", promesaFecha: "2026-03-13" }, "Visita: prometió pagar el 13 mar 2026"],
  ["no contestó", { tipo: "WHATSAPP", resultado: "NO_CONTESTA" }, "WhatsApp: no contestó"],
  ["canal y resultado desconocidos", { tipo: "FAX", resultado: "RARO" }, "Gestión: otro"],
])("la línea de una gestión: %s", (_caso, g, texto) => {
  expect(lineaDeGestion(g as Gestion, "HN")).toBe(texto);
});

describe("el resumen", () => {
  it("muestra cada fila solo con su condición", () => {
    const c = credito({
      total: 100000,
      saldo: 40000,
      vencido: 10000,
      diasAtraso: 5,
      saldoAFavor: 0,
      pausaBloqueoHasta: HOY,
      totales: { pagado: 60000, saldoInicial: 0, descontado: 500, recargos: 300, recargosPendientes: 100, condonado: 0 },
    });
    expect(filasDeResumen(c, HOY, "HN").map((f) => [f.etiqueta, f.valor])).toStrictEqual([
      ["Total del crédito", L(100000)],
      ["Pagado", L(60000)],
      ["Descuentos", L(500)],
      ["Saldo", L(40000)],
      ["Vencido", L(10000)],
      ["Recargos", `${L(300)} (${L(100)} sin pagar)`],
      ["Días de atraso", "5"],
      ["Sin bloqueo automático hasta", "11 mar 2026"],
    ]);
  });

  it("una pausa vencida o un crédito cerrado no la muestran", () => {
    const etiquetas = (c: CreditoDetalle) => filasDeResumen(c, HOY, "HN").map((f) => f.etiqueta);
    expect(etiquetas(credito({ pausaBloqueoHasta: "2026-03-10" }))).not.toContain("Sin bloqueo automático hasta");
    expect(etiquetas(credito({ pausaBloqueoHasta: "2026-03-20", estadoCobro: "PAGADO" }))).not.toContain("Sin bloqueo automático hasta");
  });
});

describe("lo que manda la edición", () => {
  const inicio = { articulo: "Samsung A15", notas: "Paga los viernes", bloqueoAutomatico: true, deviceIds: ["a", "b"] };
  it.each<[string, Partial<typeof inicio>, Record<string, unknown>]>([
    ["vaciar las notas manda solo notas null", { notas: "   " }, { notas: null }],
    ["el mismo artículo con espacios no cambia nada", { articulo: "  Samsung A15 " }, {}],
    ["los mismos equipos en otro orden no cambian", { deviceIds: ["b", "a"] }, {}],
    ["sacar un equipo manda la lista entera", { deviceIds: ["b"] }, { deviceIds: ["b"] }],
    ["apagar el bloqueo", { bloqueoAutomatico: false }, { bloqueoAutomatico: false }],
    ["un artículo nuevo, recortado", { articulo: " Redmi 13C " }, { articulo: "Redmi 13C" }],
  ])("%s", (_caso, cambios, esperado) => {
    const r = revisarEdicion(inicio, { ...inicio, ...cambios });
    expect(r.errores).toStrictEqual({});
    expect(r.cambios).toStrictEqual(esperado);
  });

  it.each([
    [{ articulo: "  " }, { articulo: "Escribí qué se vendió, por ejemplo el modelo del teléfono." }],
    [{ articulo: "x".repeat(121) }, { articulo: "Hasta 120 letras." }],
    [{ notas: "n".repeat(1001) }, { notas: "Hasta 1000 letras." }],
  ])("errores: %j", (cambios, errores) => {
    expect(revisarEdicion(inicio, { ...inicio, ...cambios }).errores).toStrictEqual(errores);
  });
});
