import { useRef } from "react";
import { BandaCorreoSinVerificar } from "../kit/BandaCorreoSinVerificar";
import { Boton } from "../kit/Boton";
import type { Sesion } from "../peticiones/sesion/sesion";
import { CabeceraCobrador } from "./CabeceraCobrador";
import { contextoCobrador } from "./contexto";
import { FichaCobrador } from "./FichaCobrador";
import { GestionCobrador } from "./GestionCobrador";
import { PagoCobrador } from "./PagoCobrador";
import { PortadaCobrador } from "./PortadaCobrador";
import { ResultadoCobrador } from "./ResultadoCobrador";
import { nuevaClaveIdempotencia } from "../peticiones/creditos/idempotencia";
import { useCobrador } from "./useCobrador";

export type ConexionDelCobrador = "comprobando" | "conectado" | "reintentando";

interface Props {
  sesion: Sesion;
  conexion: ConexionDelCobrador;
  alReintentar?: () => void;
  alSalir: () => void;
  alVerificarCorreo: () => void;
  alCambiarNegocio?: (negocioId: string) => void;
  alVersionCompleta: () => void;
}

// The collector's view on a phone: the agenda and search, a credit's file,
// a payment with its result, and a collection action.
export function VistaCobrador({ sesion, conexion, alReintentar, alSalir, alVerificarCorreo, alCambiarNegocio, alVersionCompleta }: Props) {
  const cuerpo = useRef<HTMLElement>(null);
  const cobro = useCobrador({ usuarioId: sesion.usuario.id, negocioId: sesion.negocio.id }, () => cuerpo.current?.scrollTo?.(0, 0));
  const ctx = contextoCobrador(sesion);
  const hayServidor = conexion === "conectado";
  const { paso } = cobro;
  const salir = () => {
    cobro.olvidar();
    alSalir();
  };

  let vista;
  switch (paso.en) {
    case "agenda":
      vista = (
        <PortadaCobrador
          ctx={ctx}
          hayServidor={hayServidor}
          alAbrir={(creditoId) => cobro.irA({ en: "ficha", creditoId })}
          alVersionCompleta={alVersionCompleta}
        />
      );
      break;
    case "ficha":
      vista = (
        <FichaCobrador
          key={paso.creditoId}
          creditoId={paso.creditoId}
          conocido={cobro.conocido}
          aviso={cobro.aviso}
          ctx={ctx}
          hayServidor={hayServidor}
          alPagar={(credito) => cobro.irA({ en: "pagar", credito, idempotencia: nuevaClaveIdempotencia() })}
          alGestion={(credito) => cobro.irA({ en: "gestion", credito })}
        />
      );
      break;
    case "pagar":
      vista = (
        <PagoCobrador
          paso={paso}
          ctx={ctx}
          hayServidor={hayServidor}
          alCambiar={cobro.cambiarPaso}
          alPagado={(resultado) => cobro.irA({ en: "pagado", resultado }, { reemplazar: true, conocido: resultado.credito })}
          alCancelar={cobro.volver}
        />
      );
      break;
    case "pagado":
      vista = (
        <ResultadoCobrador
          resultado={paso.resultado}
          clave={ctx.clave}
          alAgenda={cobro.volverAAgenda}
          alFicha={() => cobro.volverALaFicha(paso.resultado.credito.id)}
        />
      );
      break;
    case "gestion":
      vista = (
        <GestionCobrador
          credito={paso.credito}
          ctx={ctx}
          hayServidor={hayServidor}
          alAnotada={(aviso) => cobro.volverALaFicha(paso.credito.id, aviso)}
          alCancelar={cobro.volver}
        />
      );
      break;
  }

  return (
    <div className="movil">
      <CabeceraCobrador
        en={paso.en === "agenda" ? "agenda" : paso.en === "ficha" ? "ficha" : "otro"}
        negocio={sesion.negocio.nombre}
        negocios={sesion.negocios}
        hoy={ctx.hoy}
        nombre={ctx.nombre}
        alCambiarNegocio={alCambiarNegocio}
        alVolver={cobro.volver}
        alSalir={salir}
      />
      {conexion === "reintentando" && (
        <div className="movil-sin-conexion" role="status">
          <p>Sin conexión. Lo que ves puede ser de hace un rato; para cobrar hace falta señal.</p>
          {alReintentar !== undefined && (
            <Boton className="movil-reintentar" onClick={alReintentar}>
              Reintentar
            </Boton>
          )}
        </div>
      )}
      {paso.en === "agenda" && !sesion.negocio.correoVerificado && sesion.usuario.rol === "DUENO" && (
        <BandaCorreoSinVerificar alVerificar={alVerificarCorreo} />
      )}
      <main className="movil-cuerpo" ref={cuerpo} aria-label="Vista del celular">
        {vista}
      </main>
    </div>
  );
}
