// A section still to be built, named in the menu so its place is known.
export function SeccionPendiente({ titulo }: { titulo: string }) {
  return (
    <div className="vista-pendiente" role="region" aria-label={titulo}>
      <h2>{titulo}</h2>
      <p>Esta parte de Morvasta todavía no está lista.</p>
    </div>
  );
}
