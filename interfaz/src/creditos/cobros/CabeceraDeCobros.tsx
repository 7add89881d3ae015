import type { Ref } from "react";
import { Boton } from "../../kit/Boton";
import { BuscadorDeLista } from "../../kit/BuscadorDeLista";
import { IconoMas } from "../piezas/Iconos";
import { TEXTO_SIN_SERVIDOR } from "../reglas/accionesDelCredito";
import { puede, type SesionDeCobro } from "../sesionDeCobro";

interface Props {
  sesion: SesionDeCobro;
  hayServidor: boolean;
  resumen: string;
  texto: string;
  alCambiarTexto: (texto: string) => void;
  buscador: Ref<HTMLInputElement>;
  alReportes: () => void;
  alImportar: () => void;
  alNuevaVenta: () => void;
}

// The dashboard's title, its summary line, the search and the header's buttons
// (each only for whoever may use it).
export function CabeceraDeCobros(p: Props) {
  const { sesion, hayServidor } = p;
  const reportes = puede(sesion, "reportes.ver") ? "Reportes" : puede(sesion, "caja.propia") ? "Mi caja" : null;
  return (
    <header className="cobros-cabecera">
      <div className="cobros-titulo">
        <h1>Cobros</h1>
        <p className="cobros-resumen">{p.resumen}</p>
      </div>
      <BuscadorDeLista
        ref={p.buscador}
        valor={p.texto}
        alCambiar={p.alCambiarTexto}
        etiqueta="Buscar un crédito por cliente, documento, teléfono o código"
        placeholder="Cliente, teléfono o código"
      />
      <div className="cobros-botones">
        {reportes !== null && <Boton onClick={p.alReportes}>{reportes}</Boton>}
        {puede(sesion, "creditos.importar") && <Boton onClick={p.alImportar}>Importar cartera</Boton>}
        {puede(sesion, "creditos.crear") && (
          <Boton
            variante="primario"
            disabled={!hayServidor}
            title={hayServidor ? undefined : TEXTO_SIN_SERVIDOR}
            onClick={p.alNuevaVenta}
          >
            <IconoMas />
            Nueva venta al crédito
          </Boton>
        )}
      </div>
    </header>
  );
}
