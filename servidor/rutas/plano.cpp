/*
 * Renders a 480 × 320 palette PNG of an invented street grid centred on a latitude and longitude.
 * dibujar_plano picks the zoom from the accuracy and projects the position to Web Mercator world
 * pixels. It then asks color_del_mundo for the palette index of each pixel, except for a marker
 * and ring drawn at the centre. png_indexado packs those indices into PNG chunks with zlib. The
 * grid depends only on world coordinates and zoom through the mezcla hash, so a place at a zoom
 * always draws the same.
 */
#include "plano.hpp"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {
// The image centre lies between columns 239 and 240 and rows 159 and 160, which is why
// dibujar_plano offsets each pixel by half.
constexpr int ANCHO = 480, ALTO = 320;
constexpr double RADIO_MAXIMO_PX = 110;
constexpr int CUADRA = 48;  // world pixels between streets

// The enumerators are the palette indices stored in the pixels, so their order must match the rows
// of PALETA; eight entries make the eight-entry PLTE chunk.
enum Color : unsigned char { tierra, calle, avenida, parque, agua, edificio, marca, borde };
constexpr unsigned char PALETA[][3] = {{0xEE, 0xF0, 0xEA}, {0xFF, 0xFF, 0xFF}, {0xF6, 0xD8, 0x8E}, {0xCF, 0xE8, 0xC6},
                                       {0xAA, 0xD3, 0xDF}, {0xE2, 0xE0, 0xDA}, {0x24, 0x50, 0xC8}, {0xFF, 0xFF, 0xFF}};

// Metres per pixel of the web map at a zoom and latitude.
double metros_por_pixel(double lat, int zoom) {
  // At zoom 18 on the equator this is 156543.03392 / 262144, about 0.597 m per pixel; each zoom
  // level down doubles it, and latitude scales it by the cosine.
  return 156543.03392 * std::cos(lat * std::numbers::pi / 180) / std::pow(2.0, zoom);
}

// Equal inputs always give equal output, which keeps the invented map stable between requests.
std::uint32_t mezcla(std::int64_t a, std::int64_t b, int c) {
  std::uint64_t h = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull ^
                    static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full ^ static_cast<std::uint64_t>(c);
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::uint32_t>(h >> 32);
}

// Floor division, so -1 falls in block -1 and not in block 0 as truncation would give.
std::int64_t piso(double x, int paso) { return static_cast<std::int64_t>(std::floor(x / paso)); }

// Checks run in order and the first match wins: water, avenue, street, park, then building or bare
// ground. For x = 100, y = 50 the block is (2, 1) with dx = 4 and dy = 2; neither 2 nor 1 is a
// multiple of 5, so dy < 3 makes it a street unless the water hash hits.
Color color_del_mundo(double x, double y, int zoom) {
  const std::int64_t bx = piso(x, CUADRA), by = piso(y, CUADRA);
  const double dx = x - static_cast<double>(bx) * CUADRA, dy = y - static_cast<double>(by) * CUADRA;
  if (mezcla(bx / 8 - (bx < 0), by / 8 - (by < 0), zoom) % 9 == 0) return agua;  // a lake now and then
  // Every fifth block row and column carries a 6-pixel avenue along its near edge, drawn over the
  // 3-pixel street.
  if ((bx % 5 == 0 && dx < 6) || (by % 5 == 0 && dy < 6)) return avenida;
  if (dx < 3 || dy < 3) return calle;
  std::uint32_t h = mezcla(bx, by, zoom);
  if (h % 10 == 0) return parque;
  // A building keeps more than 8 pixels from the near sides of its block and more than 5 from the
  // far sides.
  return (dx > 8 && dx < CUADRA - 5 && dy > 8 && dy < CUADRA - 5) ? edificio : tierra;
}

