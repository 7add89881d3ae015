import type { FormEvent, ReactNode } from "react";

// Submitted by its button or Enter, never by the browser itself: the page
// policy forbids form actions, and the checks are the screen's own.
export function Formulario({ alEnviar, children }: { alEnviar: () => void; children: ReactNode }) {
  const enviar = (e: FormEvent) => {
    e.preventDefault();
    alEnviar();
  };
  return (
    <form className="sesion-form" noValidate onSubmit={enviar}>
      {children}
    </form>
  );
}
