// Test-only showcase of the list and credit pieces and the printed pages, for
// the Chromium suite: loaded on demand by the harness page, never part of dist/.
import { createRoot, type Root } from "react-dom/client";
import "../../src/estilo/estilo.css";
import { Boton } from "../../src/kit/Boton";
import { ChipDeCobro } from "../../src/creditos/piezas/ChipDeCobro";
import { MenuDeFila } from "../../src/kit/MenuDeFila";
import { clausulaDeConsentimiento } from "../../src/peticiones/consentimiento";
import { leerDatosContrato, leerDatosRecibo } from "../../src/peticiones/creditos/documentos";
import { paginaAutorizacion, type NegocioDeLaAutorizacion } from "../../src/creditos/impresion/autorizacion";
import { paginaContrato } from "../../src/creditos/impresion/contrato";
import { imprimirHtml } from "../../src/creditos/impresion/imprimirHtml";
import { logoSeguro } from "../../src/creditos/impresion/logo";
import { paginaRecibo } from "../../src/creditos/impresion/recibo";
import { paginaDelCierre, type DatosDelCierre } from "../../src/creditos/reportes/cierreDeCaja";
import { leerCaja } from "../../src/peticiones/reportes";
import { TablaDeDatos, type ColumnaDeDatos } from "../../src/creditos/piezas/TablaDeDatos";

interface Fila {
  id: string;
  cliente: string;
  estado: string;
}

const ESTADOS = ["AL_DIA", "EN_MORA", "POR_VENCER", "ATRASADO"];

const COLUMNAS: ColumnaDeDatos<Fila>[] = [
  { clave: "cliente", titulo: "Cliente", ancho: "minmax(180px, 1fr)", hueso: "identidad", celda: (f) => f.cliente },
  { clave: "estado", titulo: "Estado", ancho: "160px", hueso: "chip", celda: (f) => <ChipDeCobro estado={f.estado} diasAtraso={3} /> },
  {
    clave: "acciones",
    titulo: "",
    ancho: "minmax(180px, auto)",
    clase: "col-acciones",
    hueso: "boton",
    celda: (f) => (
      <>
        <Boton onClick={() => registrar(`cobrar ${f.id}`)}>Cobrar</Boton>
        <MenuDeFila
          titulo={`Más acciones de ${f.cliente}`}
          items={[
            { texto: "Anotar gestión", alElegir: () => registrar(`gestion ${f.id}`) },
            { texto: "Mandar recordatorio", alElegir: () => registrar(`chat ${f.id}`) },
            { texto: "Liberar el equipo", alElegir: () => {}, motivoApagado: "Liberar un equipo lo hace un administrador." },
            { texto: "Imprimir contrato", alElegir: () => registrar(`imprimir ${f.id}`) },
          ]}
        />
      </>
    ),
  },
];

const hechos: string[] = [];
const registrar = (hecho: string) => hechos.push(hecho);

let raiz: Root | null = null;

function montarTabla(cantidad: number, alto: number) {
  let contenedor = document.getElementById("piezas");
  if (contenedor === null) {
    contenedor = document.createElement("div");
    contenedor.id = "piezas";
    document.body.append(contenedor);
  }
  contenedor.style.cssText = `height:${alto}px;display:flex;flex-direction:column;padding:16px;`;
  const filas: Fila[] = Array.from({ length: cantidad }, (_, i) => ({
    id: `c${i + 1}`,
    cliente: `Cliente ${i + 1}`,
    estado: ESTADOS[i % ESTADOS.length]!,
  }));
  raiz?.unmount();
  raiz = createRoot(contenedor);
  raiz.render(
    <TablaDeDatos
      filas={filas}
      columnas={COLUMNAS}
      claveDe={(f) => f.id}
      etiqueta="Créditos"
      cargando={false}
      vacio={null}
      alAbrir={(f) => registrar(`abrir ${f.id}`)}
      anuncio={`${filas.length} créditos en pantalla`}
    />,
  );
}

Object.assign(window, {
  __piezas: {
    montarTabla,
    hechos: () => [...hechos],
    recibo: (datos: unknown, logo: unknown) => paginaRecibo(leerDatosRecibo(datos), logoSeguro(logo)),
    contrato: (datos: unknown, logo: unknown) => paginaContrato(leerDatosContrato(datos), logoSeguro(logo)),
    cierre: (datos: Omit<DatosDelCierre, "caja"> & { caja: unknown }) => paginaDelCierre({ ...datos, caja: leerCaja(datos.caja) }),
    autorizacion: (negocio: NegocioDeLaAutorizacion) => paginaAutorizacion(negocio, clausulaDeConsentimiento),
    imprimir: (pagina: string) => imprimirHtml(pagina),
  },
});
