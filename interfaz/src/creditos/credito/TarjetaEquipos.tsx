import { Boton } from "../../kit/Boton";
import { ChipDeEstado } from "../../kit/ChipDeEstado";
import type { CreditoDetalle, EquipoDelCredito } from "../../peticiones/creditos/registros";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { LineaDeEquipo } from "../piezas/LineaDeEquipo";
import type { AccionPermitida } from "../reglas/accionesDelCredito";
import { estaBloqueado, frase } from "./equipos";

interface Props {
  credito: CreditoDetalle;
  lista: readonly Equipo[];
  pendientes: ReadonlySet<string>;
  acciones: { bloquear: AccionPermitida | null; desbloquear: AccionPermitida | null; liberar: AccionPermitida | null };
  // Null when the devices cannot be changed here; else whether it can be done now.
  cambiar: AccionPermitida | null;
  // Why the offline code cannot be asked now, or null when it can.
  motivoSinCodigo: string | null;
  nota: string | null;
  alCambiarEquipos: () => void;
  alIrAEquipos: () => void;
  alCodigo: (e: EquipoDelCredito) => void;
  alLiberar: (e: EquipoDelCredito) => void;
  alBloquear: () => void;
  alDesbloquear: () => void;
}

const motivo = (a: AccionPermitida) => (a.permitida ? undefined : (a.motivo ?? undefined));

export function TarjetaEquipos(p: Props) {
  const { credito, lista, pendientes, acciones } = p;
  const titulo = credito.equipos.length === 1 ? "Equipo" : "Equipos";
  const vivos = credito.equipos.filter((e) => !e.liberado);
  const bloqueados = vivos.filter((e) => estaBloqueado(e, lista));
  const pagadoConUno = credito.estadoCobro === "PAGADO" && credito.equipos.length === 1;
  if (credito.equipos.length === 0) {
    return (
      <section className="panel" aria-label="Equipo">
        <h3>Equipo</h3>
        <p>Sin equipo conectado.</p>
        <p className="dato-suave">Para conectarlo, da de alta el teléfono por cable desde Morvasta para Windows y elegí este crédito en el alta.</p>
        <div className="tarjeta-acciones">
          {p.cambiar !== null && (
            <Boton disabled={!p.cambiar.permitida} title={motivo(p.cambiar)} onClick={p.alCambiarEquipos}>
              Vincular un equipo
            </Boton>
          )}
          <Boton variante="plano" onClick={p.alIrAEquipos}>
            Ir a Equipos
          </Boton>
        </div>
      </section>
    );
  }
  return (
    <section className="panel" aria-label={titulo}>
      <div className="tarjeta-titulo">
        <h3>{titulo}</h3>
        {p.cambiar !== null && (
          <Boton variante="plano" disabled={!p.cambiar.permitida} title={motivo(p.cambiar)} onClick={p.alCambiarEquipos}>
            Cambiar
          </Boton>
        )}
      </div>
      <ul className="equipos-del-credito">
        {credito.equipos.map((e) => {
          const conocido = lista.find((x) => x.id === e.id);
          const pendiente = pendientes.has(e.id);
          return (
            <li key={e.id}>
              <div className="equipo-del-credito">
                <span className="equipo-nombre">{e.nombre}</span>
                {conocido !== undefined && conocido.modelo !== "" && <span className="dato-suave">{conocido.modelo}</span>}
                {e.liberado ? <LineaDeEquipo equipos={[e]} /> : <ChipDeEstado estado={conocido?.estado ?? e.estado} enTransito={conocido?.enTransito ?? false} />}
              </div>
              {pendiente && !pagadoConUno && (
                <p className="dato-suave">La liberación va en camino: el equipo queda libre en cuanto el teléfono la confirme.</p>
              )}
              {!e.liberado && (
                <div className="tarjeta-acciones">
                  {estaBloqueado(e, lista) && (
                    <Boton disabled={p.motivoSinCodigo !== null} title={p.motivoSinCodigo ?? undefined} onClick={() => p.alCodigo(e)}>
                      Código sin internet
                    </Boton>
                  )}
                  {acciones.liberar !== null && !pendiente && (
                    <Boton disabled={!acciones.liberar.permitida} title={motivo(acciones.liberar)} onClick={() => p.alLiberar(e)}>
                      Liberar
                    </Boton>
                  )}
                </div>
              )}
            </li>
          );
        })}
      </ul>
      <div className="tarjeta-acciones">
        {acciones.bloquear !== null && (
          <Boton disabled={!acciones.bloquear.permitida} title={motivo(acciones.bloquear)} onClick={p.alBloquear}>
            {`Bloquear ${frase(vivos.length)}`}
          </Boton>
        )}
        {acciones.desbloquear !== null && (
          <Boton disabled={!acciones.desbloquear.permitida} title={motivo(acciones.desbloquear)} onClick={p.alDesbloquear}>
            {`Desbloquear ${frase(Math.max(1, bloqueados.length))}`}
          </Boton>
        )}
      </div>
      {p.nota !== null && <p className="nota-bloqueo">{p.nota}</p>}
    </section>
  );
}
