// The payment form's state: what it starts with for this credit today, each
// change clearing its own field's error, and the check before sending.
import { useState } from "react";
import type { CuerpoPago } from "../../peticiones/creditos/llamadas";
import type { MetodoDePago } from "../../peticiones/creditos/enumeraciones";
import type { Credito } from "../../peticiones/creditos/registros";
import { montoParaCampo } from "../../peticiones/dinero";
import { montoSugerido } from "../reglas/montos";
import { fechaDelPago, revisarPago, ultimaFechaAnterior, type EleccionDeFecha, type ErroresDePago } from "../reglas/pago";

interface CamposDePago {
  monto: string;
  metodo: MetodoDePago;
  referencia: string;
  nota: string;
  eleccion: EleccionDeFecha;
  otra: string;
}

// Which error each field's change clears.
const ERROR_DEL_CAMPO: Record<keyof CamposDePago, keyof ErroresDePago | null> = {
  monto: "monto",
  metodo: null,
  referencia: "referencia",
  nota: "nota",
  eleccion: "fecha",
  otra: "fecha",
};

function camposIniciales(credito: Credito, hoy: string, clave: string): CamposDePago {
  return {
    monto: montoParaCampo(montoSugerido(credito, hoy), clave),
    metodo: "EFECTIVO",
    referencia: "",
    nota: "",
    eleccion: "hoy",
    otra: ultimaFechaAnterior(hoy),
  };
}

interface Contexto {
  clave: string;
  hoy: string;
  puedeRetrofechar: boolean;
}

export function useFormularioDePago(credito: Credito, ctx: Contexto) {
  const [campos, setCampos] = useState(() => camposIniciales(credito, ctx.hoy, ctx.clave));
  const [errores, setErrores] = useState<ErroresDePago>({});
  const [conNota, setConNota] = useState(false);

  const cambiar = <K extends keyof CamposDePago>(campo: K, valor: CamposDePago[K]) => {
    setCampos((c) => ({ ...c, [campo]: valor }));
    const error = ERROR_DEL_CAMPO[campo];
    if (error !== null) setErrores(({ [error]: _quitado, ...resto }) => resto);
  };

  // The body to send, or null with the errors shown (a note's error also opens the note).
  const revisar = (): CuerpoPago | null => {
    const fecha = fechaDelPago(campos.eleccion, campos.otra, ctx.hoy);
    const { errores: halladas, cuerpo } = revisarPago(
      { monto: campos.monto, metodo: campos.metodo, fecha, referencia: campos.referencia, nota: campos.nota },
      { clave: ctx.clave, hoy: ctx.hoy, puedeRetrofechar: ctx.puedeRetrofechar, saldo: credito.saldo },
    );
    setErrores(halladas);
    if (halladas.nota !== undefined) setConNota(true);
    return cuerpo;
  };

  const verNota = campos.eleccion === "otra" || conNota;
  return { campos, errores, cambiar, revisar, verNota, abrirNota: () => setConNota(true) };
}
