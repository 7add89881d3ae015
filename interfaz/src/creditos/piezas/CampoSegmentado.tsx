import type { ReactNode } from "react";

// A labelled frame for a segmented control, which carries its own spoken label.
export function CampoSegmentado({ etiqueta, children, ayuda }: { etiqueta: ReactNode; children: ReactNode; ayuda?: ReactNode }) {
  return (
    <div className="campo-form campo-segmentado">
      <div className="rotulo-campo">{etiqueta}</div>
      {children}
      {ayuda !== undefined && ayuda !== null && ayuda !== "" && <div className="nota-campo">{ayuda}</div>}
    </div>
  );
}
