// The signed-in idle floor's page: the endless animations a screen runs,
// read from the screen itself, redrawn alone on a bare page.

// Run inside the program's page (WebDriver execute/sync): every endless
// animation with its target's box, colours, the keyframes it plays and
// whether it plays or stands paused.
export const SONDA_DE_ANIMACIONES = `
  const reglas = new Map();
  for (const hoja of document.styleSheets)
    for (const r of hoja.cssRules) if (r.type === CSSRule.KEYFRAMES_RULE) reglas.set(r.name, r.cssText);
  const lista = [];
  for (const a of document.getAnimations()) {
    if (a.effect.getTiming().iterations !== Infinity || !a.animationName) continue;
    const t = a.effect.target;
    const cs = getComputedStyle(t);
    const r = t.getBoundingClientRect();
    const i = Math.max(0, cs.animationName.split(", ").indexOf(a.animationName));
    const de = (propiedad) => { const v = propiedad.split(", "); return v[Math.min(i, v.length - 1)]; };
    lista.push({
      nombre: a.animationName,
      fotogramas: reglas.get(a.animationName) ?? "",
      duracion: de(cs.animationDuration),
      curva: de(cs.animationTimingFunction),
      retardo: de(cs.animationDelay),
      direccion: de(cs.animationDirection),
      estado: a.playState === "paused" ? "paused" : "running",
      x: Math.round(r.left), y: Math.round(r.top), ancho: r.width, alto: r.height,
      fondo: cs.backgroundColor, borde: cs.border, radio: cs.borderRadius,
    });
  }
  return { lista, alto: document.documentElement.clientHeight };`;

// A page holding each animated box where the screen holds it, inside a
// scroller the window's size: those below the fold stay off screen, as in
// the program's lists. The hidden, unfocused field is only what the painted
// hook waits for.
export function paginaDeAnimaciones({ lista, alto }) {
  const fotogramas = [...new Set(lista.map((a) => a.fotogramas))].join("\n");
  const fondo = Math.max(alto, ...lista.map((a) => a.y + a.alto)) + 40;
  const caja = (a) =>
    `<span style="position:absolute;left:${a.x}px;top:${a.y}px;width:${a.ancho}px;height:${a.alto}px;` +
    `background:${a.fondo};border:${a.borde};border-radius:${a.radio};box-sizing:border-box;` +
    `animation:${a.nombre} ${a.duracion} ${a.curva} ${a.retardo} infinite ${a.direccion} ${a.estado}"></span>`;
  return `<!doctype html>
<html lang="es"><head><meta charset="UTF-8"><title>Animaciones</title>
<style>${fotogramas}
body{margin:0;overflow:hidden}
.lista{position:absolute;inset:0;overflow:auto}</style></head>
<body><div class="lista"><div style="position:relative;height:${fondo}px">
<input style="position:absolute;left:-200px" aria-hidden="true">
${lista.map(caja).join("\n")}
</div></div></body></html>
`;
}
