// A new client or the edit of one, with up to three people to call. Errors
// show after the first attempt to save and then follow every change.
import { useEffect, useRef, useState } from "react";
import { Dialogo } from "../../kit/Dialogo";
import { LineaDeAviso } from "../../kit/LineaDeAviso";
import { usarEnvio } from "../../kit/usarEnvio";
import { cambiarCliente, crearCliente, MAXIMO_REFERENCIAS, type Cliente } from "../../peticiones/clientes";
import { mensajeDeError } from "../../peticiones/errores";
import { CampoTexto } from "../../kit/CampoTexto";
import { PieDeEnvio } from "../dialogos/PieDeEnvio";
import { FilaDeReferencia } from "./FilaDeReferencia";
import {
  cuerpoDeCliente,
  formularioDeCliente,
  hayErrores,
  REFERENCIA_VACIA,
  revisarCliente,
  type FormularioDeCliente,
} from "./formulario";

interface Props {
  cliente?: Cliente;
  alCerrar: () => void;
  alGuardado: (cliente: Cliente) => void;
}

export function FormularioCliente({ cliente, alCerrar, alGuardado }: Props) {
  const [form, setForm] = useState<FormularioDeCliente>(() => formularioDeCliente(cliente));
  const [intentado, setIntentado] = useState(false);
  const envio = usarEnvio();
  const nombre = useRef<HTMLInputElement & HTMLTextAreaElement>(null);
  const errores = intentado ? revisarCliente(form) : {};
  const cambiar = <K extends keyof FormularioDeCliente>(campo: K, valor: FormularioDeCliente[K]) =>
    setForm((f) => ({ ...f, [campo]: valor }));
  const bloqueado = envio.enviando;
  // Adding or removing a reference moves the focus on, inside the dialog: to
  // the added one's first field, or, for one removed, to the first field of
  // the one that took its place, else to the add button, back by then.
  const lista = useRef<HTMLFieldSetElement>(null);
  const agregar = useRef<HTMLButtonElement>(null);
  const enfocarReferencia = useRef<number | null>(null);
  useEffect(() => {
    const i = enfocarReferencia.current;
    if (i === null) return;
    enfocarReferencia.current = null;
    const fila = lista.current?.querySelectorAll(".referencia")[i];
    (fila?.querySelector("input") ?? agregar.current)?.focus();
  }, [form.referencias.length]);
  const cambiarReferencias = (referencias: FormularioDeCliente["referencias"], enfocar: number) => {
    enfocarReferencia.current = enfocar;
    cambiar("referencias", referencias);
  };

  const guardar = async () => {
    setIntentado(true);
    if (hayErrores(revisarCliente(form))) return;
    const cuerpo = cuerpoDeCliente(form);
    const hecho = await envio.correr(() => (cliente ? cambiarCliente(cliente.id, cuerpo) : crearCliente(cuerpo)));
    if (hecho.ok) alGuardado(hecho.valor);
  };

  const texto = (campo: "nombre" | "documento" | "direccion" | "notas" | "correo" | "telefono" | "telefono2") => ({
    valor: form[campo],
    alCambiar: (v: string) => cambiar(campo, v),
    deshabilitado: bloqueado,
  });

  const pie = (
    <PieDeEnvio
      enviando={bloqueado}
      texto={cliente ? "Guardar cambios" : "Crear cliente"}
      enviandoTexto="Guardando…"
      alCancelar={alCerrar}
      alEnviar={() => void guardar()}
    />
  );

  return (
    <Dialogo
      titulo={cliente ? `Editar a ${cliente.nombre}` : "Cliente nuevo"}
      subtitulo={cliente ? undefined : "Solo el nombre es obligatorio. Lo demás se puede completar después."}
      ancho="ancho"
      primerFoco={nombre}
      ocupado={bloqueado}
      alCerrar={alCerrar}
      alAceptar={() => void guardar()}
      pie={pie}
    >
      <div className="form-cliente">
        <CampoTexto ref={nombre} etiqueta="Nombre completo" maximo={120} error={errores.nombre} {...texto("nombre")} />
        <div className="fila-campos">
          <CampoTexto etiqueta="Documento de identidad" maximo={40} {...texto("documento")} />
          <CampoTexto etiqueta="Correo" tipo="email" maximo={120} error={errores.correo} {...texto("correo")} />
        </div>
        <div className="fila-campos">
          <CampoTexto etiqueta="Teléfono" tipo="tel" maximo={30} error={errores.telefono} {...texto("telefono")} />
          <CampoTexto etiqueta="Otro teléfono" tipo="tel" maximo={30} error={errores.telefono2} {...texto("telefono2")} />
        </div>
        <CampoTexto
          multilinea
          filas={2}
          etiqueta="Dirección"
          maximo={300}
          ayuda="Con alguna seña que sirva para llegar: la usa el cobrador."
          {...texto("direccion")}
        />
        <fieldset ref={lista} className="referencias">
          <legend className="rotulo-campo">Referencias</legend>
          <p className="nota-campo">Hasta {MAXIMO_REFERENCIAS} personas a las que llamar si el cliente no contesta.</p>
          {form.referencias.length > 0 && (
            <ol className="referencias-lista">
              {form.referencias.map((r, i) => (
                <FilaDeReferencia
                  key={i}
                  numero={i + 1}
                  referencia={r}
                  error={errores.referencias?.[i]}
                  deshabilitado={bloqueado}
                  alCambiar={(nueva) => cambiar("referencias", form.referencias.map((vieja, j) => (j === i ? nueva : vieja)))}
                  alQuitar={() => cambiarReferencias(form.referencias.filter((_r, j) => j !== i), i)}
                />
              ))}
            </ol>
          )}
          {errores.cantidad !== undefined && <div className="nota-campo error">{errores.cantidad}</div>}
          {form.referencias.length < MAXIMO_REFERENCIAS && (
            <button
              ref={agregar}
              type="button"
              className="boton-texto"
              disabled={bloqueado}
              onClick={() => cambiarReferencias([...form.referencias, REFERENCIA_VACIA], form.referencias.length)}
            >
              + Agregar una referencia
            </button>
          )}
        </fieldset>
        <CampoTexto
          multilinea
          filas={2}
          etiqueta="Notas"
          maximo={1000}
          ayuda="Lo que sirva para cobrar: horario para llamar, dónde trabaja."
          {...texto("notas")}
        />
        {envio.error !== null && (
          <LineaDeAviso tono="atencion">{mensajeDeError(envio.error, "No se pudo guardar el cliente. Volvé a intentar.")}</LineaDeAviso>
        )}
      </div>
    </Dialogo>
  );
}
