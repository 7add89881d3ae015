import { useState } from "react";
import type { CreditoDetalle, Pago } from "../../peticiones/creditos/registros";
import { textoMetodo } from "../../peticiones/creditos/enumeraciones";
import { formatearMonto } from "../../peticiones/dinero";
import { formatearFecha } from "../../peticiones/fechas";
import { IconoChat, IconoImpresora } from "../piezas/Iconos";
import { TEXTO_SIN_SERVIDOR } from "../reglas/accionesDelCredito";
import { pagosEnOrden } from "./detalle";

interface Props {
  credito: CreditoDetalle;
  clave: string;
  zona: string;
  hayServidor: boolean;
  puedeAnular: boolean;
  alImprimir: (pago: Pago) => Promise<void>;
  alEnviar: (pago: Pago) => Promise<void>;
  alAnular: (pago: Pago) => void;
}

// The payments, newest first; each row's print and chat disable only themselves while they run.
export function TarjetaPagos({ credito, clave, zona, hayServidor, puedeAnular, alImprimir, alEnviar, alAnular }: Props) {
  const [corriendo, setCorriendo] = useState<ReadonlySet<string>>(new Set());
  const correr = (clave: string, accion: () => Promise<void>) => {
    setCorriendo((c) => new Set(c).add(clave));
    void accion().finally(() =>
      setCorriendo((c) => {
        const sin = new Set(c);
        sin.delete(clave);
        return sin;
      }),
    );
  };
  const cerrado = credito.estadoCobro === "ANULADO" || credito.estadoCobro === "REESTRUCTURADO";
  const sinServidor = hayServidor ? undefined : TEXTO_SIN_SERVIDOR;
  return (
    <section className="panel" aria-label="Pagos">
      <h3>Pagos</h3>
      {credito.pagos.length === 0 ? (
        <p className="dato-suave">Todavía no hay pagos registrados.</p>
      ) : (
        <div className="tabla-desplazable pagos">
          <table className="tabla-compacta">
            <thead>
              <tr>
                <th>Recibo</th>
                <th>Fecha</th>
                <th>Monto</th>
                <th>Forma</th>
                <th>Atendió</th>
                <th>
                  <span className="solo-lectores">Acciones</span>
                </th>
              </tr>
            </thead>
            <tbody>
              {pagosEnOrden(credito.pagos).map((p) => {
                const anulado = p.anulado !== null;
                const titulo = anulado ? `Anulado el ${formatearFecha(p.anulado!.en, zona)}: ${p.anulado!.motivo}` : p.nota;
                return (
                  <tr key={p.id} className={anulado ? "apagado" : undefined} title={titulo}>
                    <td className={anulado ? "tachado" : undefined}>{p.recibo}</td>
                    <td>{formatearFecha(p.fecha)}</td>
                    <td className={anulado ? "cifra-col tachado" : "cifra-col"}>{formatearMonto(p.monto, clave)}</td>
                    <td className="celda-texto">{anulado ? "Anulado" : textoMetodo(p.metodo)}</td>
                    <td className="celda-texto">{p.registradoPor.nombre}</td>
                    <td>
                      <div className="acciones-pago">
                        <button
                          type="button"
                          className="boton-icono"
                          aria-label={`Imprimir el recibo ${p.recibo}`}
                          title={sinServidor ?? "Imprimir el recibo"}
                          disabled={!hayServidor || corriendo.has(`i${p.id}`)}
                          onClick={() => correr(`i${p.id}`, () => alImprimir(p))}
                        >
                          <IconoImpresora />
                        </button>
                        {!anulado && (
                          <button
                            type="button"
                            className="boton-icono"
                            aria-label={`Enviar el recibo ${p.recibo} por WhatsApp`}
                            title={sinServidor ?? "Enviar por WhatsApp"}
                            disabled={!hayServidor || corriendo.has(`w${p.id}`)}
                            onClick={() => correr(`w${p.id}`, () => alEnviar(p))}
                          >
                            <IconoChat />
                          </button>
                        )}
                        {!anulado && !cerrado && puedeAnular && (
                          <button type="button" className="boton plano chico" disabled={!hayServidor} title={sinServidor} onClick={() => alAnular(p)}>
                            Anular
                          </button>
                        )}
                      </div>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}
