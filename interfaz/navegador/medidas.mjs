// Measurements of a laid-out page, written as plain functions that run inside
// the page (Playwright's evaluate, or a WebDriver script in the real window):
// they must not close over anything outside their own body. `fallasDeTamano`
// judges their answers outside the page.

// Text cut off sideways: every visible text whose line reaches past the left
// or right edge of a box that clips it (overflow other than visible, which
// includes an ellipsis and a box scrolled sideways). Answers one line per cut
// text: the text and the class of the box that cuts it.
export function textosRecortados() {
  const cortes = [];
  const oculto = (e) => {
    for (let a = e; a !== null; a = a.parentElement) {
      const s = getComputedStyle(a);
      if (s.display === "none" || s.visibility === "hidden" || s.opacity === "0") return true;
      // Screen-reader-only text is clipped on purpose.
      if (s.clip !== "auto" && s.position === "absolute") return true;
    }
    return false;
  };
  const recorre = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let nodo = recorre.nextNode(); nodo !== null; nodo = recorre.nextNode()) {
    const texto = nodo.textContent.trim();
    const padre = nodo.parentElement;
    if (texto === "" || padre === null || padre.closest("select, option, script, style, svg") !== null || oculto(padre)) continue;
    const rango = document.createRange();
    rango.selectNodeContents(nodo);
    for (const linea of rango.getClientRects()) {
      if (linea.width === 0 || linea.height === 0) continue;
      for (let caja = padre; caja !== null && caja !== document.body; caja = caja.parentElement) {
        if (getComputedStyle(caja).overflowX === "visible") continue;
        const borde = caja.getBoundingClientRect();
        const izquierda = borde.left + caja.clientLeft;
        const derecha = izquierda + caja.clientWidth;
        if (linea.left < izquierda - 1 || linea.right > derecha + 1) {
          const nombre = caja.classList.length > 0 ? `.${[...caja.classList].join(".")}` : caja.tagName.toLowerCase();
          cortes.push(`«${texto}» cortado por ${nombre}`);
          break;
        }
      }
    }
  }
  return [...new Set(cortes)];
}

// Fields that stick out of the entry screens' card (`sesion-tarjeta`): one
// line per field, its label and by how many pixels it passes the card's
// inner edge. A select is as wide as its longest option unless its box holds
// it, which the text measure cannot see.
export function camposFueraDeSuTarjeta() {
  const fuera = [];
  for (const campo of document.querySelectorAll("input, select, textarea")) {
    const tarjeta = campo.closest(".sesion-tarjeta");
    const r = campo.getBoundingClientRect();
    if (tarjeta === null || r.width === 0) continue;
    const t = tarjeta.getBoundingClientRect();
    const s = getComputedStyle(tarjeta);
    const derecha = t.right - parseFloat(s.borderRightWidth) - parseFloat(s.paddingRight);
    const izquierda = t.left + parseFloat(s.borderLeftWidth) + parseFloat(s.paddingLeft);
    const pasa = Math.round(Math.max(r.right - derecha, izquierda - r.left));
    if (pasa > 1) fuera.push(`«${(campo.labels?.[0]?.textContent ?? campo.name).trim()}» sale ${pasa} px de su tarjeta`);
  }
  return fuera;
}

// The width of every visible field one types into, with its label, widest
// first: [{campo, ancho, maximo, area}] where `maximo` is its maxlength (or
// null) and `area` says it is a text area.
export function anchosDeCampos() {
  const campos = [...document.querySelectorAll("input, select, textarea")].filter((c) => {
    if (c.type === "checkbox" || c.type === "radio" || c.type === "file" || c.type === "hidden") return false;
    const r = c.getBoundingClientRect();
    return r.width > 0 && r.height > 0;
  });
  return campos
    .map((c) => ({
      campo: (c.labels?.[0]?.textContent ?? c.getAttribute("aria-label") ?? c.placeholder ?? c.name).trim(),
      ancho: Math.round(c.getBoundingClientRect().width),
      maximo: c.maxLength > 0 ? c.maxLength : null,
      area: c.tagName === "TEXTAREA",
    }))
    .sort((a, b) => b.ancho - a.ancho);
}

