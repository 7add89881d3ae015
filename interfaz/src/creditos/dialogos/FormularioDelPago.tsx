import { useRef } from "react";
import { Boton } from "../../kit/Boton";
import { CampoDinero } from "../../kit/CampoDinero";
import { Dialogo } from "../../kit/Dialogo";
import { usarEnvio } from "../../kit/usarEnvio";
import { registrarPago, type ResultadoDePago } from "../../peticiones/creditos/llamadas";
import type { Credito } from "../../peticiones/creditos/registros";
import { formatearMonto, leerMonto, montoParaCampo } from "../../peticiones/dinero";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { CampoTexto } from "../../kit/CampoTexto";
import { ElegirMetodo } from "../piezas/ElegirMetodo";
import { maximoPermitido, montosRapidos } from "../reglas/montos";
import { claveDe, puede, type SesionDeCobro } from "../sesionDeCobro";
import { useHoyDe } from "../useHoyDe";
import { AtajosDeMonto } from "./AtajosDeMonto";
import { siYaSeRegistro, useClaveDeEnvio } from "./claveDeEnvio";
import { PieDeEnvio } from "./PieDeEnvio";
import { CuandoPago } from "./CuandoPago";
import { useFormularioDePago } from "./useFormularioDePago";

interface Props {
  sesion: SesionDeCobro;
  credito: Credito;
  alCerrar: () => void;
  alRegistrado: (resultado: ResultadoDePago) => void;
  // The key's first attempt was recorded with other data: the caller reloads the credit.
  alYaRegistrado?: () => void;
}

// The payment form: amount with its suggestions, method, reference, date and note.
export function FormularioDelPago({ sesion, credito, alCerrar, alRegistrado, alYaRegistrado }: Props) {
  const clave = claveDe(sesion);
  const hoy = useHoyDe(sesion);
  const puedeRetrofechar = puede(sesion, "ajustes.credito");
  const { campos, errores, cambiar, revisar, verNota, abrirNota } = useFormularioDePago(credito, { clave, hoy, puedeRetrofechar });
  const envio = usarEnvio();
  const idempotencia = useClaveDeEnvio();
  const monto = useRef<HTMLInputElement>(null);
  const leido = leerMonto(campos.monto, clave);
  const maximo = maximoPermitido(envio.error);

  const registrar = async () => {
    const cuerpo = revisar();
    if (cuerpo === null) return;
    const hecho = await envio.correr(() => registrarPago(credito.id, cuerpo, idempotencia).catch(siYaSeRegistro(alYaRegistrado)));
    if (hecho.ok) alRegistrado(hecho.valor);
  };

  const pie = (
    <PieDeEnvio
      enviando={envio.enviando}
      texto={leido !== null && leido > 0 ? `Registrar ${formatearMonto(leido, clave)}` : "Registrar pago"}
      enviandoTexto="Registrando…"
      alCancelar={alCerrar}
      alEnviar={() => void registrar()}
    />
  );

  return (
    <Dialogo
      titulo="Registrar pago"
      subtitulo={`${credito.codigo} · ${credito.cliente.nombre} · Saldo ${formatearMonto(credito.saldo, clave)}`}
      ancho="ancho"
      primerFoco={monto}
      seleccionarPrimerFoco
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={() => void registrar()}
      pie={pie}
    >
      <div className="credito-dialogo">
        <CampoDinero
          ref={monto}
          etiqueta="¿Cuánto pagó?"
          pais={clave}
          valor={campos.monto}
          alCambiar={(v) => cambiar("monto", v)}
          error={errores.monto}
          deshabilitado={envio.enviando}
        />
        <AtajosDeMonto
          atajos={montosRapidos(credito, hoy)}
          elegido={leido}
          clave={clave}
          alElegir={(m) => cambiar("monto", montoParaCampo(m, clave))}
        />
        <ElegirMetodo valor={campos.metodo} alCambiar={(m) => cambiar("metodo", m)} deshabilitado={envio.enviando} />
        {(campos.metodo !== "EFECTIVO" || campos.referencia !== "") && (
          <CampoTexto
            etiqueta="Referencia (opcional)"
            placeholder="Número de transferencia o del comprobante"
            maximo={80}
            valor={campos.referencia}
            alCambiar={(v) => cambiar("referencia", v)}
            error={errores.referencia}
            deshabilitado={envio.enviando}
          />
        )}
        <CuandoPago
          hoy={hoy}
          eleccion={campos.eleccion}
          otra={campos.otra}
          puedeRetrofechar={puedeRetrofechar}
          error={errores.fecha}
          deshabilitado={envio.enviando}
          alElegir={(e) => cambiar("eleccion", e)}
          alCambiarOtra={(f) => cambiar("otra", f)}
        />
        {verNota ? (
          <CampoTexto
            multilinea
            etiqueta={campos.eleccion === "otra" ? "Nota (por qué se anota tarde)" : "Nota (opcional)"}
            maximo={300}
            valor={campos.nota}
            alCambiar={(v) => cambiar("nota", v)}
            error={errores.nota}
            deshabilitado={envio.enviando}
          />
        ) : (
          <button type="button" className="boton-texto" onClick={abrirNota}>
            Agregar una nota
          </button>
        )}
        <AvisoDeFalla falla={envio.error}>
          {maximo !== null && maximo > 0 && (
            <Boton
              onClick={() => {
                cambiar("monto", montoParaCampo(maximo, clave));
                envio.setError(null);
              }}
            >
              Usar {formatearMonto(maximo, clave)}
            </Boton>
          )}
        </AvisoDeFalla>
      </div>
    </Dialogo>
  );
}
