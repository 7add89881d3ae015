import { enlaceDeLlamada } from "../creditos/clientes/formulario";
import { accionesDelCredito } from "../creditos/reglas/accionesDelCredito";
import { AvisoParaLectores } from "../kit/AvisoParaLectores";
import { Boton } from "../kit/Boton";
import { ChipDeCobro } from "../creditos/piezas/ChipDeCobro";
import { ChipDeEstado } from "../kit/ChipDeEstado";
import { usarCarga } from "../kit/usarCarga";
import { esCreditoAbierto } from "../peticiones/creditos/enumeraciones";
import { traerCredito } from "../peticiones/creditos/llamadas";
import type { Credito } from "../peticiones/creditos/registros";
import { mensajeDeError } from "../peticiones/errores";
import type { ContextoCobrador } from "./contexto";
import { CifrasDelCredito } from "./CifrasDelCredito";
import { UltimosPagos } from "./UltimosPagos";

interface Props {
  creditoId: string;
  // The credit as the last payment left it, shown until it loads again.
  conocido: Credito | null;
  aviso: string | null;
  ctx: ContextoCobrador;
  hayServidor: boolean;
  alPagar: (credito: Credito) => void;
  alGestion: (credito: Credito) => void;
}

function Cargando() {
  return (
    <div className="movil-ficha" aria-busy="true">
      <AvisoParaLectores>Abriendo el crédito</AvisoParaLectores>
      <span className="hueso movil-hueso-titulo" aria-hidden="true" />
      <span className="hueso movil-hueso-largo" aria-hidden="true" />
      <span className="hueso movil-hueso-corto" aria-hidden="true" />
    </div>
  );
}

// A credit's file: what is owed, what to do, the phones and the last payments.
export function FichaCobrador({ creditoId, conocido, aviso, ctx, hayServidor, alPagar, alGestion }: Props) {
  const carga = usarCarga(() => traerCredito(creditoId), [creditoId], conocido?.id === creditoId ? conocido : null);
  const credito = carga.datos;
  if (credito === null && carga.error !== null) {
    return (
      <div className="movil-ficha">
        <p className="movil-nota" role="alert">
          {mensajeDeError(carga.error, "No se pudo abrir el crédito.")}
        </p>
        <Boton onClick={carga.recargar}>Reintentar</Boton>
      </div>
    );
  }
  if (credito === null) return <Cargando />;

  const abierto = esCreditoAbierto(credito.estadoCobro);
  const acciones = accionesDelCredito(credito, { permisos: ctx.permisos, hayServidor });
  const pago = ctx.permisos.includes("pagos.registrar") ? acciones.pago : null;
  const gestion = ctx.permisos.includes("gestiones.registrar") ? acciones.gestion : null;
  const motivo = pago?.motivo ?? gestion?.motivo ?? null;
  const equipos = credito.equipos.filter((e) => !e.liberado);
  const telefono = credito.cliente.telefono;

  return (
    <div className="movil-ficha" aria-busy={carga.cargando}>
      {aviso !== null && (
        <p className="movil-listo" role="status">
          {aviso}
        </p>
      )}
      <div className="movil-ficha-cabeza">
        <h1 className="movil-titulo">{credito.cliente.nombre}</h1>
        <ChipDeCobro estado={credito.estadoCobro} diasAtraso={credito.diasAtraso} />
      </div>
      <p className="movil-venta">{[credito.codigo, credito.articulo].filter((t) => t !== "").join(" · ")}</p>
      <CifrasDelCredito credito={credito} clave={ctx.clave} />
      <div className="movil-acciones">
        {abierto ? (
          <>
          {pago !== null && (
            <Boton variante="primario" disabled={!pago.permitida} onClick={() => alPagar(credito)}>
              Registrar pago
            </Boton>
          )}
          {gestion !== null && (
            <Boton disabled={!gestion.permitida} onClick={() => alGestion(credito)}>
              Anotar una gestión
            </Boton>
          )}
          {motivo !== null && <p className="movil-motivo">{motivo}</p>}
          </>
        ) : (
          <p className="movil-nota">Este crédito está cerrado: ya no se cobra.</p>
        )}
        {telefono !== null && (
          <a className="boton suave movil-llamar" href={enlaceDeLlamada(telefono)}>
            Llamar al {telefono}
          </a>
        )}
      </div>
      {equipos.length > 0 && (
        <section className="movil-bloque" aria-labelledby="movil-equipos">
          <h2 id="movil-equipos" className="movil-subtitulo">
            Equipos
          </h2>
          <ul className="movil-equipos">
            {equipos.map((e) => (
              <li key={e.id}>
                <span>{e.nombre}</span>
                <ChipDeEstado estado={e.estado} />
              </li>
            ))}
          </ul>
        </section>
      )}
      <UltimosPagos pagos={credito.pagos} clave={ctx.clave} />
    </div>
  );
}
