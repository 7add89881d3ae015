// plano: a small street plan around a position, drawn by the stand-in as a
// PNG. The location view shows it as a data: image, the only kind the
// page's policy lets the window load, so no outside map service is needed.
// The streets are made up, but stable: the same place at the same zoom
// always gives the same picture. Pure; any thread.
#pragma once
#include <cstdint>
#include <string>

struct Plano {
  std::string png;  // the image file's bytes
  int ancho = 0, alto = 0, zoom = 0;
  double radio_px = 0;  // the accuracy radius in image pixels
};

// The plan centred on the position, at the largest web-map zoom (3 to 18)
// whose accuracy circle still fits well inside the image.
Plano dibujar_plano(double lat, double lon, std::int64_t precision_m);
