// The new-credit form's state: its fields, the first due date that follows
// the sale date and frequency until it is picked by hand, and field errors
// that clear as their field changes.
import { useState } from "react";
import { siguienteVencimiento } from "../../peticiones/creditos/textos";
import type { ErroresDeVenta, FormularioDeVenta } from "./venta";

export function useVenta(inicial: () => FormularioDeVenta) {
  const [form, setForm] = useState<FormularioDeVenta>(inicial);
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
  return { form, errores, setErrores, cambiar };
}
