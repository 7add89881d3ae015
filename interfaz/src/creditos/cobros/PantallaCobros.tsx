// "Cobros": what must be collected today, every credit by collection state,
// the portfolio's totals, and each credit's quick actions without opening it.
import { useRef, useState } from "react";
import { Boton } from "../../kit/Boton";
import { PestanasDeFiltro } from "../../kit/PestanasDeFiltro";
import { TextoEnviando } from "../../kit/TextoEnviando";
import { useAtajoDeBusqueda } from "../../kit/useAtajoDeBusqueda";
import type { Credito } from "../../peticiones/creditos/registros";
import { abrirEnlace } from "../../peticiones/programa";
import { mensajeDeError } from "../../peticiones/errores";
import { DialogoDeAccion, type AccionDeDialogo, type DesenlaceDeAccion } from "../dialogos/DialogoDeAccion";
import { enlaceDeChat } from "../reglas/chat";
import { mensajeRecordatorio } from "../reglas/mensajes";
import { TablaDeDatos } from "../piezas/TablaDeDatos";
import { claveDe, hoyDe, puede, type SesionDeCobro } from "../sesionDeCobro";
import { coincideEnAgenda, resumenDeCobros } from "./agenda";
import { CabeceraDeCobros } from "./CabeceraDeCobros";
import { CifrasDeCobros } from "./CifrasDeCobros";
import { columnasDeCobros } from "./columnasDeCobros";
import { PESTANAS_DE_COBRO, type FiltroDeCobro } from "./filtros";
import { useCobros } from "./useCobros";
import { useNota } from "./useNota";
import { VacioDeCobros } from "./VacioDeCobros";

export const NOTA_DE_COBROS_MS = 6000;

interface Props {
  sesion: SesionDeCobro;
  hayServidor: boolean;
  alAbrirCredito: (creditoId: string) => void;
  alAbrirCliente: (clienteId: string) => void;
  alNuevaVenta: () => void;
  alImportar: () => void;
  alReportes: () => void;
}

type Abierto = { accion: AccionDeDialogo; credito: Credito };

function notaDe(desenlace: DesenlaceDeAccion, credito: Credito): string | null {
  const nombre = credito.cliente.nombre;
  switch (desenlace.accion) {
    case "gestion":
      return "Gestión guardada.";
    case "bloquear":
      return `La orden salió: el equipo de ${nombre} se bloquea en unos segundos.`;
    case "desbloquear":
      return `La orden salió: el equipo de ${nombre} se desbloquea en unos segundos.`;
    case "anular":
      return `El crédito ${credito.codigo} quedó anulado.`;
    default:
      return null;
  }
}

