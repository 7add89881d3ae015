import type { ReactNode } from "react";

export type TonoDeAviso = "atencion" | "listo" | "nota";

// A one-line outcome or warning; only "atencion" interrupts a screen reader.
export function LineaDeAviso({ tono, children }: { tono: TonoDeAviso; children: ReactNode }) {
  return (
    <p className={`aviso-linea ${tono}`} role={tono === "atencion" ? "alert" : "status"}>
      {children}
    </p>
  );
}
