// Forgiving late fees or discounting the balance; both are limited to what the
// credit allows and leave who did it and why. After it, the dialog shows the
// balance as it stands.
import { useRef, useState } from "react";
import { Boton } from "../../kit/Boton";
import { CampoDinero } from "../../kit/CampoDinero";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import { registrarAjuste, type MovimientoDeCobro } from "../../peticiones/creditos/llamadas";
import type { TipoDeAjuste } from "../../peticiones/creditos/enumeraciones";
import type { CreditoDetalle } from "../../peticiones/creditos/registros";
import { formatearMonto, montoParaCampo } from "../../peticiones/dinero";
import { siYaSeRegistro, useClaveDeEnvio } from "../dialogos/claveDeEnvio";
import { CampoMotivo, useMotivo } from "../dialogos/CampoMotivo";
import { PieDeEnvio } from "../dialogos/PieDeEnvio";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { PanelDeAcciones } from "../piezas/PanelDeAcciones";
import { maximoPermitido } from "../reglas/montos";
import { maximoDeAjuste, revisarAjuste } from "../reglas/motivos";
import { claveDe, type SesionDeCobro } from "../sesionDeCobro";

const TEXTOS = {
  CONDONACION: {
    titulo: "Perdonar recargos",
    monto: "¿Cuánto de recargos se perdona?",
    explicacion: "Perdonar toca solo los recargos por atraso, nunca las cuotas. Queda registrado quién lo hizo y por qué.",
    placeholder: "Ej. pagó con un día de atraso por un feriado",
    boton: "Perdonar",
    hecho: "Recargos perdonados",
  },
  DESCUENTO: {
    titulo: "Descontar del saldo",
    monto: "¿Cuánto se descuenta?",
    explicacion: "El descuento baja el capital que falta pagar, desde la cuota más vieja. No es un pago: no sale recibo ni entra en la caja.",
    placeholder: "Ej. descuento por pronto pago acordado",
    boton: "Descontar",
    hecho: "Descuento aplicado",
  },
} as const;

interface Props {
  sesion: SesionDeCobro;
  credito: CreditoDetalle;
  tipo: TipoDeAjuste;
  alCerrar: () => void;
  alAjustado: (movimiento: MovimientoDeCobro) => void;
  // The key's first attempt was recorded with other data: the caller reloads the credit.
  alYaRegistrado?: () => void;
}

export function DialogoAjuste({ sesion, credito, tipo, alCerrar, alAjustado, alYaRegistrado }: Props) {
  const clave = claveDe(sesion);
  const t = TEXTOS[tipo];
  const maximo = maximoDeAjuste(tipo, credito);
  const [monto, setMonto] = useState(tipo === "CONDONACION" && maximo !== null ? montoParaCampo(maximo, clave) : "");
  const [errorMonto, setErrorMonto] = useState<string | null>(null);
  const motivo = useMotivo();
  const envio = usarEnvio();
  const idempotencia = useClaveDeEnvio();
  const [hecho, setHecho] = useState<MovimientoDeCobro | null>(null);
  const campo = useRef<HTMLInputElement>(null);
  const subtitulo = `${credito.codigo} · ${credito.cliente.nombre}`;
  const $ = (m: number) => formatearMonto(m, clave);

  if (hecho !== null) {
    return (
      <Dialogo titulo={t.hecho} subtitulo={subtitulo} alCerrar={alCerrar} alAceptar={alCerrar} pie={<Boton variante="primario" onClick={alCerrar}>Listo</Boton>}>
        <div className="credito-dialogo">
          <p className="marca-bien">
            <span className="punto-bien" aria-hidden="true" />
            {t.hecho}
          </p>
          <dl className="resumen-movimiento">
            <div>
              <dt>Saldo ahora</dt>
              <dd>
                <strong>{$(hecho.credito.saldo)}</strong>
              </dd>
            </div>
            {hecho.credito.vencido > 0 && (
              <div>
                <dt>Vencido</dt>
                <dd>{$(hecho.credito.vencido)}</dd>
              </div>
            )}
          </dl>
          <PanelDeAcciones acciones={hecho.acciones} />
        </div>
      </Dialogo>
    );
  }

  const aplicar = async () => {
    const { errores, cuerpo } = revisarAjuste(tipo, monto, motivo.motivo, credito, clave);
    setErrorMonto(errores.monto ?? null);
    const limpio = motivo.revisar();
    if (cuerpo === null || limpio === null) return;
    const r = await envio.correr(() => registrarAjuste(credito.id, cuerpo, idempotencia).catch(siYaSeRegistro(alYaRegistrado)));
    if (!r.ok) return;
    setHecho(r.valor);
    alAjustado(r.valor);
  };
  const tope = maximoPermitido(envio.error);
  return (
    <Dialogo
      titulo={t.titulo}
      subtitulo={subtitulo}
      primerFoco={campo}
      seleccionarPrimerFoco
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={() => void aplicar()}
      pie={<PieDeEnvio enviando={envio.enviando} texto={t.boton} enviandoTexto="Guardando…" alCancelar={alCerrar} alEnviar={() => void aplicar()} />}
    >
      <div className="credito-dialogo">
        <p>{t.explicacion}</p>
        <CampoDinero
          ref={campo}
          etiqueta={t.monto}
          pais={clave}
          valor={monto}
          alCambiar={(v) => {
            setMonto(v);
            setErrorMonto(null);
          }}
          error={errorMonto}
          ayuda={maximo === null ? undefined : `Hasta ${$(maximo)}.`}
          deshabilitado={envio.enviando}
        />
        <CampoMotivo etiqueta="Motivo" placeholder={t.placeholder} estado={motivo} />
        <AvisoDeFalla falla={envio.error}>
          {tope !== null && tope > 0 && (
            <Boton
              onClick={() => {
                setMonto(montoParaCampo(tope, clave));
                envio.setError(null);
              }}
            >
              Usar {$(tope)}
            </Boton>
          )}
        </AvisoDeFalla>
      </div>
    </Dialogo>
  );
}
