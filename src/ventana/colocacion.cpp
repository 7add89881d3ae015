#include "colocacion.hpp"

#include <algorithm>
#include <utility>

namespace ventana::detalle {
namespace {

// Logical to physical pixels, rounded as the system's MulDiv rounds.
int escalar(int logico, unsigned ppp) { return static_cast<int>((static_cast<long long>(logico) * ppp + 48) / 96); }

// One axis: the length fitted to the area (never under the minimum), and
// its start inside the area.
std::pair<int, int> encajar(int largo, int minimo, int inicio_area, int fin_area, bool centrada, int inicio) {
  int area = fin_area - inicio_area;
  largo = std::max(minimo, std::min(largo, area));
  if (centrada) inicio = inicio_area + (area - largo) / 2;
  inicio = std::max(inicio_area, std::min(inicio, fin_area - largo));
  return {inicio, largo};
}

}  // namespace

Rectangulo colocar_ventana(const TamanoDeVentana& tamano, Rectangulo trabajo, unsigned ppp, Rectangulo actual) {
  auto [x, ancho] = encajar(escalar(tamano.ancho, ppp), escalar(tamano.ancho_minimo, ppp), trabajo.izquierda,
                            trabajo.derecha, tamano.centrada, actual.izquierda);
  auto [y, alto] = encajar(escalar(tamano.alto, ppp), escalar(tamano.alto_minimo, ppp), trabajo.arriba, trabajo.abajo,
                           tamano.centrada, actual.arriba);
  return {x, y, x + ancho, y + alto};
}

}  // namespace ventana::detalle
