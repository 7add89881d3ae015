export function LineaDeError({ texto }: { texto: string | null }) {
  if (texto === null || texto === "") return null;
  return (
    <p className="sesion-error" role="alert">
      {texto}
    </p>
  );
}
