import type { ReactNode } from "react";

// Tells screen-reader users what a sighted user sees change elsewhere.
export function AvisoParaLectores({ children, urgente = false }: { children?: ReactNode; urgente?: boolean }) {
  return (
    <span className="solo-lectores" role="status" aria-live={urgente ? "assertive" : "polite"}>
      {children}
    </span>
  );
}
