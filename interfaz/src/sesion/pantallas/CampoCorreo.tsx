import { CampoForm } from "../../kit/CampoForm";

interface Props {
  valor: string;
  alCambiar: (texto: string) => void;
  error: string | null;
}

// The user's e-mail where a screen starts: sign-in and the forgotten password.
export function CampoCorreo({ valor, alCambiar, error }: Props) {
  return (
    <CampoForm etiqueta="Correo" error={error}>
      {(a) => (
        <input
          {...a}
          type="email"
          autoComplete="username"
          autoFocus
          spellCheck={false}
          value={valor}
          onChange={(e) => alCambiar(e.target.value)}
        />
      )}
    </CampoForm>
  );
}
