// Where the window opens on its monitor: a pure function of the monitor's
// work area and scale, so every screen can be checked. Internal to ventana;
// GTK's coordinates are logical already (scale 96 / 96).
#pragma once

namespace ventana::detalle {

// In the system's pixels; right and bottom are outside.
struct Rectangulo {
  int izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
  bool operator==(const Rectangulo&) const = default;
};

struct TamanoDeVentana {
  int ancho = 0, alto = 0;                // logical pixels
  int ancho_minimo = 0, alto_minimo = 0;  // logical pixels
  bool centrada = true;
};

// The window's rectangle on a monitor whose work area (the screen less the
// taskbar) is `trabajo` and whose scale is `ppp` / 96: the logical sizes at
// that scale, no larger than the work area unless the minimum is, centred
// when asked (else kept at `actual`'s corner), and moved inside the work
// area; when the minimum is larger than the area, its top left corner is
// kept in view, where the page draws its title bar.
Rectangulo colocar_ventana(const TamanoDeVentana& tamano, Rectangulo trabajo, unsigned ppp, Rectangulo actual);

}  // namespace ventana::detalle
