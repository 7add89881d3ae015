// Who buys: a chosen client, a search among the clients, or a new one made on
// the spot with the same rules as the client form. Both sit inside the sale's
// form, where Enter in a field would send the whole sale half made: in the
// search box it does nothing, in the new client's fields it saves the client.
// Escape is theirs before the sale's: it empties a search that has text (from
// the box or from one of its results) and closes the new client's form; only
// elsewhere does it leave the sale. Once a client is chosen, found or new,
// the keyboard goes on to the sale's next field. A new search keeps the
// results shown, marked busy, until its answer: a client that has the
// keyboard and is still in the answer keeps it; one that is gone sends it back
// to the search box, never to the page.
import { useEffect, useLayoutEffect, useRef, useState, type FocusEvent, type KeyboardEvent, type RefObject } from "react";
import { Boton } from "../../kit/Boton";
import { usarEnvio } from "../../kit/usarEnvio";
import { crearCliente, type Cliente } from "../../peticiones/clientes";
import { cuerpoDeCliente, formularioDeCliente, hayErrores, revisarCliente } from "../clientes/formulario";
import { AvisoDeFalla } from "../piezas/AvisoDeFalla";
import { CampoTexto } from "../../kit/CampoTexto";
import { useBusquedaDeClientes } from "./useBusquedaDeClientes";

interface Props {
  cliente: Cliente | null;
  cargando: boolean;
  puedeCrear: boolean;
  error?: string;
  buscador: RefObject<(HTMLInputElement & HTMLTextAreaElement) | null>;
  // The sale's next field, where the keyboard goes on once a client is chosen.
  siguiente: RefObject<HTMLElement | null>;
  alElegir: (cliente: Cliente | null) => void;
}

const datosDe = (c: Cliente) => [c.telefono, c.documento].filter(Boolean).join(" · ") || "Sin teléfono ni documento";

