import { Component, type ErrorInfo, type ReactNode } from "react";
import { LARGO_PILA, anotarEnDiario } from "../peticiones/diario";

interface Estado {
  motivo: string | null;
}

function motivoDe(error: unknown): string {
  if (error instanceof Error) return error.message;
  try {
    return String(error);
  } catch {
    return Object.prototype.toString.call(error);
  }
}

// Around the whole interface: a screen that fails to draw leaves a calm
// message instead of a blank window, and is written to the journal. Only a
// class component can catch a rendering failure.
export class RedDeSeguridad extends Component<{ children: ReactNode }, Estado> {
  override state: Estado = { motivo: null };

  static getDerivedStateFromError(error: unknown): Estado {
    return { motivo: motivoDe(error) };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    anotarEnDiario("error", "ventana.pantalla_rota", {
      motivo: motivoDe(error),
      pila: (error instanceof Error && typeof error.stack === "string" ? error.stack : "").slice(0, LARGO_PILA),
      componentes: (info.componentStack ?? "").slice(0, LARGO_PILA),
    });
  }

  override render(): ReactNode {
    if (this.state.motivo === null) return this.props.children;
    return (
      <div className="red-de-seguridad" role="alert">
        <h1>Morvasta se quedó a medias</h1>
        <p>
          Algo falló al dibujar esta pantalla. <strong>Ningún teléfono se desbloquea por esto</strong>: los equipos que
          ya están puestos siguen igual.
        </p>
        <p>Cerrá el programa y volvé a abrirlo. Si vuelve a pasar, avisale a Brenik.</p>
        <code>{this.state.motivo}</code>
      </div>
    );
  }
}
