// Prints a whole page through the web view's own print dialog, from a hidden
// frame that runs no script: the page is built from the back end's data.
const ESPERA_ANTES_DE_IMPRIMIR_MS = 150;
const ESPERA_TRAS_IMPRIMIR_MS = 500;
const LIMITE_DEL_MARCO_MS = 60_000;

// Who has the keyboard now; nobody without a page.
export function quienTieneElFoco(): Element | null {
  return typeof document === "undefined" ? null : document.activeElement;
}

// `devolverA`: who has the keyboard back once the print call returns; by
// default whoever has it now. A caller that first fetches its document
// names who had it when asked: a button disabled meanwhile has dropped it.
export function imprimirHtml(pagina: string, devolverA: Element | null = quienTieneElFoco()): void {
  if (typeof document === "undefined" || document.body === null) return;
  const marco = document.createElement("iframe");
  marco.setAttribute("aria-hidden", "true");
  marco.tabIndex = -1;
  // Same origin, so this page can call the frame's print; no scripts inside it.
  marco.setAttribute("sandbox", "allow-same-origin allow-modals");
  Object.assign(marco.style, { position: "fixed", right: "0", bottom: "0", width: "0", height: "0", border: "0", opacity: "0" });

  // The frame takes the focus to print and would keep it: the keyboard is
  // given back as soon as the print call returns, since the engine does not
  // always report "afterprint" and the frame may stay for its minute.
  // A button still disabled by its own request (the print can come first
  // on a slow machine) takes it once enabled, unless someone moved on.
  let esperaHabilitado: MutationObserver | null = null;
  const devolverFoco = () => {
    if (!(devolverA instanceof HTMLElement) || devolverA === document.body || !devolverA.isConnected) return;
    devolverA.focus();
    if (document.activeElement === devolverA || !devolverA.matches(":disabled")) return;
    esperaHabilitado = new MutationObserver(() => {
      if (devolverA.matches(":disabled")) return;
      esperaHabilitado?.disconnect();
      const activo = document.activeElement;
      if (activo === marco || activo === document.body || activo === null) devolverA.focus();
    });
    esperaHabilitado.observe(devolverA, { attributes: true, attributeFilter: ["disabled"] });
  };

  let quitado = false;
  // A print dialog that never reports its end leaves the frame for at most a minute.
  const limite = setTimeout(() => quitar(), LIMITE_DEL_MARCO_MS);
  function quitar() {
    if (quitado) return;
    quitado = true;
    clearTimeout(limite);
    esperaHabilitado?.disconnect();
    marco.remove();
  }

  marco.addEventListener(
    "load",
    () => {
      const ventana = marco.contentWindow;
      if (ventana === null) {
        quitar();
        return;
      }
      ventana.addEventListener("afterprint", () => setTimeout(quitar, ESPERA_TRAS_IMPRIMIR_MS));
      // Gives the page's fonts and logo a moment to be drawn.
      setTimeout(() => {
        try {
          ventana.focus();
          ventana.print();
        } catch {
          quitar();
        } finally {
          devolverFoco();
        }
      }, ESPERA_ANTES_DE_IMPRIMIR_MS);
    },
    { once: true },
  );
  marco.srcdoc = pagina;
  document.body.append(marco);
}
