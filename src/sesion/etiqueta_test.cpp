/*
 * Checks etiqueta_equipo against table-driven environment cases, and resultado_de_sesion against
 * failure texts of each shape. Each label case hands its two values to apoyo::VariableDeEntorno
 * objects that live through the test body, then compares the whole label. Test names come from
 * each case's nombre.
 */
#include <gtest/gtest.h>

#include "apoyo.hpp"
#include "pedido_backend.hpp"
#include "sesion.hpp"

namespace {

using apoyo::repetir;

struct CasoEtiqueta {
  const char* nombre;
  // The table uses both nullopt and blank strings: a blank or invalid COMPUTERNAME must still fall
  // through to HOSTNAME.
  std::optional<std::string> computername;
  std::optional<std::string> hostname;
  std::string esperada;
};

class EtiquetaDelEquipo : public testing::TestWithParam<CasoEtiqueta> {};

TEST_P(EtiquetaDelEquipo, LimpiaYCorta) {
  apoyo::VariableDeEntorno computername("COMPUTERNAME", GetParam().computername);
  apoyo::VariableDeEntorno hostname("HOSTNAME", GetParam().hostname);
  EXPECT_EQ(etiqueta_equipo(), GetParam().esperada);
}

// Worked cases. In "caja.local.local" the loop strips both suffixes. "caja.LOCAL" keeps its
// suffix, because ends_with is case-sensitive. DEL and U+0085 are dropped as controls, while the
// no-break space counts as a blank. Seventy ñ are cut to 60 characters, not 60 bytes. In
// solo_controles HOSTNAME is never consulted, because COMPUTERNAME was valid and not blank, even
// though nothing survives the cleaning.
INSTANTIATE_TEST_SUITE_P(
    Casos, EtiquetaDelEquipo,
    testing::Values(CasoEtiqueta{"blancos_y_local", "  CAJA-1.local  ", std::nullopt, "CAJA-1"},
                    CasoEtiqueta{"local_repetido", "caja.local.local", std::nullopt, "caja"},
                    CasoEtiqueta{"local_en_mayusculas_se_queda", "caja.LOCAL", std::nullopt, "caja.LOCAL"},
                    CasoEtiqueta{"palabras", "Caja \t  del\u00a0 fondo", std::nullopt, "Caja del fondo"},
                    CasoEtiqueta{"controles_fuera", std::string("Ca\x01ja\x7f 2\u0085"), std::nullopt, "Caja 2"},
                    CasoEtiqueta{"solo_controles", std::string("\x01\x02\x1b"), "otro", "Computadora"},
                    CasoEtiqueta{"sesenta_caracteres", repetir("\u00f1", 70), std::nullopt, repetir("\u00f1", 60)},
                    CasoEtiqueta{"vacio_usa_hostname", "", "servidor-2", "servidor-2"},
                    CasoEtiqueta{"blanco_usa_hostname", "   ", " servidor-2.local ", "servidor-2"},
                    CasoEtiqueta{"utf8_invalido_usa_hostname", std::string("caja\xff"), "servidor-2", "servidor-2"},
                    CasoEtiqueta{"ninguna", std::nullopt, std::nullopt, "Computadora"}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoResultado {
  const char* nombre;
  Resultado<registro> resultado;
  json esperado;
};

class ResultadoDeSesion : public testing::TestWithParam<CasoResultado> {};

TEST_P(ResultadoDeSesion, ElDiarioDiceComoTermino) {
  EXPECT_EQ(resultado_de_sesion(GetParam().resultado), GetParam().esperado);
}

// An object with estado yields the number 401 rather than text, and a code error yields its error
// member. Anything that is not a JSON object, or an object with neither member, yields "error".
INSTANTIATE_TEST_SUITE_P(Casos, ResultadoDeSesion,
                         testing::Values(CasoResultado{"exito", registro(nullptr), "ok"},
                                         CasoResultado{"sin_conexion", fallo("sin-conexion"), "sin-conexion"},
                                         CasoResultado{"estado", fallo(armar_error_de_estado(401, "{}")), 401},
                                         CasoResultado{"codigo", fallo(errores::SESION_NO_GUARDADA.texto()),
                                                       "no_se_guardo"},
                                         CasoResultado{"objeto_sin_ninguno", fallo(R"({"otro":1})"), "error"},
                                         CasoResultado{"no_es_objeto", fallo("[401]"), "error"},
                                         CasoResultado{"texto_suelto", fallo("algo fallo"), "error"}),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
