import { Boton } from "../../kit/Boton";

interface Props {
  hayRegistro: boolean;
  alAutorizacion?: () => void;
}

// Why a position cannot be asked for, and how that changes.
export function SinAutorizacion({ hayRegistro, alAutorizacion }: Props) {
  return (
    <div className="espera espera-mal" role="status">
      <div className="espera-rotulo">Sin autorización de localización</div>
      <p>
        {hayRegistro
          ? "El cliente no firmó la autorización de localización, así que no se puede pedir dónde está este equipo."
          : "Este equipo se dio de alta sin anotar lo que firmó el cliente, así que no se puede pedir dónde está."}
        {alAutorizacion !== undefined
          ? " Si la firmó después, anotalo y vas a poder pedirla."
          : " Si la firmó después, un administrador lo anota en «Autorización del cliente»."}
      </p>
      {alAutorizacion !== undefined && <Boton onClick={alAutorizacion}>Anotar la autorización</Boton>}
    </div>
  );
}
