interface Props {
  enviando: boolean;
  texto: string;
  enviandoTexto?: string;
}

export function TextoEnviando({ enviando, texto, enviandoTexto = "Enviando…" }: Props) {
  if (!enviando) return <>{texto}</>;
  return (
    <>
      <span className="giro-boton" aria-hidden="true" />
      {enviandoTexto}
    </>
  );
}
