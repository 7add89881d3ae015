export function MarcaDeError() {
  return (
    <svg className="cierre-error" viewBox="0 0 52 52" aria-hidden="true">
      <circle cx="26" cy="26" r="24" />
      <path d="M18 18 l16 16 M34 18 l-16 16" />
    </svg>
  );
}
