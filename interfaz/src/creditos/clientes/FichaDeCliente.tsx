// A client's file: their data on the left; what they owe, their credits and
// their phones on the right. Escape goes back unless a dialog or menu is open.
import { useState } from "react";
import { AvisoParaLectores } from "../../kit/AvisoParaLectores";
import { Boton } from "../../kit/Boton";
import { CabeceraConMigas } from "../../kit/CabeceraConMigas";
import { ListaVacia } from "../../kit/ListaVacia";
import { usarCarga } from "../../kit/usarCarga";
import { traerCliente } from "../../peticiones/clientes";
import { mensajeDeError } from "../../peticiones/errores";
import { IconoMas } from "../piezas/Iconos";
import { claveDe, puede, type SesionDeCobro } from "../sesionDeCobro";
import { useEscapeParaVolver } from "../useEscapeParaVolver";
import { CarteraDelCliente } from "./CarteraDelCliente";
import { DatosDelCliente } from "./DatosDelCliente";
import { FormularioCliente } from "./FormularioCliente";

interface Props {
  sesion: SesionDeCobro;
  clienteId: string;
  hayServidor: boolean;
  alVolver: () => void;
  alAbrirCredito: (creditoId: string) => void;
  alNuevaVenta: (clienteId: string) => void;
}

export function FichaDeCliente({ sesion, clienteId, hayServidor, alVolver, alAbrirCredito, alNuevaVenta }: Props) {
  const carga = usarCarga(() => traerCliente(clienteId), [clienteId]);
  const [editando, setEditando] = useState(false);
  useEscapeParaVolver(alVolver);
  const ficha = carga.datos;

  const acciones = (
    <>
      {puede(sesion, "clientes.editar") && (
        <Boton disabled={!hayServidor || ficha === null} onClick={() => setEditando(true)}>
          Editar datos
        </Boton>
      )}
      {puede(sesion, "creditos.crear") && (
        <Boton variante="primario" disabled={!hayServidor} onClick={() => alNuevaVenta(clienteId)}>
          <IconoMas />
          Nueva venta
        </Boton>
      )}
    </>
  );

  return (
    <section className="cliente-detalle" aria-label={ficha?.cliente.nombre ?? "Cliente"}>
      <CabeceraConMigas migas={["Morvasta", "Clientes", ficha?.cliente.nombre ?? "Cliente"]} alVolver={alVolver}>
        {acciones}
      </CabeceraConMigas>
      {ficha === null && carga.error !== null ? (
        <ListaVacia titulo="No se pudo abrir la ficha" acciones={<Boton onClick={carga.recargar}>Reintentar</Boton>}>
          <p>{mensajeDeError(carga.error, "No se pudo abrir la ficha del cliente.")}</p>
        </ListaVacia>
      ) : ficha === null ? (
        <div className="cliente-columnas" aria-hidden="true">
          <div className="panel cliente-ficha">
            <span className="hueso linea-larga" />
            <span className="hueso linea-media" />
            <span className="hueso linea-corta" />
          </div>
          <div className="panel cliente-cartera">
            <span className="hueso linea-larga" />
            <span className="hueso linea-media" />
          </div>
        </div>
      ) : (
        <div className="cliente-columnas">
          <DatosDelCliente cliente={ficha.cliente} zona={sesion.negocio.zonaHoraria} />
          <CarteraDelCliente creditos={ficha.creditos} clave={claveDe(sesion)} alAbrirCredito={alAbrirCredito} />
        </div>
      )}
      {carga.cargando && ficha === null && <AvisoParaLectores>Abriendo la ficha del cliente</AvisoParaLectores>}
      {editando && ficha !== null && (
        <FormularioCliente
          cliente={ficha.cliente}
          alCerrar={() => setEditando(false)}
          alGuardado={(cliente) => {
            setEditando(false);
            carga.setDatos({ ...ficha, cliente });
          }}
        />
      )}
    </section>
  );
}
