// An endless animation scrolled out of sight still makes the engine draw a
// frame at every tick, for nothing anyone sees. Elements given this as their
// ref are marked while none of them shows, and the style sheet pauses the
// animation of a marked element; it plays again as soon as it shows.
let observador: IntersectionObserver | null = null;

function compartido(): IntersectionObserver | null {
  if (typeof IntersectionObserver !== "function") return null;
  observador ??= new IntersectionObserver((entradas) => {
    for (const e of entradas) e.target.toggleAttribute("data-fuera-de-vista", !e.isIntersecting);
  });
  return observador;
}

export function pausarFueraDeVista(elemento: Element | null) {
  const o = compartido();
  if (elemento === null || o === null) return undefined;
  o.observe(elemento);
  return () => o.unobserve(elemento);
}
