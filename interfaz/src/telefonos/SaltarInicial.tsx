import { Boton } from "../kit/Boton";

// The way past the phone's own first-run screens, for a phone already set up.
export function SaltarInicial({ cantidad, alSaltar }: { cantidad: number; alSaltar: () => void }) {
  return (
    <div className="saltar-inicial">
      <p className="saltar-titulo">¿El teléfono ya está configurado y llegaste a la pantalla de inicio?</p>
      <p>Podés saltarte las {cantidad} pantallas del asistente de fábrica, pero solo si estas tres cosas son verdad:</p>
      <ul>
        <li>NO iniciar sesión en ninguna cuenta: ni Google, ni Samsung, ni Xiaomi/Mi.</li>
        <li>SÍ conectar el WiFi.</li>
        <li>Todo lo demás (idioma, país, huella, gestos) da igual.</li>
      </ul>
      <Boton onClick={alSaltar}>Saltar esa parte</Boton>
    </div>
  );
}
