import { useRef } from "react";
import { Boton } from "../kit/Boton";
import { CampoForm } from "../kit/CampoForm";
import { LineaDeAviso } from "../kit/LineaDeAviso";
import { BloqueDeAjuste } from "./BloqueDeAjuste";
import { Contador } from "./Contador";
import { LIMITES_MARCA, largo } from "./marca";
import type { useLogo } from "./useLogo";

interface Props {
  logo: ReturnType<typeof useLogo>;
  nombreVisible: string;
  nombreEnviado: string;
  nombreNegocio: string;
  alCambiarNombre: (texto: string) => void;
  apagado: boolean;
}

export function BloqueLogo({ logo, nombreVisible, nombreEnviado, nombreNegocio, alCambiarNombre, apagado }: Props) {
  const selector = useRef<HTMLInputElement>(null);
  const { estado, ocupado, mensaje } = logo;
  const inicial = Array.from(nombreEnviado.trim())[0] ?? "?";
  return (
    <BloqueDeAjuste titulo="Logo y nombre" pista="PNG, JPG o WebP de hasta 256 KB. Sin logo, se muestra el nombre.">
      <div className="logo-fila entrada-archivo">
        <span className="logo-muestra" aria-hidden="true">
          {estado.en === "listo" ? <img src={estado.datos} alt="" /> : inicial.toUpperCase()}
        </span>
        <input
          ref={selector}
          type="file"
          accept="image/png,image/jpeg,image/webp"
          tabIndex={-1}
          aria-label="Archivo del logo"
          onChange={(e) => {
            const archivo = e.target.files?.[0];
            // Emptied so the same file can be chosen again.
            e.target.value = "";
            if (archivo !== undefined) void logo.elegir(archivo);
          }}
        />
        <Boton disabled={ocupado} onClick={() => selector.current?.click()}>
          {estado.en === "listo" ? "Cambiar el logo" : "Subir un logo"}
        </Boton>
        {(estado.en === "listo" || estado.en === "no-cargo") && (
          <Boton variante="plano" disabled={ocupado} onClick={() => void logo.quitar()}>
            Quitar
          </Boton>
        )}
      </div>
      {estado.en === "no-cargo" && mensaje === null ? (
        <LineaDeAviso tono="nota">Tu logo está guardado, pero ahora no se pudo mostrar acá. Los teléfonos lo tienen igual.</LineaDeAviso>
      ) : (
        mensaje !== null && <LineaDeAviso tono={mensaje.tono}>{mensaje.texto}</LineaDeAviso>
      )}
      <CampoForm
        etiqueta="Nombre que se ve"
        ayuda={
          <>
            {`Si lo dejás vacío va «${nombreNegocio}». `}
            <Contador largo={largo(nombreVisible.trim())} maximo={LIMITES_MARCA.nombreVisible} />
          </>
        }
      >
        {(a) => (
          <input
            {...a}
            value={nombreVisible}
            placeholder={nombreNegocio}
            maxLength={LIMITES_MARCA.nombreVisible}
            disabled={apagado}
            onChange={(e) => alCambiarNombre(e.target.value)}
          />
        )}
      </CampoForm>
    </BloqueDeAjuste>
  );
}
