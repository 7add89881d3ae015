// Test builds only: each print of the page goes through the engine's own
// print dialog, which is shown and accepted at once with GTK's file
// printer, into a PDF in a folder of the test's. Once the engine has written
// a file, the program's standard output gets one JSON line:
// {"impresa":"<file>"} or {"impresion_fallida":"<file>","motivo":"..."}.
#pragma once
#include <webkit2/webkit2.h>

#include <filesystem>

namespace ventana::detalle {

// `carpeta` must outlive the view.
void conectar_impresion_a_archivo(WebKitWebView* vista, const std::filesystem::path* carpeta);

}  // namespace ventana::detalle
