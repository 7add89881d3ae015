import type { ReactNode } from "react";

// Stands in for a view still to be built, naming its section.
export function VistaPendiente({ titulo, children }: { titulo: string; children?: ReactNode }) {
  return (
    <section className="vista-pendiente" aria-label={titulo}>
      <h2>{titulo}</h2>
      <p>Esta parte de Morvasta todavía no está lista.</p>
      {children}
    </section>
  );
}