// Big-endian, the byte order PNG uses for lengths, sizes and CRCs.
void agregar_u32(std::string& s, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The chunk length counts only the data, while the CRC covers the 4-byte type followed by the
// data.
void agregar_trozo(std::string& png, const char* tipo, const std::string& datos) {
  agregar_u32(png, static_cast<std::uint32_t>(datos.size()));
  std::string cuerpo = std::string(tipo, 4) + datos;
  png += cuerpo;
  agregar_u32(png, static_cast<std::uint32_t>(
                       crc32(0, reinterpret_cast<const Bytef*>(cuerpo.data()), static_cast<uInt>(cuerpo.size()))));
}

// An 8-bit indexed PNG of the pixel rows.
std::string png_indexado(const std::vector<unsigned char>& pixeles, int ancho, int alto) {
  // Each row is a filter byte of 0 followed by ancho palette indices, so the plan's stream is 320
  // × 481 bytes.
  std::string filas;
  for (int j = 0; j < alto; ++j) {
    filas += '\0';  // no filter
    filas.append(reinterpret_cast<const char*>(&pixeles[static_cast<std::size_t>(j) * ancho]), ancho);
  }
  // compressBound leaves room for the worst case; compress2 then writes the real size into largo,
  // which trims the buffer.
  uLongf largo = compressBound(filas.size());
  std::string comprimido(largo, '\0');
  compress2(reinterpret_cast<Bytef*>(comprimido.data()), &largo, reinterpret_cast<const Bytef*>(filas.data()),
            filas.size(), 9);
  comprimido.resize(largo);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string cabecera;
  agregar_u32(cabecera, ancho);
  agregar_u32(cabecera, alto);
  // Bit depth 8 and colour type 3, an indexed image whose bytes name PLTE entries, followed by the
  // standard compression, filter and interlace methods.
  cabecera += std::string("\x08\x03\x00\x00\x00", 5);
  agregar_trozo(png, "IHDR", cabecera);
  std::string paleta;
  for (const auto& c : PALETA) paleta.append(reinterpret_cast<const char*>(c), 3);
  agregar_trozo(png, "PLTE", paleta);
  agregar_trozo(png, "IDAT", comprimido);
  agregar_trozo(png, "IEND", "");
  return png;
}
}  // namespace

// With 100 m of accuracy at the equator, zoom 18 gives about 167 px, which is too big, and zoom 17
// gives about 84 px, so zoom 17 is used. When no zoom fits, zoom stays at 3. An accuracy below 1 m
// counts as 1 m.
Plano dibujar_plano(double lat, double lon, std::int64_t precision_m) {
  // Beyond ±85° the Mercator y grows without bound and the cosine in metros_por_pixel nears zero.
  lat = std::clamp(lat, -85.0, 85.0);
  const double precision = std::max<double>(1, static_cast<double>(precision_m));
  int zoom = 3;
  for (int z = 18; z >= 3; --z)
    if (precision / metros_por_pixel(lat, z) <= RADIO_MAXIMO_PX) {
      zoom = z;
      break;
    }
  // World pixels at this zoom: longitude 0 and latitude 0 both land at mundo / 2.
  const double mundo = 256 * std::pow(2.0, zoom);
  const double rad = lat * std::numbers::pi / 180;
  const double cx = (lon + 180) / 360 * mundo;
  const double cy = (1 - std::asinh(std::tan(rad)) / std::numbers::pi) / 2 * mundo;

  std::vector<unsigned char> pixeles(static_cast<std::size_t>(ANCHO) * ALTO);
  for (int j = 0; j < ALTO; ++j)
    for (int i = 0; i < ANCHO; ++i) {
      const double di = i - ANCHO / 2.0 + 0.5, dj = j - ALTO / 2.0 + 0.5;
      const double r = std::hypot(di, dj);
      // Pixels within 5 of the centre are the marker and those out to 7.5 are its ring; the rest
      // sample the world at the same offset from the position.
      Color c = r <= 5 ? marca : r <= 7.5 ? borde : color_del_mundo(cx + di, cy + dj, zoom);
      pixeles[static_cast<std::size_t>(j) * ANCHO + i] = c;
    }
  // Rounded to one decimal, so 83.74 px becomes 83.7.
  const double radio = std::round(precision / metros_por_pixel(lat, zoom) * 10) / 10;
  return {png_indexado(pixeles, ANCHO, ALTO), ANCHO, ALTO, zoom, radio};
}
