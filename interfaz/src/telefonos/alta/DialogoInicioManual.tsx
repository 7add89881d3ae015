import { useRef, useState } from "react";
import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import type { DatosDeAlta } from "../../peticiones/altas";
import type { Credito } from "../../peticiones/creditos/registros";
import { BloqueImpedimento } from "./BloqueImpedimento";
import { CampoEtiqueta } from "./CampoEtiqueta";
import { CONSENTIMIENTO_INICIAL, datosDeAlta } from "./consentimiento";
import { ElegirMarca } from "./ElegirMarca";
import { FormularioDeConsentimiento } from "./FormularioDeConsentimiento";
import { fabricanteDeMarca } from "./marcas";

interface Props {
  creditos: readonly Credito[] | null;
  hoy: string;
  alImprimirClausula?: () => void;
  impedimentoDelNegocio: string | null;
  alEmpezar: (fabricante: string, etiqueta: string, datos: DatosDeAlta) => void;
  alCerrar: () => void;
}

// "Agregar equipo" with nothing on the cable: the guide starts from the
// chosen brand, and picks the phone up once it shows.
export function DialogoInicioManual({ creditos, hoy, alImprimirClausula, impedimentoDelNegocio, alEmpezar, alCerrar }: Props) {
  const [marca, setMarca] = useState<string | null>(null);
  const [etiqueta, setEtiqueta] = useState("");
  const [valor, setValor] = useState(CONSENTIMIENTO_INICIAL);
  const campo = useRef<HTMLInputElement>(null);
  const fabricante = fabricanteDeMarca(marca);
  const listo = fabricante !== null && etiqueta.trim() !== "" && valor.firmado && impedimentoDelNegocio === null;
  const empezar = () => {
    if (listo) alEmpezar(fabricante, etiqueta.trim(), datosDeAlta(valor, hoy));
  };
  const falta = marca !== null && etiqueta.trim() !== "" && !valor.firmado;
  return (
    <Dialogo
      titulo="Conectá un teléfono, o empezá la guía sin él"
      ancho="ancho"
      primerFoco={campo}
      alCerrar={alCerrar}
      alAceptar={listo ? empezar : undefined}
      pie={
        <>
          <Boton onClick={alCerrar}>Ahora no</Boton>
          <Boton
            variante="primario"
            disabled={!listo}
            title={falta ? "Marcá que el cliente firmó la autorización de bloqueo" : undefined}
            onClick={empezar}
          >
            Empezar la guía
          </Boton>
        </>
      }
    >
      <p>
        No vemos ningún teléfono conectado. Si conectás uno con el cable USB y ya tiene la depuración encendida, el aviso salta
        solo.
      </p>
      <p>
        <strong>¿El equipo es nuevo, recién sacado de la caja?</strong> Es normal que la computadora no lo vea: un teléfono sin
        configurar no puede hablar por el cable hasta que la propia guía lo habilita. Elegí la marca y empezá igual; cuando el
        teléfono aparezca, la guía lo reconoce sola.
      </p>
      {impedimentoDelNegocio !== null && <BloqueImpedimento texto={impedimentoDelNegocio} />}
      <CampoEtiqueta ref={campo} valor={etiqueta} alCambiar={setEtiqueta} />
      <ElegirMarca elegida={marca} alElegir={setMarca} />
      <FormularioDeConsentimiento valor={valor} alCambiar={setValor} creditos={creditos} alImprimirClausula={alImprimirClausula} />
    </Dialogo>
  );
}
