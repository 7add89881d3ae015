import type { CSSProperties } from "react";
import { esFechaValida, formatearFecha, sumarDias } from "../peticiones/fechas";
import { formatearMonto } from "../peticiones/dinero";
import type { MarcaDeBloqueo } from "../peticiones/sesion/negocio";
import { coloresDeVista } from "./marca";

interface Props {
  marca: MarcaDeBloqueo;
  logo: string | null;
  pais: string;
  hoy: string;
  escala?: number;
}

const HOY_DE_MUESTRA = "2026-09-27";

// The phone a client holds while the shop has it restricted, drawn with the
// brand being edited. Amounts and dates are examples.
export function VistaPreviaBloqueo({ marca, logo, pais, hoy, escala = 0.72 }: Props) {
  const nombre = marca.nombreVisible.trim();
  const telefonos = marca.telefonos.filter((t) => t.numero.trim() !== "").slice(0, 3);
  const whatsapp = marca.whatsapp?.trim() ?? "";
  const hayContacto = telefonos.length > 0 || whatsapp !== "";
  const mensajePago = marca.mensajePago?.trim() ?? "";
  const dia = esFechaValida(hoy) ? hoy : HOY_DE_MUESTRA;
  const estilo = { ...coloresDeVista(marca), "--vp-escala": String(escala) } as CSSProperties;
  let indicacion = "Comunicate con el negocio donde adquiriste el equipo.";
  if (hayContacto) indicacion = `Para reactivarlo, comunicate con ${nombre === "" ? "nosotros" : nombre}.`;

  return (
    <figure className="vp" aria-label="Vista previa de la pantalla de bloqueo del teléfono" style={estilo}>
      <div className="vp-marco" aria-hidden="true">
        <div className="vp-pantalla">
          <div className="vp-barra">
            <span>9:41</span>
            <span className="vp-iconos">
              <span className="vp-icono-senal" />
              <span className="vp-icono-wifi" />
              <span className="vp-icono-bateria" />
            </span>
          </div>
          <div className="vp-encabezado">
            {logo !== null ? (
              <img className="vp-logo" src={logo} alt="" />
            ) : (
              <>
                <svg className="vp-sello" width="30" height="30" viewBox="0 0 30 30">
                  <rect width="30" height="30" rx="8" fill="#2450C8" />
                  <rect x="8" y="8" width="14" height="14" rx="3" fill="#FFFFFF" />
                </svg>
                <span className="vp-nombre">{nombre === "" ? "Morvasta" : nombre}</span>
              </>
            )}
          </div>
          <div className="vp-centro">
            <div className="vp-titulo">Equipo temporalmente restringido</div>
            <p className="vp-cuerpo">
              {marca.mensajeBloqueo?.trim() ||
                "El uso de este equipo fue restringido de forma temporal conforme a las políticas del negocio."}
            </p>
            <p className="vp-indicacion">{indicacion}</p>
          </div>
          {hayContacto && (
            <div className="vp-tarjeta vp-contacto">
              <span className="vp-acento" />
              <div className="vp-rotulo">Contacto</div>
              {telefonos.map((t, i) => (
                <div key={i} className="vp-telefono">
                  {t.etiqueta !== undefined && t.etiqueta.trim() !== "" && <div className="vp-etiqueta">{t.etiqueta.trim()}</div>}
                  <div className="vp-numero">{t.numero.trim()}</div>
                </div>
              ))}
              {whatsapp !== "" && <div className="vp-whatsapp">WhatsApp {whatsapp}</div>}
            </div>
          )}
          {(marca.mostrarMonto || mensajePago !== "") && (
            <div className="vp-tarjeta vp-pago">
              <div className="vp-rotulo">Pagos</div>
              {mensajePago !== "" && <p className="vp-mensaje-pago">{mensajePago}</p>}
              {marca.mostrarMonto && (
                <p className="vp-monto">
                  Para ponerte al día: {formatearMonto(125_000, pais)}
                  <span className="vp-detalle">
                    Pendiente desde el {formatearFecha(sumarDias(dia, -12))}
                    <br />
                    Próxima cuota: {formatearMonto(50_000, pais)} el {formatearFecha(sumarDias(dia, 2))}
                  </span>
                </p>
              )}
            </div>
          )}
          <div className="vp-botones">
            <span className="vp-boton vp-boton-codigo">Tengo un código de desbloqueo</span>
            <span className="vp-boton">Llamada de emergencia</span>
          </div>
          <div className="vp-pie">
            <p>Esta restricción es reversible. Las llamadas de emergencia siguen disponibles en todo momento.</p>
            <p className="vp-protegido">Protegido con Morvasta</p>
          </div>
        </div>
      </div>
      <figcaption className="vp-leyenda">
        Así la ve tu cliente cuando el equipo está restringido.
        {marca.mostrarMonto && " Los montos y las fechas son de ejemplo: los reales salen del crédito de cada cliente."}
      </figcaption>
    </figure>
  );
}
