// "Importar cartera": the existing credits of a CSV file, reviewed by the back
// end without creating anything, then created, 50 rows at a time.
import { useRef, useState } from "react";
import { Boton } from "../../kit/Boton";
import { CabeceraConMigas } from "../../kit/CabeceraConMigas";
import { ListaVacia } from "../../kit/ListaVacia";
import { usarEnvio } from "../../kit/usarEnvio";
import { esTiempoAgotado } from "../../peticiones/errores";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { BotonEnviar } from "../piezas/BotonEnviar";
import { motivoDePermiso } from "../reglas/accionesDelCredito";
import { puede, type SesionDeCobro } from "../sesionDeCobro";
import { useEscapeParaVolver } from "../useEscapeParaVolver";
import { leerArchivoCsv, partirCsv, plantillaCsv, revisarCsv, TEXTO_SOLO_ENCABEZADO } from "./csv";
import { importarEnPartes, type ResultadoEnPartes } from "./enPartes";
import { TablaDeErrores } from "./TablaDeErrores";
import { TarjetaPlantilla } from "./TarjetaPlantilla";
import { textoCrear, textoDeCorte, textoDeRevision, textoNoCreadas, tituloDeHecho } from "./textos";

interface Props {
  sesion: SesionDeCobro;
  alTerminar: (creados: number) => void;
  alVolver: () => void;
}

const MIGAS = ["Morvasta", "Cobros", "Importar cartera"];
type Corte = { resultado: ResultadoEnPartes; creando: boolean };

