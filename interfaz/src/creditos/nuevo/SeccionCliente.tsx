// Who buys: a chosen client, a search among the clients, or a new one made on
// the spot with the same rules as the client form.
import { useEffect, useRef, useState, type Ref } from "react";
import { Boton } from "../../kit/Boton";
import { usarCambiosSinGuardar } from "../../kit/salidaSinGuardar";
import { usarDemora } from "../../kit/usarDemora";
import { usarEnvio } from "../../kit/usarEnvio";
import { crearCliente, listarClientes, type Cliente } from "../../peticiones/clientes";
import { cuerpoDeCliente, documentoDeOtro, formularioDeCliente, hayErrores, revisarCliente } from "../clientes/formulario";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { CampoTexto } from "../piezas/CampoTexto";

interface Props {
  cliente: Cliente | null;
  cargando: boolean;
  puedeCrear: boolean;
  error?: string;
  buscador: Ref<HTMLInputElement & HTMLTextAreaElement>;
  alElegir: (cliente: Cliente | null) => void;
}

const datosDe = (c: Cliente) => [c.telefono, c.documento].filter(Boolean).join(" · ") || "Sin teléfono ni documento";

type Busqueda = { texto: string; estado: "buscando" | "falla" | "listo"; clientes: Cliente[] };

function usarBusqueda(texto: string): Busqueda | null {
  const quieto = usarDemora(texto.trim(), 300);
  const [busqueda, setBusqueda] = useState<Busqueda | null>(null);
  const turno = useRef(0);
  useEffect(() => {
    const este = ++turno.current;
    if (quieto.length < 2) return setBusqueda(null);
    setBusqueda({ texto: quieto, estado: "buscando", clientes: [] });
    listarClientes({ q: quieto }).then(
      (p) => este === turno.current && setBusqueda({ texto: quieto, estado: "listo", clientes: p.items }),
      () => este === turno.current && setBusqueda({ texto: quieto, estado: "falla", clientes: [] }),
    );
  }, [quieto]);
  return texto.trim().length < 2 ? null : busqueda;
}

function ClienteNuevo({ nombre, alGuardado, alCancelar }: { nombre: string; alGuardado: (c: Cliente) => void; alCancelar: () => void }) {
  const [form, setForm] = useState({ ...formularioDeCliente(), nombre });
  usarCambiosSinGuardar([form.nombre, form.telefono, form.documento].some((t) => t.trim() !== ""));
  const [errores, setErrores] = useState<ReturnType<typeof revisarCliente>>({});
  const envio = usarEnvio();
  const guardar = async () => {
    const encontrados = revisarCliente(form);
    if (form.nombre.trim().length < 2) encontrados.nombre = "Escribí el nombre completo.";
    setErrores(encontrados);
    if (hayErrores(encontrados)) return;
    const r = await envio.correr(() => crearCliente(cuerpoDeCliente(form)));
    if (r.ok) alGuardado(r.valor);
  };
  const documentoTomado = documentoDeOtro(envio.error);
  const cambiar = (campo: "nombre" | "telefono" | "documento") => (v: string) => {
    setForm((f) => ({ ...f, [campo]: v }));
    setErrores((e) => ({ ...e, [campo]: undefined }));
    if (campo === "documento" && documentoTomado !== undefined) envio.setError(null);
  };
  return (
    <div className="cliente-nuevo" role="group" aria-label="Cliente nuevo">
      <CampoTexto etiqueta="Nombre completo" maximo={120} valor={form.nombre} alCambiar={cambiar("nombre")} error={errores.nombre} />
      <CampoTexto etiqueta="Teléfono" maximo={30} valor={form.telefono} alCambiar={cambiar("telefono")} error={errores.telefono} />
      <CampoTexto etiqueta="Documento (opcional)" maximo={40} valor={form.documento} alCambiar={cambiar("documento")} error={documentoTomado} />
      <AvisoDeFalla falla={documentoTomado === undefined ? envio.error : null} />
      <div className="tarjeta-acciones">
        <Boton onClick={alCancelar} disabled={envio.enviando}>
          Cancelar
        </Boton>
        <Boton variante="primario" disabled={envio.enviando} onClick={() => void guardar()}>
          {envio.enviando ? "Guardando…" : "Guardar cliente"}
        </Boton>
      </div>
    </div>
  );
}

export function SeccionCliente({ cliente, cargando, puedeCrear, error, buscador, alElegir }: Props) {
  const [texto, setTexto] = useState("");
  const [creando, setCreando] = useState(false);
  const busqueda = usarBusqueda(texto);
  if (cliente !== null) {
    return (
      <div className="cliente-elegido">
        <div>
          <strong>{cliente.nombre}</strong>
          <span className="dato-suave">{datosDe(cliente)}</span>
        </div>
        <Boton variante="plano" onClick={() => alElegir(null)}>
          Cambiar
        </Boton>
      </div>
    );
  }
  if (cargando) return <p className="dato-suave">Trayendo los datos del cliente…</p>;
  if (creando) {
    return (
      <ClienteNuevo
        nombre={texto.trim()}
        alCancelar={() => setCreando(false)}
        alGuardado={(nuevo) => {
          setCreando(false);
          setTexto("");
          alElegir(nuevo);
        }}
      />
    );
  }
  return (
    <>
      <CampoTexto ref={buscador} etiqueta="Buscar un cliente" placeholder="Nombre, documento o teléfono" valor={texto} alCambiar={setTexto} error={error} />
      {busqueda !== null && (
        <div className="resultados-cliente" role="group" aria-label="Clientes encontrados">
          {busqueda.estado === "buscando" ? (
            <p className="dato-suave">Buscando…</p>
          ) : busqueda.estado === "falla" ? (
            <p className="dato-suave">No se pudo buscar. Revisá la conexión.</p>
          ) : busqueda.clientes.length === 0 ? (
            <p className="dato-suave">{`Ningún cliente coincide con «${busqueda.texto}».`}</p>
          ) : (
            busqueda.clientes.map((c) => (
              <button
                key={c.id}
                type="button"
                className="resultado-cliente"
                onClick={() => {
                  setTexto("");
                  alElegir(c);
                }}
              >
                <strong>{c.nombre}</strong>
                <span className="dato-suave">{datosDe(c)}</span>
              </button>
            ))
          )}
        </div>
      )}
      {puedeCrear && (
        <Boton variante="plano" onClick={() => setCreando(true)}>
          + Cliente nuevo
        </Boton>
      )}
    </>
  );
}
