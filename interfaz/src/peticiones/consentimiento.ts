// The clause a client signs when a phone is enrolled: printed blank for
// signing, and its version stored in every consent record.

export interface Clausula {
  titulo: string;
  texto: string;
  version: string;
}

export const clausulaDeConsentimiento: Clausula = {
  version: "2026-09-27",
  titulo: "Autorización de administración del equipo financiado",
  texto: [
    "EL CLIENTE reconoce que el equipo descrito en este documento se adquiere al crédito y que, hasta el pago total del precio convenido, EL NEGOCIO mantiene sobre él una herramienta de administración instalada con su conocimiento.",
    "EL CLIENTE autoriza expresamente a EL NEGOCIO a restringir el uso del equipo cuando exista una o más cuotas vencidas y no pagadas según el plan de pagos pactado. Mientras el equipo esté restringido podrá realizar llamadas de emergencia en todo momento y verá los datos de contacto de EL NEGOCIO.",
    "La restricción se levanta cuando EL CLIENTE se pone al día con sus pagos. Una vez pagado el total, EL NEGOCIO retirará la herramienta de administración y el equipo quedará libre de toda restricción.",
    "EL CLIENTE se compromete a no desinstalar, alterar ni intentar evadir la herramienta de administración, ni restablecer el equipo de fábrica, mientras exista saldo pendiente.",
    "Si EL CLIENTE marca la autorización de localización, autoriza a EL NEGOCIO a solicitar la ubicación aproximada del equipo, únicamente para su recuperación en caso de incumplimiento, pérdida o robo. La ubicación no se registra de forma continua: se consulta a pedido de una persona autorizada del negocio y queda constancia de cada consulta.",
    "Los datos personales de EL CLIENTE se usan solo para administrar este crédito y el equipo, conforme al aviso de privacidad de EL NEGOCIO.",
  ].join("\n\n"),
};

export interface RegistroDeConsentimiento {
  version: string;
  firmado: boolean;
  localizacion: boolean;
  fecha: string;
}

// What is stored of the client's signature: the clause's version, the two
// authorisations (location only with the lock one) and the business's today.
export function registroDeConsentimiento(firmado: boolean, localizacion: boolean, hoy: string): RegistroDeConsentimiento {
  return { version: clausulaDeConsentimiento.version, firmado, localizacion: firmado && localizacion, fecha: hoy };
}
