// The minisign check with libsodium as built for Windows, under Wine,
// against signatures Debian's minisign made at build time (firmas.sh).
#include <gtest/gtest.h>

#include "actualizacion.hpp"
#include "apoyo.hpp"

namespace fs = std::filesystem;

namespace {

// Reads a fixture made at build time from the FIRMAS folder, as the raw bytes the verifier gets.
std::string archivo(const char* nombre) { return apoyo::leer_archivo(fs::path(FIRMAS) / nombre); }

struct CasoFirma {
  const char* nombre;
  const char* firma;
  const char* clave;
  // When set, one bit of the signed data is flipped before the check; valida is the result the
  // case expects.
  bool alterar;
  bool valida;
};

class FirmaWindows : public testing::TestWithParam<CasoFirma> {};

TEST_P(FirmaWindows, SoloLaClaveYLosDatosFirmadosPasan) {
  const CasoFirma& c = GetParam();
  std::string datos = archivo("datos");
  ASSERT_EQ(datos.size(), 300000u);
  // Byte 123456 lies inside the 300000 bytes asserted above; flipping its lowest bit keeps the
  // size and the signature as they were, so only the data differs.
  if (c.alterar) datos[123456] ^= 1;
  auto r = verificar_firma(datos, archivo(c.firma), archivo(c.clave));
  // On a refusal the verifier's error text is printed, so a good signature that is refused shows
  // why.
  EXPECT_EQ(r.has_value(), c.valida) << (r ? "" : r.error());
}

INSTANTIATE_TEST_SUITE_P(Casos, FirmaWindows,
                         testing::Values(CasoFirma{"actual", "actual.minisig.b64", "una.pub.b64", false, true},
                                         CasoFirma{"legado", "legado.minisig.b64", "una.pub.b64", false, true},
                                         CasoFirma{"actual_alterada", "actual.minisig.b64", "una.pub.b64", true, false},
                                         CasoFirma{"legado_alterada", "legado.minisig.b64", "una.pub.b64", true, false},
                                         CasoFirma{"otra_clave", "actual.minisig.b64", "otra.pub.b64", false, false}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
