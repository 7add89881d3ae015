import type { ReactNode } from "react";

interface Props {
  etiqueta: ReactNode;
  children: ReactNode;
  ayuda?: ReactNode;
  // Shown in place of the help.
  error?: string | null;
}

// A labelled frame for a segmented control, which carries its own spoken label.
export function CampoSegmentado({ etiqueta, children, ayuda, error }: Props) {
  const hayError = error !== undefined && error !== null && error !== "";
  return (
    <div className={hayError ? "campo-form campo-segmentado con-error" : "campo-form campo-segmentado"}>
      <div className="rotulo-campo">{etiqueta}</div>
      {children}
      {hayError ? (
        <div className="nota-campo error" role="alert">
          {error}
        </div>
      ) : (
        ayuda !== undefined && ayuda !== null && ayuda !== "" && <div className="nota-campo">{ayuda}</div>
      )}
    </div>
  );
}
