// Test builds only: a script of the test's runs in the page once it has
// loaded, and drives the window from inside where WebDriver cannot (the
// engine does not print for a page under automation). Each text it posts to
// window.webkit.messageHandlers.prueba becomes one line of the program's
// standard output.
#pragma once
#include <webkit2/webkit2.h>

#include <string>

namespace ventana::detalle {

// False when the script cannot be read.
bool conectar_guion_de_prueba(WebKitUserContentManager* contenido, const std::string& archivo);

}  // namespace ventana::detalle
