import { CampoForm } from "../kit/CampoForm";
import { Casilla } from "../kit/Casilla";
import { BloqueDeAjuste } from "./BloqueDeAjuste";
import { Contador } from "./Contador";
import { LIMITES_MARCA, largo, type FormularioMarca } from "./marca";

interface Props {
  formulario: FormularioMarca;
  cambiar: (parcial: Partial<FormularioMarca>) => void;
  apagado: boolean;
}

const MENSAJES = [
  {
    clave: "mensajeBloqueo",
    etiqueta: "Mensaje de la pantalla",
    ayuda: "Si lo dejás vacío se usa el de fábrica. Sin acusar a nadie: lo puede ver cualquiera que agarre el teléfono. ",
  },
  {
    clave: "mensajePago",
    etiqueta: "Dónde y cómo pagar",
    ayuda: "Por ejemplo: «Pagá en la tienda o por depósito a la cuenta 123-456». ",
  },
] as const;

export function BloqueMensajes({ formulario: f, cambiar, apagado }: Props) {
  return (
    <BloqueDeAjuste titulo="Mensajes">
      {MENSAJES.map(({ clave, etiqueta, ayuda }) => (
        <CampoForm
          key={clave}
          etiqueta={etiqueta}
          ayuda={
            <>
              {ayuda}
              <Contador largo={largo(f[clave].trim())} maximo={LIMITES_MARCA.mensaje} />
            </>
          }
        >
          {(a) => (
            <textarea
              {...a}
              rows={3}
              maxLength={LIMITES_MARCA.mensaje}
              value={f[clave]}
              disabled={apagado}
              onChange={(e) => cambiar({ [clave]: e.target.value })}
            />
          )}
        </CampoForm>
      ))}
      <Casilla marcada={f.mostrarMonto} alCambiar={(mostrarMonto) => cambiar({ mostrarMonto })} deshabilitada={apagado}>
        Mostrar cuánto debe para ponerse al día y cuándo vence la próxima cuota. Si no lo marcás, el teléfono no muestra
        ningún monto.
      </Casilla>
    </BloqueDeAjuste>
  );
}
