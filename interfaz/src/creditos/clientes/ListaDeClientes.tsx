// The searchable client list (the "Clientes" section): a search as typed,
// pages on demand, and the file of whoever is opened.
import { useState } from "react";
import { Boton } from "../../kit/Boton";
import { BuscadorDeLista } from "../../kit/BuscadorDeLista";
import { ListaVacia } from "../../kit/ListaVacia";
import { TextoEnviando } from "../../kit/TextoEnviando";
import { IconoMas } from "../piezas/Iconos";
import { TablaDeDatos } from "../piezas/TablaDeDatos";
import { puede, type SesionDeCobro } from "../sesionDeCobro";
import { columnasDeClientes } from "./columnasDeClientes";
import { FormularioCliente } from "./FormularioCliente";
import { resumenDeClientes, useListaDeClientes } from "./useListaDeClientes";

interface Props {
  sesion: SesionDeCobro;
  hayServidor: boolean;
  alAbrirCliente: (clienteId: string) => void;
  alNuevaVenta: (clienteId: string) => void;
}

export function ListaDeClientes({ sesion, hayServidor, alAbrirCliente, alNuevaVenta }: Props) {
  const [texto, setTexto] = useState("");
  const [creando, setCreando] = useState(false);
  const lista = useListaDeClientes(texto, hayServidor);
  const editar = puede(sesion, "clientes.editar");
  const columnas = columnasDeClientes({
    zona: sesion.negocio.zonaHoraria,
    nuevaVenta: puede(sesion, "creditos.crear") ? { hayServidor, alPulsar: (c) => alNuevaVenta(c.id) } : null,
  });
  const cantidad = lista.items.length;

  const vacio =
    lista.error !== null ? (
      <ListaVacia titulo="No se pudo traer la lista" acciones={<Boton onClick={lista.recargar}>Reintentar</Boton>}>
        <p>{lista.error}</p>
      </ListaVacia>
    ) : lista.consulta !== "" ? (
      <ListaVacia titulo={`Nadie coincide con «${lista.consulta}»`} acciones={<Boton onClick={() => setTexto("")}>Borrar la búsqueda</Boton>}>
        <p>Se busca por nombre (con o sin tildes), documento o teléfono.</p>
      </ListaVacia>
    ) : (
      <ListaVacia
        titulo="Todavía no hay clientes"
        acciones={editar && hayServidor ? <Boton onClick={() => setCreando(true)}>Agregar el primero</Boton> : null}
      >
        <p>Cada venta al crédito es de un cliente. También se crean solos al vender o al importar la cartera.</p>
      </ListaVacia>
    );

  return (
    <section className="clientes pantalla-lista" aria-label="Clientes">
      <header className="clientes-cabecera">
        <div className="clientes-titulo">
          <h1>Clientes</h1>
          <p className="clientes-resumen" aria-live="polite">
            {resumenDeClientes(lista) || "\u00a0"}
          </p>
        </div>
        <BuscadorDeLista
          valor={texto}
          alCambiar={setTexto}
          etiqueta="Buscar un cliente por nombre, documento o teléfono"
          placeholder="Nombre, documento o teléfono"
        />
        {editar && (
          <Boton variante="primario" disabled={!hayServidor} onClick={() => setCreando(true)}>
            <IconoMas />
            Nuevo cliente
          </Boton>
        )}
      </header>
      <TablaDeDatos
        filas={lista.items}
        columnas={columnas}
        claveDe={(c) => c.id}
        etiqueta="Clientes"
        cargando={lista.cargando}
        vacio={vacio}
        alAbrir={(c) => alAbrirCliente(c.id)}
        anuncio={`${cantidad} ${cantidad === 1 ? "cliente" : "clientes"} en pantalla`}
      />
      {(lista.siguiente !== null || (lista.error !== null && cantidad > 0)) && (
        <div className="pie-lista">
          {lista.error !== null && cantidad > 0 && <span className="pie-lista-error">{lista.error}</span>}
          {lista.siguiente !== null && (
            <Boton disabled={lista.cargandoMas || !hayServidor} onClick={lista.verMas}>
              <TextoEnviando enviando={lista.cargandoMas} texto="Ver más clientes" enviandoTexto="Trayendo más…" />
            </Boton>
          )}
        </div>
      )}
      {creando && (
        <FormularioCliente
          alCerrar={() => setCreando(false)}
          alGuardado={(cliente) => {
            setCreando(false);
            alAbrirCliente(cliente.id);
          }}
        />
      )}
    </section>
  );
}
