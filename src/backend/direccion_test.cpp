#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ajustes_compilacion.hpp"
#include "configuracion.hpp"
#include "pedido_backend.hpp"

namespace direccion_test {

namespace {

const std::string HOST(ajustes::HOST_BACKEND);
const std::string DOMINIO(DOMINIO_PROPIO);

const std::string NO_VALIDA = "La direccion del servidor no es valida";
const std::string SIN_SERVIDOR = "La direccion del servidor no nombra ningun servidor";
const std::string SIN_HTTPS = "La direccion del servidor tiene que empezar con https://";
const std::string CON_USUARIO = "La direccion del servidor no puede llevar usuario ni clave";
const std::string AJENA = "La direccion del servidor no es la de Morvasta";

struct CasoDireccion {
  std::string texto;
  std::optional<std::string> mensaje;  // nullopt: acceptable
};

class ValidarDireccion : public testing::TestWithParam<CasoDireccion> {};

TEST_P(ValidarDireccion, AplicaLasReglasEnOrden) {
  const auto& caso = GetParam();
  auto resultado = validar_direccion_servidor(caso.texto);
  if (caso.mensaje) {
    ASSERT_FALSE(resultado) << caso.texto;
    EXPECT_EQ(resultado.error(), *caso.mensaje) << caso.texto;
  } else {
    EXPECT_TRUE(resultado) << caso.texto << ": " << (resultado ? "" : resultado.error());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ValidarDireccion,
    testing::Values(CasoDireccion{"https://api.example.com", {}},
                    CasoDireccion{" \t https://api.example.com/// \n", {}},
                    CasoDireccion{"https://api.example.com:8443/base/", {}}, CasoDireccion{"http://localhost", {}},
                    CasoDireccion{"http://LOCALHOST:8080/", {}}, CasoDireccion{"http://127.0.0.1:9000", {}},
                    CasoDireccion{"http://[::1]:3000", {}},
                    // Other spellings of 127.0.0.1 parse to it, so they are loopback too.
                    CasoDireccion{"http://127.1", {}}, CasoDireccion{"http://0x7f000001", {}},
                    CasoDireccion{"http://localhost.", SIN_HTTPS}, CasoDireccion{"http://127.0.0.2", SIN_HTTPS},
                    CasoDireccion{"http://192.168.1.10", SIN_HTTPS}, CasoDireccion{"http://api.example.com", SIN_HTTPS},
                    CasoDireccion{"ftp://api.example.com", SIN_HTTPS},
                    CasoDireccion{"https://usuario@api.example.com", CON_USUARIO},
                    CasoDireccion{"https://:clave@api.example.com", CON_USUARIO},
                    CasoDireccion{"http://usuario:clave@localhost", CON_USUARIO},
                    CasoDireccion{"https://" + DOMINIO, AJENA}, CasoDireccion{"https://" + DOMINIO + ".", AJENA},
                    CasoDireccion{"https://otro." + DOMINIO, AJENA},
                    CasoDireccion{"https://OTRO." + DOMINIO + "..", AJENA}, CasoDireccion{"https://" + HOST, {}},
                    CasoDireccion{"https://" + HOST + ".", {}}, CasoDireccion{"https://x" + DOMINIO, {}},
                    CasoDireccion{"", NO_VALIDA}, CasoDireccion{"api.example.com", NO_VALIDA},
                    CasoDireccion{"https://a b.example.com", NO_VALIDA},
                    CasoDireccion{"mailto:ana@example.com", SIN_SERVIDOR}, CasoDireccion{"foo:///x", SIN_SERVIDOR}));

struct CasoEfectiva {
  std::string url_backend;
  std::string esperada;
};

class DireccionEfectiva : public testing::TestWithParam<CasoEfectiva> {};

TEST_P(DireccionEfectiva, RecortaOVuelveALaPredeterminada) {
  EXPECT_EQ(direccion_efectiva(GetParam().url_backend), GetParam().esperada) << GetParam().url_backend;
}

INSTANTIATE_TEST_SUITE_P(Casos, DireccionEfectiva,
                         testing::Values(CasoEfectiva{"", "https://" + HOST}, CasoEfectiva{"   ", "https://" + HOST},
                                         CasoEfectiva{"  https://a.example.com//  ", "https://a.example.com"},
                                         CasoEfectiva{"https://a.example.com/base/", "https://a.example.com/base"},
                                         CasoEfectiva{"http://localhost:5000/", "http://localhost:5000"},
                                         CasoEfectiva{"http://10.0.0.2", "https://" + HOST},
                                         CasoEfectiva{"https://u:p@a.example.com", "https://" + HOST},
                                         CasoEfectiva{"https://otro." + DOMINIO, "https://" + HOST}));

TEST(DireccionEfectiva, LaPredeterminadaEsHttpsDelHostDeCompilacion) {
  EXPECT_EQ(DIRECCION_PREDETERMINADA, "https://" + HOST);
  EXPECT_TRUE(validar_direccion_servidor(DIRECCION_PREDETERMINADA));
}

struct CasoRuta {
  std::string direccion;
  std::string ruta;
  std::string esperado;  // the href, or the failure text
};

class UrlDeRuta : public testing::TestWithParam<CasoRuta> {};

TEST_P(UrlDeRuta, UneONiega) {
  const auto& caso = GetParam();
  auto url = url_de_ruta(caso.direccion, caso.ruta);
  EXPECT_EQ(url ? url->href() : url.error(), caso.esperado) << caso.direccion << " + " << caso.ruta;
}

const std::string S = "https://a.example.com";
const std::string R = std::string(RUTA_INVALIDA);

INSTANTIATE_TEST_SUITE_P(
    Casos, UrlDeRuta,
    testing::Values(CasoRuta{S, "/api/auth/yo", S + "/api/auth/yo"}, CasoRuta{S + "/base/", "/api/x", S + "/api/x"},
                    CasoRuta{"  " + S + "//  ", "/api/x", S + "/api/x"},
                    CasoRuta{"https://b.example.com:8443", "/api/x", "https://b.example.com:8443/api/x"},
                    CasoRuta{"http://127.0.0.1:8080", "/api/reportes?desde=2024-01-01&hasta=2024-01-31",
                             "http://127.0.0.1:8080/api/reportes?desde=2024-01-01&hasta=2024-01-31"},
                    CasoRuta{S, "/api/x#f", S + "/api/x#f"}, CasoRuta{S, "/api/", S + "/api/"},
                    CasoRuta{S, "/api/\xC3\xBC", S + "/api/%C3%BC"},
                    // Dot segments are resolved, encoded ones too, before the checks.
                    CasoRuta{S, "/api/a/./b/../c", S + "/api/a/c"},
                    CasoRuta{S, "/api/x/%2e%2e/auth/entrar", S + "/api/auth/entrar"},
                    CasoRuta{S, "/api/x/.%2E/../api/y", S + "/api/y"}, CasoRuta{S, "/api/../x", R},
                    CasoRuta{S, "/api/%2e%2e/x", R}, CasoRuta{S, "/api/x/%2E%2e/%2e%2E/admin", R}, CasoRuta{S, "/", R},
                    CasoRuta{S, "/api", R}, CasoRuta{S, "/API/x", R}, CasoRuta{S, "", R}, CasoRuta{S, "api/x", R},
                    CasoRuta{S, "//otro.example.com/api/x", R}, CasoRuta{S, "/api\\..\\x", R},
                    CasoRuta{S, "/api/x y", R}, CasoRuta{S, "/api/x\t", R}, CasoRuta{S, "/api/x\r\n", R},
                    CasoRuta{S, "/api/x\xC2\xA0", R}, CasoRuta{S, "/api/x\xE2\x80\xA8", R},
                    CasoRuta{S, "/api/x\xC2\x85", R}, CasoRuta{S, std::string("/api/x\0", 7), R},
                    CasoRuta{S, "/api/x\x7F", R},
                    // The route is checked before the address.
                    CasoRuta{"", "//x", R}, CasoRuta{"", "/api/x y", R},
                    CasoRuta{"http://10.0.0.2", "/api/x", SIN_HTTPS}, CasoRuta{"", "/api/x", NO_VALIDA},
                    CasoRuta{"https://otro." + DOMINIO, "/api/x", AJENA}));

// The verdict on an address and its parsed form are remembered between
// requests: whatever order the addresses come in, each request is joined to
// its own address and refused by its own address's rule.
TEST(UrlDeRutaSeguidas, CadaPedidoUsaSuPropiaDireccion) {
  const std::vector<CasoRuta> tabla = {
      {S, "/api/a", S + "/api/a"},
      {"http://10.0.0.2", "/api/a", SIN_HTTPS},
      {"https://b.example.com:8443/base", "/api/b", "https://b.example.com:8443/api/b"},
      {"https://otro." + DOMINIO, "/api/a", AJENA},
      {S, "/api/../x", R},
      {"http://127.0.0.1:9", "/api/c", "http://127.0.0.1:9/api/c"},
      {S, "/api/d", S + "/api/d"},
  };
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    for (std::size_t i = 0; i < tabla.size(); ++i) {
      const auto& caso = vuelta == 0 ? tabla[i] : tabla[tabla.size() - 1 - i];
      auto url = url_de_ruta(caso.direccion, caso.ruta);
      EXPECT_EQ(url ? url->href() : url.error(), caso.esperado) << caso.direccion << " + " << caso.ruta;
      const bool direccion_valida = caso.esperado != SIN_HTTPS && caso.esperado != AJENA;
      EXPECT_EQ(validar_direccion_servidor(caso.direccion).has_value(), direccion_valida) << caso.direccion;
    }
  }
}

}  // namespace

}  // namespace direccion_test
