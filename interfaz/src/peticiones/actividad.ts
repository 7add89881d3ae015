// Tells the host's device watcher whether anyone is looking at the window, so
// it can probe less often while the window is hidden or in the background.
import { llamarHost } from "./host";

export function informarActividad(): () => void {
  let enviado: boolean | null = null;
  const enviar = (activa: boolean) => {
    enviado = activa;
    llamarHost("ritmo_vigilante", { activa }).catch(() => {});
  };
  const evaluar = () => {
    const activa = document.visibilityState === "visible" && document.hasFocus();
    if (activa !== enviado) enviar(activa);
  };
  window.addEventListener("focus", evaluar);
  window.addEventListener("blur", evaluar);
  document.addEventListener("visibilitychange", evaluar);
  evaluar();
  // The watcher must never stay slowed once nobody follows the phones.
  return () => {
    window.removeEventListener("focus", evaluar);
    window.removeEventListener("blur", evaluar);
    document.removeEventListener("visibilitychange", evaluar);
    enviar(true);
  };
}
