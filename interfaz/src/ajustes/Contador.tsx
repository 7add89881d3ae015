// How much of a text's limit is used; past the limit it turns red.
export function Contador({ largo, maximo }: { largo: number; maximo: number }) {
  return (
    <span className={largo > maximo ? "contador pasado" : "contador"} aria-live="polite">
      {largo} de {maximo}
    </span>
  );
}
