import { Boton } from "../kit/Boton";
import { CampoForm } from "../kit/CampoForm";
import { BloqueDeAjuste } from "./BloqueDeAjuste";
import { LIMITES_MARCA, type FormularioMarca, type TelefonoDelFormulario } from "./marca";

interface Props {
  formulario: FormularioMarca;
  cambiar: (parcial: Partial<FormularioMarca>) => void;
  apagado: boolean;
}

export function BloqueContacto({ formulario: f, cambiar, apagado }: Props) {
  const cambiarFila = (i: number, parcial: Partial<TelefonoDelFormulario>) =>
    cambiar({ telefonos: f.telefonos.map((t, j) => (j === i ? { ...t, ...parcial } : t)) });
  return (
    <BloqueDeAjuste
      titulo="A quién llamar"
      pista="Hasta tres teléfonos. En el equipo bloqueado cada uno se toca y abre el marcador. El WhatsApp se muestra como texto: con el equipo restringido no se puede abrir otra aplicación."
    >
      {f.telefonos.map((t, i) => (
        <div key={i} className="fila-campos marca-telefono">
          <CampoForm etiqueta={`Teléfono ${i + 1}`}>
            {(a) => (
              <input
                {...a}
                inputMode="tel"
                placeholder="2222-3333"
                maxLength={LIMITES_MARCA.numero}
                value={t.numero}
                disabled={apagado}
                onChange={(e) => cambiarFila(i, { numero: e.target.value })}
              />
            )}
          </CampoForm>
          <CampoForm etiqueta="Etiqueta (opcional)">
            {(a) => (
              <input
                {...a}
                placeholder="Cobros"
                maxLength={LIMITES_MARCA.etiqueta}
                value={t.etiqueta}
                disabled={apagado}
                onChange={(e) => cambiarFila(i, { etiqueta: e.target.value })}
              />
            )}
          </CampoForm>
          <Boton
            variante="plano"
            aria-label={`Quitar el teléfono ${i + 1}`}
            disabled={apagado}
            onClick={() => cambiar({ telefonos: f.telefonos.filter((_, j) => j !== i) })}
          >
            Quitar
          </Boton>
        </div>
      ))}
      {f.telefonos.length < LIMITES_MARCA.telefonos && (
        <div>
          <Boton disabled={apagado} onClick={() => cambiar({ telefonos: [...f.telefonos, { etiqueta: "", numero: "" }] })}>
            + Agregar un teléfono
          </Boton>
        </div>
      )}
      <CampoForm etiqueta="WhatsApp (opcional)">
        {(a) => (
          <input
            {...a}
            inputMode="tel"
            placeholder="9999-8888"
            maxLength={LIMITES_MARCA.numero}
            value={f.whatsapp}
            disabled={apagado}
            onChange={(e) => cambiar({ whatsapp: e.target.value })}
          />
        )}
      </CampoForm>
    </BloqueDeAjuste>
  );
}
