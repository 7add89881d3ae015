// What the window may show: the page's own origin, and inside the page's
// frames the inert documents the page makes itself (a frame's srcdoc, a
// blank frame). Shared by both engines; no toolkit here.
#pragma once
#include <string_view>

namespace ventana::detalle {

// Which frame a navigation would change.
enum class Marco { ventana, interior };

// Whether an address belongs to the page's own origin.
bool es_del_origen(std::string_view uri);

// Whether the window may let `uri` load in that frame: the page's origin
// anywhere; "about:srcdoc" and "about:blank" only inside a frame. No other
// origin or scheme, and the window never leaves the page.
bool navegacion_permitida(std::string_view uri, Marco marco);

}  // namespace ventana::detalle
