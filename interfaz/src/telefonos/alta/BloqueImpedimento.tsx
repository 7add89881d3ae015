export function BloqueImpedimento({ texto }: { texto: string }) {
  return (
    <div className="bloque-marca" role="status">
      <strong>Hoy no se pueden dar de alta equipos</strong>
      <p>{texto}</p>
    </div>
  );
}
