import { useEffect, useState } from "react";
import { Boton } from "../../kit/Boton";
import { COLUMNAS, MAXIMO_FILAS, plantillaCsv } from "./csv";

const COPIADO_MS = 2500;

// What the file must look like: the columns and an example to copy.
export function TarjetaPlantilla() {
  const [copiado, setCopiado] = useState(false);
  useEffect(() => {
    if (!copiado) return;
    const reloj = setTimeout(() => setCopiado(false), COPIADO_MS);
    return () => clearTimeout(reloj);
  }, [copiado]);
  const copiar = () => {
    navigator.clipboard?.writeText(plantillaCsv()).then(
      () => setCopiado(true),
      () => {},
    );
  };
  return (
    <section className="panel" aria-label="Cómo tiene que ser el archivo">
      <h3>1. El archivo</h3>
      <p className="panel-nota">
        {`Una fila por cada crédito que ya tenías, con este encabezado. Sirve un CSV guardado desde Excel o Google Sheets, hasta ${MAXIMO_FILAS} filas. Los montos van como los escribís («1500.00») y las fechas como año-mes-día («2026-05-04»).`}
      </p>
      <div className="tabla-desplazable">
        <table className="tabla-compacta">
          <thead>
            <tr>
              <th>Columna</th>
              <th>Qué va</th>
              <th>Ejemplo</th>
            </tr>
          </thead>
          <tbody>
            {COLUMNAS.map((c) => (
              <tr key={c.nombre}>
                <td>{c.obligatoria ? `${c.nombre} · obligatoria` : c.nombre}</td>
                <td>{c.queVa}</td>
                <td>{c.ejemplo}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <pre className="csv-ejemplo" aria-label="Ejemplo de archivo">
        {plantillaCsv()}
      </pre>
      <div>
        <Boton onClick={copiar}>{copiado ? "Copiado" : "Copiar el ejemplo"}</Boton>
      </div>
    </section>
  );
}
