// The notes of the detection dialog, each shown only when it applies.
import type { ReactNode } from "react";
import type { EleccionDeReemplazo, ProblemaDelTelefono, Reemplazo } from "./deteccion";
import { BATERIA_BAJA, RC, type EquipoDeAlta } from "./reglas";
import { SelectorDeReemplazo } from "./SelectorDeReemplazo";

const REEMPLAZA =
  "Seguramente se restableció de fábrica. Al configurarlo de nuevo reemplaza a ese equipo: conserva su historial y su crédito, y los códigos sin internet que se dictaron antes dejan de servir.";
const ELEGIR =
  "El servidor no lo registró como nuevo porque ya es uno de tus equipos, pero su número de serie no coincide con el de ninguno. Elegí cuál es: al configurarlo de nuevo reemplaza a ese equipo, conserva su historial y su crédito, y los códigos sin internet que se dictaron antes dejan de servir.";

function Bloque({ titulo, children }: { titulo: string; children: ReactNode }) {
  return (
    <div className="bloque-marca" role="status">
      <strong>{titulo}</strong>
      {children}
    </div>
  );
}

export function BloqueReemplaza({ reemplaza }: { reemplaza: Reemplazo }) {
  const codigo = reemplaza.codigo !== null ? ` (${reemplaza.codigo})` : "";
  return (
    <Bloque titulo={`Este teléfono ya está en tu lista como «${reemplaza.nombre}»${codigo}`}>
      <p>{reemplaza.puede ? REEMPLAZA : RC}</p>
    </Bloque>
  );
}

interface PropsElegir {
  eleccion: EleccionDeReemplazo<EquipoDeAlta>;
  bloqueado: boolean;
  elegido: string;
  alElegir: (id: string) => void;
}

export function BloqueElegirReemplazo({ eleccion, bloqueado, elegido, alElegir }: PropsElegir) {
  return (
    <Bloque titulo="Este teléfono ya está en tu lista">
      <p>{eleccion.puede ? ELEGIR : RC}</p>
      {eleccion.puede && !bloqueado && <SelectorDeReemplazo equipos={eleccion.equipos} valor={elegido} alCambiar={alElegir} />}
    </Bloque>
  );
}

export function BloqueCompletar() {
  return (
    <Bloque titulo="Le falta salir del ahorro de energía">
      <p>
        Ya está en tu lista, pero Android todavía puede dormir nuestra aplicación. Con el cable puesto se arregla ahora, sin
        volver a instalar nada.
      </p>
    </Bloque>
  );
}

export function BloqueProblema({ problema }: { problema: ProblemaDelTelefono }) {
  return (
    <Bloque titulo={problema.titulo}>
      <p>{problema.texto}</p>
      {problema.guiaLoResuelve && (
        <p className="bloque-marca-salida">
          Si el teléfono es nuevo o nunca se preparó, esto es lo esperable: todavía no tiene encendida la Depuración USB. La guía
          de abajo te lleva desde la pantalla de bienvenida hasta dejarlo listo, paso por paso y con dibujos de tu marca.
        </p>
      )}
    </Bloque>
  );
}

export function BloqueBateria({ bateria }: { bateria: number | null }) {
  if (bateria === null || bateria >= BATERIA_BAJA) return null;
  return (
    <Bloque titulo={`El teléfono tiene ${bateria} % de batería`}>
      <p>
        Conviene dejarlo cargando un rato antes de empezar. La configuración tarda varios minutos, y si el equipo se apaga en el
        medio hay que arrancar de nuevo. El cable carga mientras tanto, pero despacio.
      </p>
    </Bloque>
  );
}

export function NoDesconectes({ clase }: { clase: string }) {
  return (
    <p className={clase}>
      <span className="punto-vivo" aria-hidden="true" />
      No desconectes el cable
    </p>
  );
}
