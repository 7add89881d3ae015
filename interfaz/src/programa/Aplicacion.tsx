import { useEffect, useState, type MouseEvent } from "react";
import { esEscritorio, escuchar, invocarComando, operarVentana } from "../peticiones/host";

interface VersionDelPrograma {
  version: string;
}

const botonesVentana = [
  { op: "minimizar", etiqueta: "Minimizar", simbolo: "–" },
  { op: "alternarMaximizado", etiqueta: "Maximizar", simbolo: "□" },
  { op: "cerrar", etiqueta: "Cerrar", simbolo: "×" },
] as const satisfies readonly { op: OperacionVentana; etiqueta: string; simbolo: string }[];

function BarraVentana() {
  // The desktop window has no native frame: the bar itself moves it, except over its buttons.
  const alPulsar = (e: MouseEvent<HTMLElement>) => {
    if (e.button === 0 && !(e.target instanceof Element && e.target.closest("button"))) {
      void operarVentana("arrastrar");
    }
  };
  return (
    <header onMouseDown={alPulsar}>
      <h1>Morvasta</h1>
      {botonesVentana.map(({ op, etiqueta, simbolo }) => (
        <button key={op} type="button" aria-label={etiqueta} onClick={() => void operarVentana(op)}>
          {simbolo}
        </button>
      ))}
    </header>
  );
}

export function Aplicacion() {
  const [escritorio] = useState(esEscritorio);
  const [version, setVersion] = useState<string | null>(null);
  const [sesionVencida, setSesionVencida] = useState(false);

  useEffect(() => {
    if (!escritorio) return;
    let vigente = true;
    invocarComando<VersionDelPrograma>("version_del_programa", {}).then(
      (respuesta) => {
        if (vigente) setVersion(respuesta.version);
      },
      // While the host is young this command may fail; its text is shown as it came.
      (error: unknown) => {
        if (vigente) setVersion(String(error));
      },
    );
    const soltar = escuchar("sesion-vencida", () => setSesionVencida(true));
    return () => {
      vigente = false;
      soltar();
    };
  }, [escritorio]);

  if (!escritorio) {
    return (
      <main>
        <h1>Morvasta</h1>
        <p>Versión web</p>
      </main>
    );
  }
  return (
    <>
      <BarraVentana />
      <main>
        <p>{version ?? "…"}</p>
        {sesionVencida && <p role="alert">Sesión vencida</p>}
      </main>
    </>
  );
}
