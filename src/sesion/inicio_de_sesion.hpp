// The sign-in requests and their answers, shared by the session commands;
// not part of the module's interface.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "configuracion.hpp"
#include "pedido_backend.hpp"
#include "sesion.hpp"

namespace detalle {

// A sign-in style answer once handled: what the page gets, and the saved
// session it replaced (none for a business-choice answer).
struct SesionObtenida {
  registro respuesta;
  std::optional<SesionGuardada> reemplazada;
  std::string token_nuevo;
};

// The body of a 2xx answer decoded as UTF-8, else the failure of a sign-in
// style command: "configuracion" (not sent, or refused here),
// "sin-conexion", or {"cuerpo","estado"}.
Resultado<std::string> cuerpo_de_exito(const ResultadoPedido& respuesta);

// The answer when it is an object with `elegirNegocio` true and no `token`.
std::optional<json> es_elegir_negocio(std::string_view texto);

// Saves the session of a sign-in answer in place of the saved one:
// "respuesta_invalida" when the token (a b64token), usuario.id or
// negocio.id is missing or blank; "no_se_guardo" when the file could not be
// written (it keeps the old session).
Resultado<SesionObtenida> guardar_sesion_de_respuesta(const std::filesystem::path& ruta, std::string_view texto);

// POSTs `cuerpo` without a token to `ruta_api` (15 s, 2 MiB) and handles a
// 2xx answer as a business choice or a new session.
Resultado<SesionObtenida> pedir_sesion(const std::filesystem::path& ruta, const json& cuerpo,
                                       std::string_view ruta_api);

// POSTs "/api/auth/salir" with `token` (5 s); true on a 2xx answer.
bool salir_en_servidor(std::string_view direccion, std::string_view token);

// Signs the replaced session out on the server in the background, unless
// the server handed back that same token (it is the live one).
void salir_sesion_anterior(const SesionObtenida& obtenida);

}  // namespace detalle
