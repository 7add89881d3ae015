import { useId, type ReactNode } from "react";

interface Props {
  titulo: string;
  pista?: ReactNode;
  className?: string;
  children?: ReactNode;
}

export function BloqueDeAjuste({ titulo, pista, className, children }: Props) {
  const id = useId();
  return (
    <section className={className === undefined ? "bloque-ajuste" : `bloque-ajuste ${className}`} aria-labelledby={id}>
      <h3 id={id}>{titulo}</h3>
      {pista !== undefined && <p className="bloque-pista">{pista}</p>}
      {children}
    </section>
  );
}
