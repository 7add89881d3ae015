import { PantallaCargando } from "../sesion/pantallas/PantallaCargando";
import { PantallaCrear } from "../sesion/pantallas/PantallaCrear";
import { PantallaEntrar } from "../sesion/pantallas/PantallaEntrar";
import { PantallaOlvide } from "../sesion/pantallas/PantallaOlvide";
import { PantallaSinServidor } from "../sesion/pantallas/PantallaSinServidor";
import { PantallaVerificar } from "../sesion/pantallas/PantallaVerificar";
import { usePuerta, type Puerta } from "../sesion/usePuerta";
import { BandaActualizar } from "./actualizacion/BandaActualizar";
import { DialogoActualizacion } from "./actualizacion/DialogoActualizacion";
import { usarActualizacion } from "./actualizacion/usarActualizacion";
import { BarraDeTitulo } from "./BarraDeTitulo";
import { VentanaPrograma } from "./VentanaPrograma";

function PantallaDeEntrada({ p }: { p: Puerta }) {
  const e = p.puerta;
  switch (e.en) {
    case "preguntando":
      return <PantallaCargando />;
    case "sin-servidor":
      return <PantallaSinServidor reintentando={p.reintentando} alReintentar={() => void p.reintentar()} />;
    case "entrar":
      // A new e-mail or notice starts the form afresh.
      return (
        <PantallaEntrar
          key={`${e.correo ?? ""}\n${e.aviso?.texto ?? ""}`}
          aviso={e.aviso}
          correo={e.correo}
          alEntrar={p.alEntrar}
          alCrear={p.alCrear}
          alOlvide={p.alOlvide}
        />
      );
    case "crear":
      return <PantallaCrear alCreado={p.alCreado} alEntrar={p.alVolverAEntrar} />;
    case "verificar":
      return <PantallaVerificar correo={e.correo} alVerificado={p.alVerificado} alHacerloDespues={p.alHacerloDespues} />;
    case "olvide":
      return <PantallaOlvide correo={e.correo} alClaveNueva={p.alClaveNueva} alVolver={p.alVolverAEntrar} />;
    default:
      return null;
  }
}

// The page's root: the entry screens or the program window, and the update
// dialog over either when an update must be (or was asked to be) installed.
export function PuertaRaiz() {
  const p = usePuerta();
  const actualizacion = usarActualizacion(p.actualizacionRequerida);
  const obligatoria = actualizacion.mostrar === "obligatoria";
  const requerida = p.actualizacionRequerida && !obligatoria;
  const e = p.puerta;
  return (
    <>
      {e.en === "programa" ? (
        <VentanaPrograma
          key={p.ventana}
          sesion={e.sesion}
          alSesion={p.alSesion}
          alCambiarNegocio={p.cambiarNegocio}
          alSalir={p.salir}
          alInstalando={p.alInstalando}
          actualizacionRequerida={requerida}
          urlDescarga={p.urlDescarga}
          actualizacion={actualizacion}
        />
      ) : (
        <>
          <BarraDeTitulo />
          {requerida && <BandaActualizar url={p.urlDescarga} />}
          <PantallaDeEntrada p={p} />
        </>
      )}
      {(obligatoria || actualizacion.abierta) && <DialogoActualizacion estado={actualizacion} url={p.urlDescarga} />}
    </>
  );
}
