import { MarcaDeSesion } from "./Marco";

export function PantallaCargando() {
  return (
    <div className="sesion" aria-busy="true">
      <div className="sesion-centro sesion-preguntando">
        <MarcaDeSesion />
        <span className="rueda-chica" aria-hidden="true" />
        <span className="solo-lectores">Abriendo Morvasta</span>
      </div>
    </div>
  );
}
