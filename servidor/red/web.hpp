// web: the built interface served at "/" for the browser road.
#pragma once
#include <string>
#include <vector>

#include "nucleo.hpp"

// The page policy of the program's window, except that the page reaches
// only this same server.
extern const char* const POLITICA_DE_LA_PAGINA;

// The file under `carpeta` named by the decoded path segments ("/" is
// index.html); 404 for anything outside it or missing.
Respuesta archivo_web(const std::string& carpeta, const std::vector<std::string>& segmentos);
