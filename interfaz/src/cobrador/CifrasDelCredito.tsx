import { esCreditoAbierto } from "../peticiones/creditos/enumeraciones";
import type { Credito } from "../peticiones/creditos/registros";
import { formatearMonto } from "../peticiones/dinero";
import { formatearFecha } from "../peticiones/fechas";

interface Cifra {
  etiqueta: string;
  valor: string;
  atencion?: boolean;
}

function cifrasDelCredito(credito: Credito, clave: string): Cifra[] {
  const monto = (m: number) => formatearMonto(m, clave);
  const cifras: Cifra[] = [
    { etiqueta: "Vencido", valor: monto(credito.vencido), atencion: credito.vencido > 0 },
    { etiqueta: "Saldo", valor: monto(credito.saldo) },
  ];
  if (credito.proximoVence !== null && credito.saldo > 0) {
    const fecha = formatearFecha(credito.proximoVence);
    const valor = credito.proximoMonto !== null ? `${monto(credito.proximoMonto)} el ${fecha}` : `El ${fecha}`;
    cifras.push({ etiqueta: "Próxima cuota", valor });
  }
  if (credito.promesa !== null && esCreditoAbierto(credito.estadoCobro)) {
    const { monto: prometido, fecha } = credito.promesa;
    cifras.push({ etiqueta: "Promesa de pago", valor: `${monto(prometido)} para el ${formatearFecha(fecha)}` });
  }
  return cifras;
}

export function CifrasDelCredito({ credito, clave }: { credito: Credito; clave: string }) {
  return (
    <dl className="movil-cifras">
      {cifrasDelCredito(credito, clave).map((c) => (
        <div key={c.etiqueta} className={c.atencion === true ? "movil-cifra atencion" : "movil-cifra"}>
          <dt>{c.etiqueta}</dt>
          <dd>{c.valor}</dd>
        </div>
      ))}
    </dl>
  );
}
