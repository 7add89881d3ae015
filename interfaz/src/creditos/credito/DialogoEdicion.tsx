// Editing what was sold, the notes, the automatic lock and the devices of a
// credit; only what changed goes to the back end.
import { useRef, useState } from "react";
import { Boton } from "../../kit/Boton";
import { Casilla } from "../../kit/Casilla";
import { Dialogo } from "../../kit/Dialogo";
import { usarCarga } from "../../kit/usarCarga";
import { usarEnvio } from "../../kit/usarEnvio";
import { creditosParaEquipo } from "../../peticiones/creditos/equipos";
import { esCreditoAbierto } from "../../peticiones/creditos/enumeraciones";
import { cambiarCredito } from "../../peticiones/creditos/llamadas";
import type { Credito, CreditoDetalle } from "../../peticiones/creditos/registros";
import { listarEquipos } from "../../peticiones/equipos/llamadas";
import { PieDeEnvio } from "../dialogos/PieDeEnvio";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { CampoTexto } from "../../kit/CampoTexto";
import { CasillasDeEquipos } from "../piezas/CasillasDeEquipos";
import type { SesionDeCobro } from "../sesionDeCobro";
import { revisarEdicion, type ErroresDeEdicion, type FormularioDeEdicion } from "./cambios";

interface Props {
  sesion: SesionDeCobro;
  credito: CreditoDetalle;
  enfocarEquipos: boolean;
  alCerrar: () => void;
  alGuardado: (credito: Credito) => void;
}

const APAGADO_EN_LA_POLITICA = ". Hoy el bloqueo automático está apagado en la política del negocio: esta marca cuenta cuando se encienda.";

function ZonaDeEquipos({ credito, elegidos, inicio, alCambiar }: { credito: CreditoDetalle; elegidos: readonly string[]; inicio: readonly string[]; alCambiar: (ids: string[]) => void }) {
  const lista = usarCarga(() => listarEquipos(), []);
  if (!esCreditoAbierto(credito.estadoCobro) || credito.estado !== "ACTIVO") {
    return <p>Este crédito ya no se cobra: sus equipos no se cambian desde acá.</p>;
  }
  if (lista.datos === null) {
    return lista.error !== null ? (
      <AvisoDeFalla falla={lista.error}>
        <Boton onClick={lista.recargar}>Volver a buscar</Boton>
      </AvisoDeFalla>
    ) : (
      <p className="dato-suave">Buscando equipos conectados…</p>
    );
  }
  const ofrecidos = creditosParaEquipo(lista.datos, credito.id);
  const sacados = inicio.some((id) => !elegidos.includes(id));
  return (
    <>
      {ofrecidos.length === 0 ? (
        <p>No hay equipos conectados sin crédito. Para sumar uno, dalo de alta por cable desde Morvasta para Windows y elegí este crédito en el alta.</p>
      ) : (
        <CasillasDeEquipos equipos={ofrecidos} elegidos={elegidos} creditoId={credito.id} alCambiar={alCambiar} />
      )}
      {sacados && <p className="dato-suave">Un equipo que sacás de este crédito sigue administrado en tu lista, sin crédito. Si ya es del cliente, liberalo desde Equipos.</p>}
    </>
  );
}

export function DialogoEdicion({ sesion, credito, enfocarEquipos, alCerrar, alGuardado }: Props) {
  const inicio = useRef<FormularioDeEdicion>({
    articulo: credito.articulo,
    notas: credito.notas ?? "",
    bloqueoAutomatico: credito.bloqueoAutomatico,
    deviceIds: credito.equipos.filter((e) => !e.liberado).map((e) => e.id),
  }).current;
  const [form, setForm] = useState<FormularioDeEdicion>(inicio);
  const [errores, setErrores] = useState<ErroresDeEdicion>({});
  const envio = usarEnvio();
  const articulo = useRef<HTMLInputElement & HTMLTextAreaElement>(null);
  const zona = useRef<HTMLDivElement>(null);
  const cambiar = <K extends keyof FormularioDeEdicion>(campo: K, valor: FormularioDeEdicion[K]) => {
    setForm((f) => ({ ...f, [campo]: valor }));
    setErrores((e) => ({ ...e, [campo]: undefined }));
  };
  const guardar = async () => {
    const r = revisarEdicion(inicio, form);
    setErrores(r.errores);
    if (Object.keys(r.errores).length > 0) return;
    if (Object.keys(r.cambios).length === 0) return alCerrar();
    const hecho = await envio.correr(() => cambiarCredito(credito.id, r.cambios));
    if (hecho.ok) alGuardado(hecho.valor);
  };
  const politicaApagada = !(sesion.negocio.cobranza.bloqueoAutomatico?.activo ?? false);
  return (
    <Dialogo
      titulo="Editar el crédito"
      subtitulo={`${credito.codigo} · ${credito.cliente.nombre}`}
      ancho="ancho"
      primerFoco={enfocarEquipos ? zona : articulo}
      ocupado={envio.enviando}
      alCerrar={alCerrar}
      alAceptar={() => void guardar()}
      pie={<PieDeEnvio enviando={envio.enviando} texto="Guardar cambios" enviandoTexto="Guardando…" alCancelar={alCerrar} alEnviar={() => void guardar()} />}
    >
      <div className="credito-dialogo">
        <CampoTexto ref={articulo} etiqueta="¿Qué se vendió?" maximo={120} valor={form.articulo} alCambiar={(v) => cambiar("articulo", v)} error={errores.articulo} />
        <CampoTexto multilinea filas={3} etiqueta="Notas (opcional)" maximo={1000} valor={form.notas} alCambiar={(v) => cambiar("notas", v)} error={errores.notas} />
        <Casilla marcada={form.bloqueoAutomatico} alCambiar={(v) => cambiar("bloqueoAutomatico", v)}>
          Bloquear el equipo automáticamente si cae en mora
          {form.bloqueoAutomatico && politicaApagada && APAGADO_EN_LA_POLITICA}
        </Casilla>
        <div className="zona-equipos" ref={zona} tabIndex={-1} role="group" aria-label="Equipos del crédito">
          <h3>Equipos del crédito</h3>
          <ZonaDeEquipos credito={credito} elegidos={form.deviceIds} inicio={inicio.deviceIds} alCambiar={(ids) => cambiar("deviceIds", ids)} />
        </div>
        <AvisoDeFalla falla={envio.error} />
      </div>
    </Dialogo>
  );
}
