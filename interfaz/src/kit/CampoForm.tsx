import { useId, type ReactNode } from "react";

interface AtributosControl {
  id: string;
  "aria-invalid"?: true;
  "aria-describedby"?: string;
}

interface Props {
  etiqueta: ReactNode;
  error?: string | null;
  ayuda?: ReactNode;
  className?: string;
  children: (atributos: AtributosControl) => ReactNode;
}

// A labelled control with one note under it: the error, else the help text.
export function CampoForm({ etiqueta, error, ayuda, className, children }: Props) {
  const id = useId();
  const notaId = `${id}-nota`;
  const hayError = error !== undefined && error !== null && error !== "";
  const hayAyuda = ayuda !== undefined && ayuda !== null && ayuda !== "";
  const atributos: AtributosControl = { id };
  if (hayError) atributos["aria-invalid"] = true;
  if (hayError || hayAyuda) atributos["aria-describedby"] = notaId;
  const clases = ["campo-form", hayError ? "con-error" : "", className ?? ""].filter(Boolean).join(" ");
  return (
    <div className={clases}>
      <label htmlFor={id}>{etiqueta}</label>
      {children(atributos)}
      {hayError ? (
        <div id={notaId} className="nota-campo error">
          {error}
        </div>
      ) : (
        hayAyuda && (
          <div id={notaId} className="nota-campo">
            {ayuda}
          </div>
        )
      )}
    </div>
  );
}
