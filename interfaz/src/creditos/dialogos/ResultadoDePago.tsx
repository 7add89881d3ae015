import { useEffect, useState } from "react";
import { Boton } from "../../kit/Boton";
import { Dialogo } from "../../kit/Dialogo";
import { TextoEnviando } from "../../kit/TextoEnviando";
import { usarEnvio } from "../../kit/usarEnvio";
import type { DatosRecibo } from "../../peticiones/creditos/documentos";
import { traerRecibo, type ResultadoDePago as Pagado } from "../../peticiones/creditos/llamadas";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";
import { abrirEnlace } from "../../peticiones/programa";
import { imprimirRecibo } from "../impresion/imprimir";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { IconoChat, IconoImpresora } from "../piezas/Iconos";
import { PanelDeAcciones } from "../piezas/PanelDeAcciones";
import { enlaceDeChat } from "../reglas/chat";
import { mensajeDeRecibo } from "../reglas/mensajes";
import { claveDe, type SesionDeCobro } from "../sesionDeCobro";

interface Props {
  sesion: SesionDeCobro;
  resultado: Pagado;
  // The settlement shows it as "Crédito liquidado".
  titulo?: string;
  alCerrar: () => void;
  alDesbloquear?: () => void;
  alLiberar?: () => void;
}

// What a payment left: its receipt number, the balance after it, what the
// back end did with the phones, and the receipt to print or send by chat.
export function ResultadoDePago({ sesion, resultado, titulo = "Pago registrado", alCerrar, alDesbloquear, alLiberar }: Props) {
  const { pago, credito, acciones } = resultado;
  const clave = claveDe(sesion);
  const dinero = (monto: number) => formatearMonto(monto, clave);
  const [recibo, setRecibo] = useState<DatosRecibo | null>(null);
  const impresion = usarEnvio();
  const [fallaDeChat, setFallaDeChat] = useState<unknown>(null);

  // The receipt's own figures make a better chat message; without them the
  // credit as the payment left it will do.
  useEffect(() => {
    let vigente = true;
    traerRecibo(pago.id).then(
      (datos) => vigente && setRecibo(datos),
      () => {},
    );
    return () => {
      vigente = false;
    };
  }, [pago.id]);

  const imprimir = async () => {
    setFallaDeChat(null);
    const hecho = await impresion.correr(() => imprimirRecibo(pago.id, sesion.negocio.tieneLogo));
    if (hecho.ok) setRecibo(hecho.valor);
  };
  const enviarPorChat = () => {
    setFallaDeChat(null);
    const negocio = { nombre: sesion.negocio.nombre, clave };
    const mensaje = mensajeDeRecibo(recibo !== null ? { recibo } : { pago, credito }, negocio);
    abrirEnlace(enlaceDeChat(credito.cliente.telefono, mensaje, clave)).catch((falla: unknown) => setFallaDeChat(falla ?? new Error("sin motivo")));
  };

  const pie = (
    <div className="pie-extendido">
      <div className="pie-extendido-opciones">
        <Boton onClick={() => void imprimir()} disabled={impresion.enviando}>
          <IconoImpresora />
          <TextoEnviando enviando={impresion.enviando} texto="Imprimir recibo" enviandoTexto="Preparando…" />
        </Boton>
        <Boton onClick={enviarPorChat}>
          <IconoChat />
          Enviar por WhatsApp
        </Boton>
      </div>
      <Boton variante="primario" onClick={alCerrar}>
        Listo
      </Boton>
    </div>
  );

  return (
    <Dialogo titulo={titulo} ancho="ancho" alCerrar={alCerrar} alAceptar={alCerrar} pie={pie}>
      <div className="credito-dialogo">
        <p className="marca-bien">
          <span className="punto-bien" aria-hidden="true" />
          Recibo {pago.recibo}
        </p>
        <dl className="resumen-movimiento">
          <div>
            <dt>Pagó</dt>
            <dd>
              <strong>{dinero(pago.monto)}</strong>
            </dd>
          </div>
          <div>
            <dt>Fecha del pago</dt>
            <dd>{formatearFecha(pago.fecha)}</dd>
          </div>
          {credito.saldo > 0 ? (
            <>
              <div>
                <dt>Saldo pendiente</dt>
                <dd>{dinero(credito.saldo)}</dd>
              </div>
              {credito.vencido > 0 && (
                <div>
                  <dt>Todavía vencido</dt>
                  <dd>{dinero(credito.vencido)}</dd>
                </div>
              )}
              {credito.proximoMonto !== null && credito.proximoVence !== null && (
                <div>
                  <dt>Próxima cuota</dt>
                  <dd>{`${dinero(credito.proximoMonto)} el ${formatearFecha(credito.proximoVence)}`}</dd>
                </div>
              )}
            </>
          ) : (
            <div>
              <dt>Saldo pendiente</dt>
              <dd>
                <strong>Terminó de pagar</strong>
              </dd>
            </div>
          )}
        </dl>
        <PanelDeAcciones acciones={acciones} alDesbloquear={alDesbloquear} alLiberar={alLiberar} />
        <AvisoDeFalla falla={impresion.error ?? fallaDeChat} />
      </div>
    </Dialogo>
  );
}
