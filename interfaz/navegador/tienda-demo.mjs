// What the size tests show of the stand-in's demo shop, read through its API
// (`api(ruta)` answers the route's JSON) with the owner's session.
export const DUENA_DEMO = { correo: "duena@demo.example", clave: "demo-1234" };

// The credit in mora with payments, late fees, paid instalments and a phone
// locked for them whose instalments are largest (every column of its tables
// and every action on its phone has something to show, as wide as the shop
// has it), and a client to sell to.
export async function muestraDeLaTienda(api) {
  let credito = null;
  for (const { id } of (await api("/api/creditos?estado=EN_MORA")).items) {
    const c = await api(`/api/creditos/${id}`);
    const completo =
      c.pagos.length > 0 &&
      c.cuotas.some((q) => q.recargo > 0) &&
      c.cuotas.some((q) => q.estado === "PAGADA") &&
      c.equipos.some((e) => e.estado === "restringido" && !e.liberado);
    if (completo && (credito === null || c.cuotas[0].monto > credito.cuotas[0].monto)) credito = c;
  }
  if (credito === null) throw new Error("the demo shop has no credit in mora with payments, late fees and a locked phone");
  // The shop's clients are drawn anew each day: an "Ángel" when the day has one.
  const [cliente] = [...(await api(`/api/clientes?q=${encodeURIComponent("Ángel")}`)).items, ...(await api("/api/clientes")).items];
  return { credito, cliente };
}
