import type { ComponentPropsWithRef } from "react";

type VarianteBoton = "primario" | "suave" | "plano";

type Props = ComponentPropsWithRef<"button"> & { variante?: VarianteBoton };

// type "button" by default, so a button never submits a form by accident.
export function Boton({ variante = "suave", type = "button", className, ...resto }: Props) {
  const clases = ["boton", variante, className].filter(Boolean).join(" ");
  return <button type={type} className={clases} {...resto} />;
}
