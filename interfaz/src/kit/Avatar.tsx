// Array.from keeps a character outside the basic plane whole.
export function Avatar({ nombre }: { nombre: string }) {
  const primero = Array.from(nombre.trim())[0];
  return (
    <span className="avatar" aria-hidden="true">
      {primero === undefined ? "?" : primero.toUpperCase()}
    </span>
  );
}
