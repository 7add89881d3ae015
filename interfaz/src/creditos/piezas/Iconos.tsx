// Small line icons in the current text colour.

export function IconoChat() {
  return (
    <svg width="12" height="12" viewBox="0 0 12 12" aria-hidden="true">
      <path
        d="M2 2.5h8a1 1 0 0 1 1 1v4a1 1 0 0 1-1 1H5.5L3 10.5V8.5H2a1 1 0 0 1-1-1v-4a1 1 0 0 1 1-1z"
        fill="none"
        stroke="currentColor"
        strokeWidth="1.1"
        strokeLinejoin="round"
      />
    </svg>
  );
}

export function IconoImpresora() {
  return (
    <svg width="12" height="12" viewBox="0 0 12 12" aria-hidden="true">
      <path
        d="M3 4.5V1.5h6v3M3 9H1.5V5a.5.5 0 0 1 .5-.5h8a.5.5 0 0 1 .5.5v4H9M3 7.5h6v3H3z"
        fill="none"
        stroke="currentColor"
        strokeWidth="1.1"
        strokeLinejoin="round"
      />
    </svg>
  );
}

export function IconoMas() {
  return (
    <span className="icono-mas" aria-hidden="true">
      +
    </span>
  );
}
