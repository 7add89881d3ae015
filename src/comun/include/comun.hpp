// comun: what every module shares: results, JSON, UTF-8 text (paths and the
// system's error texts included), clocks, command arguments, the event sink,
// the process-wide flags.
// Needs only the standard library and nlohmann-json. Any thread.
#pragma once
#include "argumentos.hpp"
#include "banderas.hpp"
#include "entorno.hpp"
#include "error_comando.hpp"
#include "eventos.hpp"
#include "fallos.hpp"
#include "json.hpp"
#include "llamada.hpp"
#include "reloj.hpp"
#include "resultado.hpp"
#include "senal.hpp"
#include "sin_argumentos.hpp"
#include "texto_del_sistema.hpp"
#include "utf8.hpp"