export function PantallaImportar({ sesion, alTerminar, alVolver }: Props) {
  const [texto, setTexto] = useState("");
  const [archivo, setArchivo] = useState<string | null>(null);
  const [problema, setProblema] = useState<string | null>(null);
  const [revision, setRevision] = useState<ResultadoEnPartes | null>(null);
  const [fallaDeRevision, setFallaDeRevision] = useState<unknown>(null);
  const [fallaDeCreacion, setFallaDeCreacion] = useState<unknown>(null);
  const [corte, setCorte] = useState<Corte | null>(null);
  const [hecho, setHecho] = useState<ResultadoEnPartes | null>(null);
  const [progreso, setProgreso] = useState<{ hechas: number; total: number } | null>(null);
  const revisando = usarEnvio();
  const creando = usarEnvio();
  const elector = useRef<HTMLInputElement>(null);
  const ocupado = revisando.enviando || creando.enviando;
  // Escape is the header's way back of each view. Leaving while creating
  // stops nothing: the chunks go on, each under its own key.
  useEscapeParaVolver(hecho === null ? alVolver : () => alTerminar(hecho.creados));

  if (!puede(sesion, "creditos.importar")) {
    return (
      <section className="importar" aria-label="Importar cartera">
        <CabeceraConMigas migas={MIGAS} alVolver={alVolver} />
        <ListaVacia titulo="No podés importar cartera" acciones={<Boton onClick={alVolver}>Volver a Cobros</Boton>}>
          <p>{motivoDePermiso("creditos.importar")}</p>
        </ListaVacia>
      </section>
    );
  }
  if (hecho !== null) {
    const noCreadas = hecho.errores.length;
    return (
      <section className="importar" aria-label="Importar cartera">
        <CabeceraConMigas migas={MIGAS} alVolver={() => alTerminar(hecho.creados)} textoVolver="Volver a Cobros" />
        <div className="importar-cuerpo">
          <section className="panel" aria-label="Importación terminada">
            <h3>{tituloDeHecho(hecho.creados)}</h3>
            {hecho.creados > 0 && (
              <p>
                Ya están en Cobros con lo que pagaron antes aplicado. Los equipos de esos clientes se cobran desde Morvasta, pero para bloquearlos hay que conectarlos por cable y darlos de alta.
              </p>
            )}
            {noCreadas > 0 && <p>{textoNoCreadas(noCreadas)}</p>}
            <TablaDeErrores errores={hecho.errores} titulo="Por qué no se creó" />
            <div>
              <Boton variante="primario" onClick={() => alTerminar(hecho.creados)}>
                Ver los créditos
              </Boton>
            </div>
          </section>
        </div>
      </section>
    );
  }

  const editar = (nuevo: string, nombre: string | null = null) => {
    setTexto(nuevo);
    setArchivo(nombre);
    setRevision(null);
    setCorte(null);
    setProblema(null);
    setFallaDeRevision(null);
    setFallaDeCreacion(null);
  };
  const elegir = async (lista: FileList | null) => {
    const elegido = lista?.[0];
    if (elector.current !== null) elector.current.value = "";
    if (elegido === undefined) return;
    const leido = await leerArchivoCsv(elegido);
    if ("error" in leido) {
      editar(texto);
      setProblema(leido.error);
    } else editar(leido.texto, elegido.name);
  };
  const avanzar = (hechas: number, total: number) => setProgreso({ hechas, total });

  const revisar = async () => {
    setProblema(null);
    setCorte(null);
    setRevision(null);
    setFallaDeRevision(null);
    setFallaDeCreacion(null);
    const local = revisarCsv(texto);
    if (local !== null) return setProblema(local);
    const partes = partirCsv(texto);
    if (partes.length === 0) return setProblema(TEXTO_SOLO_ENCABEZADO);
    const r = await revisando.correr(() => importarEnPartes(partes, true, avanzar));
    setProgreso(null);
    if (!r.ok) return;
    const resultado = r.valor;
    if (resultado.falla === null) setRevision(resultado);
    else if (resultado.partesHechas === 0) setFallaDeRevision(resultado.falla);
    else setCorte({ resultado, creando: false });
  };

  const crear = async () => {
    if (revision === null || revision.validas === 0) return;
    setFallaDeCreacion(null);
    const r = await creando.correr(() => importarEnPartes(partirCsv(texto), false, avanzar));
    setProgreso(null);
    if (!r.ok) return;
    const resultado = r.valor;
    if (resultado.falla === null) setHecho(resultado);
    else if (resultado.partesHechas === 0 && !esTiempoAgotado(resultado.falla)) setFallaDeCreacion(resultado.falla);
    else {
      setRevision(null);
      setCorte({ resultado, creando: true });
    }
  };

  const textoProgreso = progreso === null ? null : `Van ${progreso.hechas} de ${progreso.total} filas.`;
  return (
    <section className="importar" aria-label="Importar cartera">
      <CabeceraConMigas migas={MIGAS} alVolver={alVolver} />
      <div className="importar-cuerpo">
        <TarjetaPlantilla />
        <section className="panel" aria-label="Cargar el archivo">
          <h3>2. Cargalo</h3>
          <div className="importar-archivo">
            <Boton disabled={ocupado} onClick={() => elector.current?.click()}>
              Elegir archivo CSV
            </Boton>
            <input ref={elector} type="file" hidden accept=".csv,text/csv,text/plain" aria-label="Archivo CSV" onChange={(e) => void elegir(e.target.files)} />
            <span className="dato-suave">{archivo === null ? "O pegá el contenido acá abajo." : `Cargado: ${archivo}`}</span>
          </div>
          <textarea
            className="csv-entrada"
            aria-label="Contenido del CSV"
            spellCheck={false}
            rows={8}
            placeholder={plantillaCsv()}
            value={texto}
            disabled={ocupado}
            onChange={(e) => editar(e.target.value)}
          />
          {problema !== null && (
            <p className="aviso-cobro regla" role="alert">
              {problema}
            </p>
          )}
          <AvisoDeFalla falla={fallaDeRevision} />
          <div className="importar-archivo">
            <BotonEnviar
              enviando={revisando.enviando}
              texto="Revisar sin crear nada"
              enviandoTexto="Revisando…"
              disabled={texto.trim() === "" || creando.enviando}
              onClick={() => void revisar()}
            />
            {revisando.enviando && textoProgreso !== null && <span className="dato-suave">{textoProgreso}</span>}
          </div>
        </section>
        {revision !== null && (
          <section className="panel" aria-label="Resultado de la revisión">
            <h3>3. Revisión</h3>
            <p>{textoDeRevision(revision.validas, revision.errores.length)}</p>
            <TablaDeErrores errores={revision.errores} />
            <AvisoDeFalla falla={fallaDeCreacion} />
            {revision.validas > 0 && (
              <div className="importar-archivo">
                <BotonEnviar enviando={creando.enviando} texto={textoCrear(revision.validas)} enviandoTexto="Creando…" onClick={() => void crear()} />
                {creando.enviando && textoProgreso !== null && <span className="dato-suave">{textoProgreso}</span>}
              </div>
            )}
            {revision.validas > 0 && revision.errores.length > 0 && (
              <p className="dato-suave">Las filas con problemas no se crean; podés corregirlas y volver a revisar.</p>
            )}
          </section>
        )}
        {corte !== null && (
          <section className="panel" aria-label="Importación cortada">
            <h3>{corte.creando ? "La creación se cortó" : "La revisión se cortó"}</h3>
            <p>{textoDeCorte(corte.resultado, corte.creando)}</p>
            <AvisoDeFalla falla={corte.resultado.falla} />
            {corte.creando && corte.resultado.errores.length > 0 && (
              <>
                <p>{`En lo que alcanzó a hacerse, ${corte.resultado.errores.length === 1 ? "esta fila no se creó" : "estas filas no se crearon"}:`}</p>
                <TablaDeErrores errores={corte.resultado.errores} titulo="Por qué no se creó" />
              </>
            )}
            <div className="importar-archivo">
              <Boton disabled={ocupado} onClick={() => void revisar()}>
                {corte.creando ? "Revisar qué falta" : "Volver a revisar"}
              </Boton>
              {corte.creando && <span className="dato-suave">La revisión marca las filas que ya entraron; después se crean solo las que faltan.</span>}
            </div>
          </section>
        )}
      </div>
    </section>
  );
}
