import { useRef, useState } from "react";
import { CampoForm } from "../../kit/CampoForm";
import { MONEDAS, PAISES } from "../../peticiones/paises";
import { CLAVE_MINIMA } from "../validacion";
import { registrarNegocio } from "../../peticiones/sesion/llamadas";
import type { Sesion } from "../../peticiones/sesion/sesion";
import { textoDeFalla } from "../validacion";
import {
  FORMULARIO_VACIO,
  LARGO_NOMBRE,
  datosDeRegistro,
  erroresDeNegocio,
  monedaElegida,
  type FormularioDeNegocio,
} from "../crear";
import { AceptoTerminos } from "./AceptoTerminos";
import { BotonDeEnvio } from "./BotonDeEnvio";
import { Formulario } from "./Formulario";
import { LineaDeError } from "./LineaDeError";
import { Marco } from "./Marco";

interface Props {
  alCreado: (sesion: Sesion, correo: string) => void;
  alEntrar: () => void;
}

export function PantallaCrear({ alCreado, alEntrar }: Props) {
  const [f, setF] = useState<FormularioDeNegocio>(FORMULARIO_VACIO);
  const [intentado, setIntentado] = useState(false);
  const [enviando, setEnviando] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const enCurso = useRef(false);

  const cambiar = <K extends keyof FormularioDeNegocio>(clave: K, valor: FormularioDeNegocio[K]) =>
    setF((previo) => ({ ...previo, [clave]: valor }));
  const errores = intentado ? erroresDeNegocio(f) : {};

  const enviar = async () => {
    setIntentado(true);
    if (Object.keys(erroresDeNegocio(f)).length > 0 || enCurso.current || f.pais === "") return;
    enCurso.current = true;
    setEnviando(true);
    setError(null);
    try {
      alCreado(await registrarNegocio(datosDeRegistro(f)), f.correo);
    } catch (falla) {
      setError(textoDeFalla(falla, "No se pudo crear el negocio. Revisá la conexión y volvé a intentar."));
    } finally {
      enCurso.current = false;
      setEnviando(false);
    }
  };

  return (
    <Marco
      titulo="Crear mi negocio"
      pie={
        <>
          ¿Ya tenés usuario?{" "}
          <button type="button" className="sesion-enlace" onClick={alEntrar}>
            Entrar
          </button>
        </>
      }
    >
      <Formulario alEnviar={() => void enviar()}>
        <CampoForm etiqueta="Nombre del negocio" error={errores.negocio}>
          {(a) => (
            <input
              {...a}
              type="text"
              autoComplete="organization"
              autoFocus
              maxLength={LARGO_NOMBRE}
              value={f.negocio}
              onChange={(e) => cambiar("negocio", e.target.value)}
            />
          )}
        </CampoForm>
        <div className="sesion-fila">
          <CampoForm etiqueta="País" error={errores.pais}>
            {(a) => (
              <select {...a} value={f.pais} onChange={(e) => cambiar("pais", e.target.value)}>
                <option value="" disabled>
                  Elegí tu país
                </option>
                {PAISES.map((p) => (
                  <option key={p.codigo} value={p.codigo}>
                    {p.nombre}
                  </option>
                ))}
              </select>
            )}
          </CampoForm>
          <CampoForm etiqueta="Moneda en la que cobrás">
            {(a) => (
              <select
                {...a}
                disabled={f.pais === ""}
                value={monedaElegida(f)}
                onChange={(e) => cambiar("moneda", e.target.value)}
              >
                {f.pais === "" ? (
                  <option value="">Primero el país</option>
                ) : (
                  MONEDAS.map((m) => (
                    <option key={m.codigo} value={m.codigo}>
                      {`${m.nombre} (${m.simbolo})`}
                    </option>
                  ))
                )}
              </select>
            )}
          </CampoForm>
        </div>
        <CampoForm etiqueta="Teléfono (opcional)" error={errores.telefono}>
          {(a) => (
            <input {...a} type="tel" autoComplete="tel" value={f.telefono} onChange={(e) => cambiar("telefono", e.target.value)} />
          )}
        </CampoForm>
        <CampoForm etiqueta="Tu nombre" error={errores.nombre}>
          {(a) => (
            <input
              {...a}
              type="text"
              autoComplete="name"
              maxLength={LARGO_NOMBRE}
              value={f.nombre}
              onChange={(e) => cambiar("nombre", e.target.value)}
            />
          )}
        </CampoForm>
        <CampoForm etiqueta="Tu correo" error={errores.correo} ayuda="Te mandamos un código para verificarlo.">
          {(a) => (
            <input
              {...a}
              type="email"
              autoComplete="email"
              spellCheck={false}
              value={f.correo}
              onChange={(e) => cambiar("correo", e.target.value)}
            />
          )}
        </CampoForm>
        <CampoForm etiqueta="Contraseña" error={errores.clave} ayuda={`Al menos ${CLAVE_MINIMA} caracteres.`}>
          {(a) => (
            <input
              {...a}
              type="password"
              autoComplete="new-password"
              value={f.clave}
              onChange={(e) => cambiar("clave", e.target.value)}
            />
          )}
        </CampoForm>
        <AceptoTerminos
          marcada={f.aceptaTerminos}
          alCambiar={(marcada) => cambiar("aceptaTerminos", marcada)}
          error={errores.aceptaTerminos}
        />
        <LineaDeError texto={error} />
        <BotonDeEnvio ocupado={enviando} texto="Crear mi negocio" ocupadoTexto="Creando…" />
      </Formulario>
    </Marco>
  );
}
