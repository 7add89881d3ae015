import { Boton } from "../kit/Boton";
import { CampoForm } from "../kit/CampoForm";
import { LineaDeAviso } from "../kit/LineaDeAviso";
import type { MarcaDeBloqueo } from "../peticiones/sesion/negocio";
import { BloqueDeAjuste } from "./BloqueDeAjuste";
import { COLORES_DE_FABRICA, esDeFabrica, normalizarColor, revisarColores, type FormularioMarca } from "./marca";

type Color = "colorPrimario" | "colorAcento" | "colorFondo";

const CAMPOS: readonly { clave: Color; titulo: string; ayuda: string }[] = [
  { clave: "colorPrimario", titulo: "Principal", ayuda: "El título, los teléfonos y los botones." },
  { clave: "colorAcento", titulo: "Acento", ayuda: "La rayita sobre los teléfonos." },
  { clave: "colorFondo", titulo: "Fondo", ayuda: "Toda la pantalla." },
];

interface Props {
  formulario: FormularioMarca;
  marca: MarcaDeBloqueo;
  cambiar: (parcial: Partial<FormularioMarca>) => void;
  apagado: boolean;
}

export function BloqueColores({ formulario, marca, cambiar, apagado }: Props) {
  return (
    <BloqueDeAjuste
      titulo="Colores"
      pista="El principal tiene que leerse bien sobre el fondo: es el texto con el que el cliente sabe a quién llamar."
    >
      <div className="colores">
        {CAMPOS.map(({ clave, titulo, ayuda }) => (
          <CampoForm key={clave} etiqueta={titulo} ayuda={ayuda}>
            {(a) => (
              <div className="entrada-color">
                <input
                  type="color"
                  aria-label={`${titulo}: elegir de la paleta`}
                  value={(normalizarColor(formulario[clave]) ?? "#000000").toLowerCase()}
                  disabled={apagado}
                  onChange={(e) => cambiar({ [clave]: e.target.value.toUpperCase() })}
                />
                <input
                  {...a}
                  value={formulario[clave]}
                  maxLength={7}
                  spellCheck={false}
                  autoComplete="off"
                  disabled={apagado}
                  onChange={(e) => cambiar({ [clave]: e.target.value })}
                />
              </div>
            )}
          </CampoForm>
        ))}
      </div>
      {revisarColores(marca).map((p) => (
        <LineaDeAviso key={p.texto} tono={p.bloquea ? "atencion" : "nota"}>
          {p.texto}
        </LineaDeAviso>
      ))}
      {!esDeFabrica(marca) && (
        <div>
          <Boton variante="plano" disabled={apagado} onClick={() => cambiar({ ...COLORES_DE_FABRICA })}>
            Volver a los colores de fábrica
          </Boton>
        </div>
      )}
    </BloqueDeAjuste>
  );
}