export function PantallaCobros({ sesion, hayServidor, alAbrirCredito, alAbrirCliente, alNuevaVenta, alImportar, alReportes }: Props) {
  const [filtro, setFiltro] = useState<FiltroDeCobro>("hoy");
  const [texto, setTexto] = useState("");
  const [abierto, setAbierto] = useState<Abierto | null>(null);
  const buscador = useRef<HTMLInputElement>(null);
  const hoy = hoyDe(sesion);
  const clave = claveDe(sesion);
  const cobros = useCobros(filtro, texto, hoy, hayServidor);
  const { nota, avisar } = useNota(NOTA_DE_COBROS_MS);
  useAtajoDeBusqueda(buscador, { ctrlF: true });

  const filas = filtro === "hoy" ? cobros.filas.filter((f) => coincideEnAgenda(f.credito, texto)) : cobros.filas;
  const busqueda = texto.trim();
  const negocio = { nombre: sesion.negocio.nombre, clave, mensajePago: sesion.negocio.marca.mensajePago };
  const recordar = (credito: Credito) => {
    abrirEnlace(enlaceDeChat(credito.cliente.telefono, mensajeRecordatorio(credito, negocio, hoy), clave)).catch((falla: unknown) =>
      avisar(mensajeDeError(falla, "No se pudo abrir WhatsApp.")),
    );
  };
  const columnas = columnasDeCobros({
    hoy,
    clave,
    puedeLiberar: puede(sesion, "equipos.liberar"),
    permisos: sesion.permisos,
    hayServidor,
    alAbrirCredito: (c) => alAbrirCredito(c.id),
    alAbrirCliente: (c) => alAbrirCliente(c.cliente.id),
    alDialogo: (accion, credito) => setAbierto({ accion, credito }),
    alRecordar: recordar,
  });

  const terminar = (desenlace: DesenlaceDeAccion) => {
    cobros.refrescar();
    if (desenlace.accion === "pago") {
      // The result stays open; a later unlock acts on the credit as the payment left it.
      setAbierto((a) => (a === null ? a : { ...a, credito: desenlace.resultado.credito }));
      return;
    }
    const texto = abierto === null ? null : notaDe(desenlace, abierto.credito);
    setAbierto(null);
    if (texto !== null) avisar(texto);
  };
  const verMas = () => {
    void cobros.verMas().then((falla) => {
      if (falla !== null) avisar(falla);
    });
  };
  const cantidad = filas.length;

  return (
    <section className="cobros pantalla-lista" aria-label="Cobros">
      <CabeceraDeCobros
        sesion={sesion}
        hayServidor={hayServidor}
        resumen={resumenDeCobros(hoy, filtro === "hoy", cantidad, cobros.totales?.cantidad ?? null)}
        texto={texto}
        alCambiarTexto={setTexto}
        buscador={buscador}
        alReportes={alReportes}
        alImportar={alImportar}
        alNuevaVenta={alNuevaVenta}
      />
      <CifrasDeCobros totales={cobros.totales} cargando={cobros.totales === null && !cobros.totalesFallaron} clave={clave} tuCaja={!puede(sesion, "reportes.ver")} />
      <PestanasDeFiltro nombre="Filtrar créditos" pestanas={PESTANAS_DE_COBRO} elegido={filtro} alElegir={setFiltro} />
      <p className="nota-lista" role="status">
        {nota ?? ""}
      </p>
      <TablaDeDatos
        filas={filas}
        columnas={columnas}
        claveDe={(f) => f.credito.id}
        etiqueta="Créditos"
        cargando={cobros.cargando}
        claseDeFila={(f) => (f.credito.estadoCobro === "EN_MORA" ? "en-mora" : "")}
        alAbrir={(f) => alAbrirCredito(f.credito.id)}
        anuncio={`${cantidad} ${cantidad === 1 ? "crédito" : "créditos"} en pantalla`}
        vacio={
          <VacioDeCobros
            filtro={filtro}
            error={cobros.error}
            busqueda={busqueda}
            hayServidor={hayServidor}
            puedeCrear={puede(sesion, "creditos.crear")}
            puedeImportar={puede(sesion, "creditos.importar")}
            alReintentar={cobros.refrescar}
            alBorrarBusqueda={() => {
              setTexto("");
              buscador.current?.focus();
            }}
            alVerTodos={() => setFiltro("todos")}
            alNuevaVenta={alNuevaVenta}
            alImportar={alImportar}
          />
        }
      />
      {filtro !== "hoy" && cobros.siguiente !== null && (
        <div className="pie-lista">
          <Boton disabled={cobros.cargandoMas} onClick={verMas}>
            <TextoEnviando enviando={cobros.cargandoMas} texto="Ver más créditos" enviandoTexto="Trayendo…" />
          </Boton>
        </div>
      )}
      {abierto !== null && (
        <DialogoDeAccion
          accion={abierto.accion}
          sesion={sesion}
          credito={abierto.credito}
          alCerrar={() => setAbierto(null)}
          alTerminar={terminar}
          alYaRegistrado={cobros.refrescar}
          alDesbloquear={puede(sesion, "equipos.ordenes") ? () => setAbierto((a) => a && { accion: "desbloquear", credito: a.credito }) : undefined}
          alLiberar={
            puede(sesion, "equipos.liberar")
              ? () => {
                  const id = abierto.credito.id;
                  setAbierto(null);
                  alAbrirCredito(id);
                }
              : undefined
          }
        />
      )}
    </section>
  );
}
