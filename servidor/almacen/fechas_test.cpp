/*
 * Google Test cases fix the behaviour of the date and version helpers with exact millisecond
 * instants. They cover ISO formatting, the local date and hour at a local midnight of UTC-6, the
 * fallback to UTC for unknown zones, how far the test clock's start moves back near the review
 * hour, strict date parsing, and version comparison. Each case prints the instant or inputs it
 * checks when it fails.
 */
#include "fechas.hpp"

#include <gtest/gtest.h>

// Covers the epoch itself and milliseconds kept to three digits.
TEST(Fechas, InstanteIso) {
  EXPECT_EQ(instante_iso(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(instante_iso(1'767'614'400'123), "2026-01-05T12:00:00.123Z");
}

TEST(Fechas, HoyCambiaALasSeisUtcEnCentroamerica) {
  // 2026-01-05 05:59:59 UTC is still the 4th in Tegucigalpa; 06:00 is the 5th.
  std::int64_t seis = 1'767'592'800'000;
  EXPECT_EQ(fecha_en_zona(seis - 1000, "America/Tegucigalpa"), "2026-01-04");
  EXPECT_EQ(fecha_en_zona(seis, "America/Costa_Rica"), "2026-01-05");
  // An unknown zone falls back to UTC, so the same second is already the next day there.
  EXPECT_EQ(fecha_en_zona(seis - 1000, "Europe/Nowhere"), "2026-01-05");
}

TEST(Fechas, HoraLocal) {
  std::int64_t seis = 1'767'592'800'000;  // 06:00 UTC, midnight in Tegucigalpa
  EXPECT_EQ(hora_en_zona(seis, "America/Tegucigalpa"), 0);
  // One second before local midnight reads as hour 23 in another UTC-6 zone.
  EXPECT_EQ(hora_en_zona(seis - 1000, "America/El_Salvador"), 23);
  EXPECT_EQ(hora_en_zona(seis + 8 * 3'600'000, "America/Managua"), 8);
  // An unknown zone answers the UTC hour, 6.
  EXPECT_EQ(hora_en_zona(seis, "Europe/Nowhere"), 6);
}

// The page and the host turn the day at the machine's midnight: the
// stand-in's test clock must never start on the day before theirs.
TEST(Fechas, UnaPruebaNoVeLlegarLaRevisionYSuDiaEsElDeTodos) {
  const std::int64_t medianoche = 1'767'592'800'000;  // 2026-01-05 00:00 in Tegucigalpa
  const std::int64_t minuto = 60'000, media_hora = 30 * minuto, hora = 60 * minuto;
  struct Caso {
    std::int64_t ahora;
    std::int64_t inicio;
  };
  // With review hour 8, instants before local midnight, midnight itself, 08:00 and 12:00 stay as
  // they are. 07:30 (exactly 30 minutes to go) moves back to 07:00, and 07:59:59.999 moves back to
  // 07:29:59.999.
  const Caso casos[] = {
      {medianoche - 31 * minuto, medianoche - 31 * minuto},
      {medianoche - media_hora - 1, medianoche - media_hora - 1},
      {medianoche - media_hora, medianoche - media_hora},
      {medianoche - 1, medianoche - 1},
      {medianoche, medianoche},
      {medianoche + 8 * hora - media_hora, medianoche + 8 * hora - hora},
      {medianoche + 8 * hora - 1, medianoche + 8 * hora - 1 - media_hora},
      {medianoche + 8 * hora, medianoche + 8 * hora},
      {medianoche + 12 * hora, medianoche + 12 * hora},
  };
  for (const auto& c : casos) {
    const std::int64_t inicio = inicio_de_prueba(c.ahora, ZONA_PREDETERMINADA, 8);
    EXPECT_EQ(inicio, c.inicio) << instante_iso(c.ahora);
    // Moved back, never across a date.
    EXPECT_EQ(fecha_en_zona(inicio, ZONA_PREDETERMINADA), fecha_en_zona(c.ahora, ZONA_PREDETERMINADA));
  }
  // Another review hour is another turn to keep clear of.
  EXPECT_EQ(inicio_de_prueba(medianoche + 8 * hora - 1, ZONA_PREDETERMINADA, 10), medianoche + 8 * hora - 1);
  // With review hour 10, 09:59:59.999 moves back half an hour, while the line above shows that
  // 07:59:59.999 no longer moves.
  EXPECT_EQ(inicio_de_prueba(medianoche + 10 * hora - 1, ZONA_PREDETERMINADA, 10),
            medianoche + 10 * hora - 1 - media_hora);
}

TEST(Fechas, MediodiaUtc) {
  EXPECT_EQ(mediodia_utc("2026-01-05"), 1'767'614'400'000);
  // Rejected in turn: a non-leap 29 February, month 13, an unpadded month, slashes, an empty
  // string and ten characters with letters.
  for (const char* mala : {"2025-02-29", "2026-13-01", "2026-1-05", "2026/01/05", "", "20260105xx"})
    EXPECT_EQ(mediodia_utc(mala), std::nullopt) << mala;
}

TEST(Versiones, Comparar) {
  struct Caso {
    const char *a, *b;
    std::optional<int> r;
  };
  // Missing trailing parts count as zero and parts compare as numbers. A suffix, an empty string,
  // a double dot or a trailing dot gives `nullopt`.
  for (const Caso& c : std::initializer_list<Caso>{{"2.2.0", "2.2.0", 0},
                                                   {"2.2", "2.2.0", 0},
                                                   {"2.10.0", "2.9.9", 1},
                                                   {"2.1.9", "2.2.0", -1},
                                                   {"3", "2.99.99", 1},
                                                   {"2.2.0-beta", "2.2.0", std::nullopt},
                                                   {"", "2.2.0", std::nullopt},
                                                   {"2..0", "2.2.0", std::nullopt},
                                                   {"2.2.", "2.2.0", std::nullopt}})
    EXPECT_EQ(comparar_versiones(c.a, c.b), c.r) << c.a << " vs " << c.b;
}
