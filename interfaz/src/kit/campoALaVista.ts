// A field that takes the focus shows whole, with its label, inside every
// box that clips it and clear of whatever stays stuck over it (a sticky
// bar, the save bar at a form's foot). The engine's own scrolling stops at
// the field's edge, leaves the label out and knows nothing of those bars.

const CAMPOS = "input:not([type=hidden]), select, textarea";
// Room left between the field and the edge it is brought to.
const HOLGURA = 8;

interface Franja {
  arriba: number;
  abajo: number;
}

const recorta = (e: Element) => getComputedStyle(e).overflowY !== "visible";
const sePuedeDesplazar = (e: Element) => /auto|scroll|overlay/.test(getComputedStyle(e).overflowY);

function cajasQueRecortan(campo: Element): HTMLElement[] {
  const cajas: HTMLElement[] = [];
  for (let e = campo.parentElement; e !== null && e !== document.body; e = e.parentElement) if (recorta(e)) cajas.push(e);
  return cajas;
}

// The part of the window where the field can be seen.
function franjaVisible(cajas: HTMLElement[]): Franja {
  let franja = { arriba: 0, abajo: window.innerHeight };
  for (const caja of cajas) {
    const r = caja.getBoundingClientRect();
    const arriba = r.top + caja.clientTop;
    franja = { arriba: Math.max(franja.arriba, arriba), abajo: Math.min(franja.abajo, arriba + caja.clientHeight) };
  }
  return franja;
}

// The field and its labels, as one band of the window.
function bandaDe(partes: Element[]): Franja & { izquierda: number; derecha: number } {
  const rs = partes.map((p) => p.getBoundingClientRect()).filter((r) => r.height > 0);
  return {
    arriba: Math.min(...rs.map((r) => r.top)),
    abajo: Math.max(...rs.map((r) => r.bottom)),
    izquierda: Math.min(...rs.map((r) => r.left)),
    derecha: Math.max(...rs.map((r) => r.right)),
  };
}

// The visible band, less what is stuck over the field's corners.
function franjaLibre(partes: Element[], banda: ReturnType<typeof bandaDe>, visible: Franja): Franja {
  const libre = { ...visible };
  for (const y of [banda.arriba + 1, banda.abajo - 1]) {
    if (y < visible.arriba || y >= visible.abajo) continue;
    for (const x of [banda.izquierda + 1, banda.derecha - 1]) {
      const encima = document.elementFromPoint(x, y);
      if (encima === null || partes.some((p) => p.contains(encima) || encima.contains(p))) continue;
      const r = encima.getBoundingClientRect();
      if (r.top <= visible.arriba + 1) libre.arriba = Math.max(libre.arriba, r.bottom);
      else if (r.bottom >= visible.abajo - 1) libre.abajo = Math.min(libre.abajo, r.top);
    }
  }
  return libre;
}

// Scrolls the boxes, innermost first, until `cuanto` pixels are done.
function desplazar(cajas: HTMLElement[], cuanto: number): void {
  let falta = cuanto;
  for (const caja of [...cajas.filter(sePuedeDesplazar), document.scrollingElement]) {
    if (caja === null || Math.abs(falta) < 1) return;
    const antes = caja.scrollTop;
    caja.scrollTop = antes + falta;
    falta -= caja.scrollTop - antes;
  }
}

function mostrarCampoEntero(campo: HTMLElement): void {
  const partes = [campo, ...Array.from((campo as HTMLInputElement).labels ?? [])];
  const cajas = cajasQueRecortan(campo);
  const banda = bandaDe(partes);
  if (!Number.isFinite(banda.arriba)) return;
  const libre = franjaLibre(partes, banda, franjaVisible(cajas));
  const sobraArriba = banda.arriba - (libre.arriba + HOLGURA);
  const faltaAbajo = banda.abajo - (libre.abajo - HOLGURA);
  // Its top first: a field taller than the band shows where it starts.
  if (sobraArriba < 0) desplazar(cajas, sobraArriba);
  else if (faltaAbajo > 0) desplazar(cajas, Math.min(faltaAbajo, sobraArriba));
}

// Once, at start: every field focused from then on, by the keyboard, a
// click or the program, once the engine has done its own scrolling.
export function mantenerCamposALaVista(): void {
  document.addEventListener("focusin", (evento) => {
    const campo = evento.target;
    if (!(campo instanceof HTMLElement) || !campo.matches(CAMPOS)) return;
    requestAnimationFrame(() => {
      if (document.activeElement === campo) mostrarCampoEntero(campo);
    });
  });
}
