// The new-credit form's state: its fields, the first due date that follows
// the sale date and frequency until it is picked by hand, field errors that
// clear as their field changes, and whether it holds edits.
import { useState } from "react";
import { siguienteVencimiento } from "../../peticiones/creditos/textos";
import type { ErroresDeVenta, FormularioDeVenta } from "./venta";

export function useVenta(inicial: () => FormularioDeVenta) {
  const [comienzo] = useState(inicial);
  const [form, setForm] = useState<FormularioDeVenta>(comienzo);
  const [errores, setErrores] = useState<ErroresDeVenta>({});
  const [fechaElegida, setFechaElegida] = useState(false);
  const cambiar = <K extends keyof FormularioDeVenta>(campo: K, valor: FormularioDeVenta[K]) => {
    if (campo === "primerVencimiento") setFechaElegida(true);
    setErrores((e) => ({ ...e, [campo]: undefined }));
    setForm((f) => {
      const nuevo = { ...f, [campo]: valor };
      if (campo === "formaCargo") nuevo.cargo = "";
      if (campo === "moraTipo") nuevo.moraValor = "";
      if ((campo === "frecuencia" || campo === "fechaVenta") && !fechaElegida) {
        nuevo.primerVencimiento = siguienteVencimiento(nuevo.fechaVenta, nuevo.frecuencia);
      }
      return nuevo;
    });
  };
  // Anything typed that is not as the form opened is work a way out would lose.
  const cambiado = JSON.stringify(form) !== JSON.stringify(comienzo);
  return { form, errores, setErrores, cambiar, cambiado };
}
