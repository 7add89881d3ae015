import { memo, useRef, useState, type CSSProperties } from "react";
import { AvisoParaLectores } from "../../kit/AvisoParaLectores";
import { Boton } from "../../kit/Boton";
import { BuscadorDeLista } from "../../kit/BuscadorDeLista";
import { FilaFantasma } from "../../kit/FilaFantasma";
import { filasNuevas } from "../../kit/filasNuevas";
import { navegacionDeFilas } from "../../kit/navegacionDeFilas";
import { PestanasDeFiltro } from "../../kit/PestanasDeFiltro";
import { sombraDeScroll } from "../../kit/sombraDeScroll";
import { useAtajoDeBusqueda } from "../../kit/useAtajoDeBusqueda";
import type { Equipo } from "../../peticiones/equipos/equipo";
import { FilaDeEquipo } from "./FilaDeEquipo";
import { filtroVigente, pestanas, repartir, textoResumen, vacioDeLista, visibles, type Filtro } from "./filtros";
import { LiberacionDeEquipo, useLiberacion } from "./LiberacionDeEquipo";
import { permitirManejadores, type ManejadoresDeEquipos } from "./manejadores";
import { avisoDeFila } from "./reglas";
import { VacioDeEquipos } from "./VacioDeEquipos";

interface Props {
  equipos: readonly Equipo[];
  cargando: boolean;
  hayServidor: boolean;
  permisos?: readonly string[];
  zonaHoraria?: string;
  manejadores: ManejadoresDeEquipos;
}

const COLUMNAS = { "--columnas": "minmax(300px, 1fr) 130px 110px minmax(230px, auto)" } as CSSProperties;
const FILAS_FANTASMA = 8;

// The business's devices: tabs by state, a search, one row per device in the
// back end's order, and the release confirmation the row menu opens. Drawn
// again only when its own props or state change, so the window's other
// renders pass it by; the rows' times follow the list's loads (PulsoDeLista).
export const TablaDeEquipos = memo(function TablaDeEquipos({ equipos, cargando, hayServidor, permisos, zonaHoraria, manejadores }: Props) {
  const [elegido, setElegido] = useState<Filtro>("todos");
  const [busqueda, setBusqueda] = useState("");
  const buscador = useRef<HTMLInputElement>(null);
  useAtajoDeBusqueda(buscador, { ctrlF: false });
  const permitidos = permitirManejadores(manejadores, permisos);
  const liberacion = useLiberacion(permitidos.alLiberar);

  const reparto = repartir(equipos);
  const filtro = filtroVigente(elegido, reparto);
  // A tab whose list went empty gives way for good, not only while empty.
  if (filtro !== elegido) setElegido(filtro);
  const { filas, liberadosQueCoinciden } = visibles(reparto, filtro, busqueda);
  const hayEquipos = equipos.length > 0;
  const navegacion = navegacionDeFilas(filas.length);
  const nuevas = filasNuevas(filas, cargando);
  const { cuerpo, hayMasAbajo } = sombraDeScroll([filas.length, cargando]);
  const esperando = cargando && !hayEquipos;
  const vacio = !cargando && filas.length === 0 ? vacioDeLista(filtro, busqueda, hayServidor, hayEquipos, liberadosQueCoinciden) : null;
  const manejadoresDeFila = { ...permitidos, alLiberar: permitidos.alLiberar && liberacion.abrir };

  return (
    <section className="tablero pantalla-lista" aria-label="Equipos">
      <header className="cabecera-lista">
        <div className="cabecera-lista-titulo">
          <h1>Equipos</h1>
          <p className="cabecera-lista-resumen">{textoResumen(reparto, cargando, hayServidor, hayEquipos)}</p>
        </div>
        <div className="cabecera-lista-acciones">
          <BuscadorDeLista
            ref={buscador}
            valor={busqueda}
            alCambiar={setBusqueda}
            etiqueta="Buscar un equipo por nombre, modelo, serie o IMEI"
            placeholder="Nombre, modelo, serie o IMEI"
          />
          {permitidos.alAgregar !== undefined && (
            <Boton variante="primario" onClick={permitidos.alAgregar}>
              <span className="icono-mas" aria-hidden="true">
                +
              </span>
              Agregar equipo
            </Boton>
          )}
        </div>
      </header>
      <PestanasDeFiltro nombre="Filtrar por estado" pestanas={pestanas(reparto)} elegido={filtro} alElegir={setElegido} />
      <div className={hayMasAbajo ? "tablero-tabla hay-mas" : "tablero-tabla"} style={COLUMNAS}>
        <div
          ref={cuerpo}
          className={esperando ? "tablero-cuerpo esperando" : "tablero-cuerpo"}
          role="grid"
          aria-label="Equipos"
          aria-rowcount={filas.length + 1}
          aria-busy={esperando || undefined}
          onKeyDown={navegacion.alTeclearEnLista}
        >
          <div className="tabla-cabecera" role="row" aria-rowindex={1}>
            <div role="columnheader">Equipo</div>
            <div role="columnheader">Estado</div>
            <div role="columnheader">Última señal</div>
            <div role="columnheader">
              <span className="solo-lectores">Acciones</span>
            </div>
          </div>
          {esperando
            ? Array.from({ length: FILAS_FANTASMA }, (_, i) => <FilaFantasma key={i} />)
            : filas.map((equipo, i) => (
                <FilaDeEquipo
                  key={equipo.id}
                  equipo={equipo}
                  aviso={avisoDeFila(equipo, reparto.muroEnUso)}
                  hayServidor={hayServidor}
                  zonaHoraria={zonaHoraria}
                  manejadores={manejadoresDeFila}
                  lugar={{
                    indice: i,
                    enTab: i === navegacion.foco,
                    entrando: nuevas.has(equipo.id),
                    poner: (el) => {
                      navegacion.filas.current[i] = el;
                    },
                    alEnfocar: () => navegacion.moverFoco(i, false),
                  }}
                />
              ))}
        </div>
        {vacio !== null && (
          <VacioDeEquipos
            vacio={vacio}
            alBorrarBusqueda={() => {
              setBusqueda("");
              buscador.current?.focus();
            }}
            alVerLiberados={() => setElegido("liberados")}
            alVerTodos={() => setElegido("todos")}
          />
        )}
      </div>
      <AvisoParaLectores>
        {cargando ? "Actualizando la lista de equipos" : `${filas.length} ${filas.length === 1 ? "equipo" : "equipos"} en pantalla`}
      </AvisoParaLectores>
      <LiberacionDeEquipo liberacion={liberacion} />
    </section>
  );
});
