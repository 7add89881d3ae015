// peticion_api: the command through which the page reaches the back end.
// The host checks the route, adds the saved session's token (which the page
// never sees), sends it and answers the status and the body for every
// status; a 401 ends the saved session. Runs as a task; any thread.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "comun.hpp"
#include "url.hpp"

struct ArgsPeticionApi {
  std::string ruta;
  std::optional<std::string> metodo;
  std::optional<std::string> cuerpo;
};
Resultado<ArgsPeticionApi> leer_peticion_api(const Argumentos& a);
// Forwards the page's request with the saved session's token and answers
// {estado, cuerpo} for every status. Reserved (session-making) routes and
// disguised paths (empty segments, encoded "/" or "\") are refused. A 401
// ends the saved session unless the answer's "error" is "credenciales".
Resultado<registro> cuerpo_peticion_api(Entorno& e, const ArgsPeticionApi& args);

// 120 s for the portfolio import and the collection-policy save (the
// path compared exactly, trailing "/" ignored), else 15 s.
std::chrono::seconds limite_de_peticion_api(const Url& url);

// The session is over: forgets it when it still holds `token`, journals
// "sesion.vencida" and tells the page with "sesion-vencida".
void avisar_sesion_vencida(Entorno& e, const std::filesystem::path& ruta, const std::optional<std::string>& token);