// The widest a field of `anchosDeCampos` may be: one for a sentence keeps a
// width made for reading, a box for pasted text the width of a page of text,
// one for a short figure (six characters at most) stays short.
function anchoMaximo({ maximo, area }) {
  if (area) return 1000;
  return maximo !== null && maximo <= 6 ? 340 : 700;
}

// What is wrong with one screen at one size (`donde` names both), from the
// answers of `textosRecortados` and `anchosDeCampos`: one line per fault.
export function fallasDeTamano(donde, cortes, campos, fuera = []) {
  return [
    ...cortes.map((corte) => `${donde}: ${corte}`),
    ...fuera.map((f) => `${donde}: ${f}`),
    ...campos.filter((c) => c.ancho > anchoMaximo(c)).map((c) => `${donde}: «${c.campo}» mide ${c.ancho} px (hasta ${anchoMaximo(c)})`),
  ];
}

// The focused element's focus ring, when it shows (:focus-visible), against
// every box that clips it: the ring is the element's border box grown by the
// outline's width and offset (nothing for a ring drawn inside), and a box
// whose overflow is not visible on an axis clips there to its padding box,
// for what it contains (an absolutely placed element escapes the boxes
// below its containing block, a fixed one all of them). Answers one line
// per cut: the element, the box and the pixels lost on each side.
export function anilloCortado() {
  const e = document.activeElement;
  if (e === null || e === document.body || !e.matches(":focus-visible")) return [];
  const s = getComputedStyle(e);
  if (s.outlineStyle === "none") return [];
  const crece = Math.max(0, parseFloat(s.outlineWidth) + parseFloat(s.outlineOffset));
  const r = e.getBoundingClientRect();
  const anillo = { izquierda: r.left - crece, arriba: r.top - crece, derecha: r.right + crece, abajo: r.bottom + crece };
  // A box by its classes, or its id when it has none (React's own ids change).
  const caja = (x) => `${x.tagName.toLowerCase()}${x.classList.length > 0 ? [...x.classList].map((c) => `.${c}`).join("") : x.id === "" ? "" : `#${x.id}`}`;
  const texto = (e.getAttribute("aria-label") ?? e.labels?.[0]?.textContent ?? e.textContent).trim().slice(0, 40);
  const cortes = [];
  // What places the box last met: a fixed box is held by a transformed one
  // only, an absolute one by a positioned or transformed one.
  let puesto = s.position;
  for (let a = e.parentElement; a !== null; a = a.parentElement) {
    const sa = getComputedStyle(a);
    const transformada = sa.transform !== "none";
    if (puesto === "fixed" && !transformada) continue;
    if (puesto === "absolute" && sa.position === "static" && !transformada) continue;
    puesto = sa.position === "static" && transformada ? "relative" : sa.position;
    const x = sa.overflowX !== "visible";
    const y = sa.overflowY !== "visible";
    if (!x && !y) continue;
    // The padding box from the border box as laid out, to the fraction of a
    // pixel: the client sizes are whole pixels, and a box placed at a fraction
    // would be off by up to half a pixel more than the scrolling itself.
    const b = a.getBoundingClientRect();
    const borde = { izquierda: parseFloat(sa.borderLeftWidth), arriba: parseFloat(sa.borderTopWidth), derecha: parseFloat(sa.borderRightWidth), abajo: parseFloat(sa.borderBottomWidth) };
    const barraVertical = Math.max(0, a.offsetWidth - a.clientWidth - Math.round(borde.izquierda + borde.derecha));
    const barraHorizontal = Math.max(0, a.offsetHeight - a.clientHeight - Math.round(borde.arriba + borde.abajo));
    const perdidas = {
      izquierda: x ? b.left + borde.izquierda - anillo.izquierda : 0,
      arriba: y ? b.top + borde.arriba - anillo.arriba : 0,
      derecha: x ? anillo.derecha - (b.right - borde.derecha - barraVertical) : 0,
      abajo: y ? anillo.abajo - (b.bottom - borde.abajo - barraHorizontal) : 0,
    };
    // Half a pixel or less is the engine scrolling by whole pixels.
    const lados = Object.entries(perdidas).filter(([, px]) => px > 0.5);
    if (lados.length > 0) cortes.push(`${caja(e)} «${texto}»: ${caja(a)} le corta ${lados.map(([lado, px]) => `${Math.round(px)} px ${lado}`).join(", ")}`);
  }
  return cortes;
}
