// The page policy as a table: the page's own origin anywhere, a frame's
// inert documents only inside a frame, nothing else. On Windows through the
// UTF-16 addresses WebView2's navigation events hand over.
#include "navegacion.hpp"

#include <gtest/gtest.h>

#include <string>

#include "ventana.hpp"
#ifdef _WIN32
#include "webview2/aplicacion_webview2.hpp"
#endif

namespace {

using ventana::ORIGEN;
using ventana::detalle::Marco;

// One address, the frame it would load in, and whether the policy must let it through.
struct CasoNavegacion {
  const char* nombre;
  std::string uri;
  Marco marco;
  bool permitida;
};

// On Windows the UTF-8 text becomes UTF-16 in two passes: the first call returns the length in
// wide units, the second fills a string of that size; in "recibo-ñ" the ñ is two bytes and one
// unit. The length is passed explicitly, so no terminator is counted.
bool permitida(const std::string& uri, Marco marco) {
#ifdef _WIN32
  int n = MultiByteToWideChar(CP_UTF8, 0, uri.data(), static_cast<int>(uri.size()), nullptr, 0);
  std::wstring ancha(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, uri.data(), static_cast<int>(uri.size()), ancha.data(), n);
  return ventana::detalle::navegacion_permitida(std::wstring_view(ancha), marco);
#else
  return ventana::detalle::navegacion_permitida(uri, marco);
#endif
}

class PoliticaDeNavegacion : public ::testing::TestWithParam<CasoNavegacion> {};

TEST_P(PoliticaDeNavegacion, SoloLaPaginaYLosMarcosInertes) {
  const auto& caso = GetParam();
  // The address is printed on failure, since the case name alone does not show it.
  EXPECT_EQ(permitida(caso.uri, caso.marco), caso.permitida) << caso.uri;
}

// A std::string copy of ORIGEN, so the cases can build addresses with +.
const std::string O(ORIGEN);

// The origin cases probe the character after ORIGEN: ".ejemplo", "@ejemplo" and ":8080" are
// refused because it must be '/', and the bare origin because the address must be longer. The
// about: cases are refused in the window and when cased or suffixed otherwise, since only the two
// exact strings pass; a blob: address starts with "blob:", not the origin.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PoliticaDeNavegacion,
    ::testing::Values(CasoNavegacion{"LaPaginaEnLaVentana", O + "/index.html", Marco::ventana, true},
                      CasoNavegacion{"LaPaginaEnUnMarco", O + "/index.html", Marco::interior, true},
                      CasoNavegacion{"UnaRutaConEnie", O + "/recibo-ñ.html?n=1#arriba", Marco::ventana, true},
                      CasoNavegacion{"SrcdocEnUnMarco", "about:srcdoc", Marco::interior, true},
                      CasoNavegacion{"BlancoEnUnMarco", "about:blank", Marco::interior, true},
                      CasoNavegacion{"SrcdocEnLaVentana", "about:srcdoc", Marco::ventana, false},
                      CasoNavegacion{"BlancoEnLaVentana", "about:blank", Marco::ventana, false},
                      CasoNavegacion{"OtraPaginaAbout", "about:version", Marco::interior, false},
                      CasoNavegacion{"BlancoConFragmento", "about:blank#x", Marco::interior, false},
                      CasoNavegacion{"SrcdocEnMayusculas", "ABOUT:SRCDOC", Marco::interior, false},
                      CasoNavegacion{"OtroOrigenEnLaVentana", "https://ejemplo.invalid/", Marco::ventana, false},
                      CasoNavegacion{"OtroOrigenEnUnMarco", "https://ejemplo.invalid/", Marco::interior, false},
                      CasoNavegacion{"ElOrigenComoPrefijoDeOtro", O + ".ejemplo.invalid/", Marco::ventana, false},
                      CasoNavegacion{"ElOrigenComoUsuarioDeOtro", O + "@ejemplo.invalid/", Marco::interior, false},
                      CasoNavegacion{"ElOrigenEnOtroPuerto", O + ":8080/index.html", Marco::ventana, false},
                      CasoNavegacion{"ElOrigenSinRuta", O, Marco::ventana, false},
                      CasoNavegacion{"UnArchivo", "file:///etc/passwd", Marco::interior, false},
                      CasoNavegacion{"UnDocumentoData", "data:text/html,<p>hola</p>", Marco::interior, false},
                      CasoNavegacion{"UnBlobDeLaPagina", "blob:" + O + "/1234", Marco::interior, false},
                      CasoNavegacion{"UnGuion", "javascript:alert(1)", Marco::interior, false},
                      CasoNavegacion{"Vacia", "", Marco::interior, false}),
    [](const auto& info) { return info.param.nombre; });

}  // namespace
