import type { ErrorDeFila } from "../../peticiones/importacion";

export function TablaDeErrores({ errores, titulo = "Qué corregir" }: { errores: readonly ErrorDeFila[]; titulo?: string }) {
  if (errores.length === 0) return null;
  return (
    <div className="tabla-desplazable errores-importacion">
      <table className="tabla-compacta">
        <thead>
          <tr>
            <th>Fila</th>
            <th>{titulo}</th>
          </tr>
        </thead>
        <tbody>
          {errores.map((e, i) => (
            <tr key={`${e.fila}-${i}`}>
              <td>{e.fila}</td>
              <td>{e.motivo}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
