import { Boton } from "../../kit/Boton";
import { ListaVacia } from "../../kit/ListaVacia";
import { TEXTO_SIN_SERVIDOR } from "../reglas/accionesDelCredito";
import { definicionDeFiltro, type FiltroDeCobro } from "./filtros";

interface Props {
  filtro: FiltroDeCobro;
  error: string | null;
  busqueda: string;
  hayServidor: boolean;
  puedeCrear: boolean;
  puedeImportar: boolean;
  alReintentar: () => void;
  alBorrarBusqueda: () => void;
  alVerTodos: () => void;
  alNuevaVenta: () => void;
  alImportar: () => void;
}

// What the table says when it has no rows: a failure, a search that found
// nothing, or the filter's own empty state with the way forward.
export function VacioDeCobros(p: Props) {
  if (p.error !== null) {
    return (
      <ListaVacia titulo="No se pudieron traer los créditos" acciones={<Boton onClick={p.alReintentar}>Reintentar</Boton>}>
        <p>{p.error}</p>
      </ListaVacia>
    );
  }
  if (p.busqueda !== "") {
    return (
      <ListaVacia titulo={`Ningún crédito coincide con «${p.busqueda}»`} acciones={<Boton onClick={p.alBorrarBusqueda}>Borrar la búsqueda</Boton>}>
        <p>
          {p.filtro === "hoy"
            ? "En la agenda de hoy se busca por nombre del cliente, teléfono, artículo o código del crédito."
            : "Se busca por nombre del cliente, documento, teléfono o código del crédito."}
        </p>
      </ListaVacia>
    );
  }
  const { vacioTitulo, vacioTexto } = definicionDeFiltro(p.filtro);
  const nuevaVenta = (variante: "primario" | "suave") => (
    <Boton variante={variante} disabled={!p.hayServidor} title={p.hayServidor ? undefined : TEXTO_SIN_SERVIDOR} onClick={p.alNuevaVenta}>
      Nueva venta al crédito
    </Boton>
  );
  const acciones =
    p.filtro === "todos" && p.puedeCrear ? (
      <>
        {nuevaVenta("primario")}
        {p.puedeImportar && <Boton onClick={p.alImportar}>Importar cartera</Boton>}
      </>
    ) : p.filtro === "hoy" ? (
      <>
        <Boton onClick={p.alVerTodos}>Ver todos los créditos</Boton>
        {p.puedeCrear && nuevaVenta("suave")}
      </>
    ) : null;
  return (
    <ListaVacia titulo={vacioTitulo} acciones={acciones}>
      <p>{vacioTexto}</p>
    </ListaVacia>
  );
}