function ClienteNuevo({ nombre, alGuardado, alCancelar }: { nombre: string; alGuardado: (c: Cliente) => void; alCancelar: () => void }) {
  const [form, setForm] = useState({ ...formularioDeCliente(), nombre });
  const [errores, setErrores] = useState<ReturnType<typeof revisarCliente>>({});
  const envio = usarEnvio();
  // The button that opened this form is gone: the keyboard goes on here.
  const primero = useRef<HTMLInputElement & HTMLTextAreaElement>(null);
  useEffect(() => primero.current?.focus(), []);
  const guardar = async () => {
    const encontrados = revisarCliente(form);
    if (form.nombre.trim().length < 2) encontrados.nombre = "Escribí el nombre completo.";
    setErrores(encontrados);
    if (hayErrores(encontrados)) return;
    const r = await envio.correr(() => crearCliente(cuerpoDeCliente(form)));
    if (r.ok) alGuardado(r.valor);
  };
  const alTeclear = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.key === "Escape") {
      // Marked as handled even while saving, when "Cancelar" waits too.
      e.preventDefault();
      if (!envio.enviando) alCancelar();
      return;
    }
    if (e.key !== "Enter" || !(e.target instanceof HTMLInputElement)) return;
    e.preventDefault();
    void guardar();
  };
  const cambiar = (campo: "nombre" | "telefono" | "documento") => (v: string) => {
    setForm((f) => ({ ...f, [campo]: v }));
    setErrores((e) => ({ ...e, [campo]: undefined }));
  };
  return (
    <div className="cliente-nuevo" role="group" aria-label="Cliente nuevo" onKeyDown={alTeclear}>
      <CampoTexto ref={primero} etiqueta="Nombre completo" maximo={120} valor={form.nombre} alCambiar={cambiar("nombre")} error={errores.nombre} />
      <CampoTexto etiqueta="Teléfono" maximo={30} valor={form.telefono} alCambiar={cambiar("telefono")} error={errores.telefono} />
      <CampoTexto etiqueta="Documento (opcional)" maximo={40} valor={form.documento} alCambiar={cambiar("documento")} />
      <AvisoDeFalla falla={envio.error} />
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

export function SeccionCliente({ cliente, cargando, puedeCrear, error, buscador, siguiente, alElegir }: Props) {
  const [texto, setTexto] = useState("");
  const [creando, setCreando] = useState(false);
  const busqueda = useBusquedaDeClientes(texto);
  // The found client that last took the keyboard; the box taking it clears it.
  const conElTeclado = useRef<string | null>(null);
  const alEnfocar = (e: FocusEvent<HTMLDivElement>) => {
    conElTeclado.current = e.target instanceof HTMLElement ? (e.target.closest<HTMLElement>(".resultado-cliente")?.dataset.cliente ?? null) : null;
  };
  // An answer that drops that client's button leaves the keyboard on the page.
  useLayoutEffect(() => {
    const id = conElTeclado.current;
    const activo = document.activeElement;
    if (id === null || (activo !== null && activo !== document.body)) return;
    conElTeclado.current = null;
    if (!busqueda?.clientes.some((c) => c.id === id)) buscador.current?.focus();
  }, [busqueda, buscador]);
  // The search box, once it is drawn again after "Cambiar" or a new
  // client's "Cancelar", takes the focus back.
  const volverAlBuscador = useRef(false);
  const tomarFoco = (el: HTMLElement | null) => {
    if (el === null || !volverAlBuscador.current) return;
    volverAlBuscador.current = false;
    el.focus();
  };
  // A chosen client sends the keyboard on in the sale, not to "Cambiar":
  // a key typed at once there (the space of "Samsung A15", a second Enter)
  // would drop the client.
  const elegir = (c: Cliente | null) => {
    setTexto("");
    alElegir(c);
    if (c === null) volverAlBuscador.current = true;
    else siguiente.current?.focus();
  };
  const alTeclear = (e: KeyboardEvent<HTMLDivElement>) => {
    const enLaCaja = e.target === buscador.current;
    const enUnResultado = e.target instanceof Element && e.target.closest(".resultados-cliente") !== null;
    if (enLaCaja && e.key === "Enter") e.preventDefault();
    if (e.key !== "Escape" || texto === "" || !(enLaCaja || enUnResultado)) return;
    // The results belong to the search: Escape there empties it, as in the box.
    e.preventDefault();
    setTexto("");
    buscador.current?.focus();
  };

  if (cliente !== null) {
    return (
      <div className="cliente-elegido">
        <div>
          <strong>{cliente.nombre}</strong>
          <span className="dato-suave">{datosDe(cliente)}</span>
        </div>
        <Boton variante="plano" onClick={() => elegir(null)}>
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
        alCancelar={() => {
          volverAlBuscador.current = true;
          setCreando(false);
        }}
        alGuardado={(nuevo) => {
          setCreando(false);
          elegir(nuevo);
        }}
      />
    );
  }
  return (
    <>
      <div className="cliente-busqueda" onKeyDown={alTeclear} onFocus={alEnfocar}>
        <CampoTexto
          ref={(el) => {
            buscador.current = el;
            tomarFoco(el);
          }}
          etiqueta="Buscar un cliente"
          placeholder="Nombre, documento o teléfono"
          valor={texto}
          alCambiar={setTexto}
          error={error}
        />
        {busqueda !== null && (
          <div className="resultados-cliente" role="group" aria-label="Clientes encontrados" aria-busy={busqueda.estado === "buscando" || undefined}>
            {busqueda.clientes.length > 0 ? (
              busqueda.clientes.map((c) => (
                <button key={c.id} type="button" className="resultado-cliente" data-cliente={c.id} onClick={() => elegir(c)}>
                  <strong>{c.nombre}</strong>
                  <span className="dato-suave">{datosDe(c)}</span>
                </button>
              ))
            ) : busqueda.estado === "buscando" ? (
              <p className="dato-suave">Buscando…</p>
            ) : busqueda.estado === "falla" ? (
              <p className="dato-suave">No se pudo buscar. Revisá la conexión.</p>
            ) : (
              <p className="dato-suave">{`Ningún cliente coincide con «${busqueda.texto}».`}</p>
            )}
          </div>
        )}
      </div>
      {puedeCrear && (
        <Boton variante="plano" onClick={() => setCreando(true)}>
          + Cliente nuevo
        </Boton>
      )}
    </>
  );
}
