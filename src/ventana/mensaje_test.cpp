/*
 * Table-driven tests of message reading and dispatch: leer_mensaje is checked for its two refusal
 * texts, including a message of exactly MENSAJE_MAXIMO bytes and one a byte larger;
 * atender_mensaje runs with a hook that knows only "eco" and a window operation that allows only
 * "minimizar", and each case records every answer and what reached the hook.
 */
#include "mensaje.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ventana::detalle::leer_mensaje;
using ventana::detalle::MENSAJE_MAXIMO;

struct Caso {
  const char* nombre;
  std::string texto;
  std::string error;  // empty: read
  // Instead of `texto`, an object of exactly this many bytes, made when the
  // test runs: made here, two 32 MiB texts would be copied at the start of
  // every run of this program, whichever test it runs.
  std::size_t bytes = 0;
};

// gtest prints a failing case's parameter through this; only the name is shown, never a text of up
// to 32 MiB.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

const std::string ILEGIBLE = "mensaje ilegible o demasiado grande";
const std::string REPETIDO = "mensaje ilegible: un miembro repetido";

// The frame {"op":"invocar","args":{"x":""}} is 32 bytes, so the padding makes the whole text
// exactly `bytes` long: 40 gives eight 'a's. `bytes` must be at least 32.
std::string objeto_de(std::size_t bytes) {
  std::string relleno(bytes - std::string(R"({"op":"invocar","args":{"x":""}})").size(), 'a');
  return R"({"op":"invocar","args":{"x":")" + relleno + R"("}})";
}

class Mensajes : public ::testing::TestWithParam<Caso> {};

TEST_P(Mensajes, SeLeeOSeRechazaConSuMotivo) {
  const Caso& c = GetParam();
  // A zero `bytes` selects the literal text, so "Vacio" reads the empty string.
  auto r = leer_mensaje(c.bytes == 0 ? c.texto : objeto_de(c.bytes));
  if (c.error.empty()) {
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->is_object());
  } else {
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.error);
  }
}

// Each case is named by `nombre`, so names must be unique and usable as gtest identifiers.
INSTANTIATE_TEST_SUITE_P(Tabla, Mensajes,
                         ::testing::Values(Caso{"Llamada", R"({"op":"invocar","nombre":"eco","args":{"a":1}})", ""},
                                           Caso{"RepetidoArriba", R"({"op":"invocar","op":"ventana"})", REPETIDO},
                                           Caso{"RepetidoEnLosArgumentos", R"({"op":"invocar","args":{"a":1,"a":2}})",
                                                REPETIDO},
                                           Caso{"MismoNombreEnObjetosDistintos", R"({"a":{"b":1},"c":{"b":2}})", ""},
                                           Caso{"NoEsUnObjeto", R"([1,2])", ILEGIBLE},
                                           Caso{"Texto", R"("hola")", ILEGIBLE}, Caso{"Roto", R"({"op":)", ILEGIBLE},
                                           Caso{"Vacio", "", ILEGIBLE}, Caso{"JustoEnElTope", "", "", MENSAJE_MAXIMO},
                                           Caso{"UnByteMasQueElTope", "", ILEGIBLE, MENSAJE_MAXIMO + 1}),
                         [](const auto& info) { return std::string(info.param.nombre); });

struct CasoAtender {
  const char* nombre;
  std::string mensaje;
  std::string respuesta;  // the one answer, as an envelope
  std::string llamada;    // what reached the hooks: "name args", or empty
};

void PrintTo(const CasoAtender& c, std::ostream* os) { *os << c.nombre; }

// The dispatch needs an Entorno; these cases emit nothing, so events are dropped.
struct EntornoMudo : Entorno {
  void emitir(std::string_view, const registro&) override {}
};

class Atender : public ::testing::TestWithParam<CasoAtender> {};

// Every message gets exactly one answer, whatever its members hold.
TEST_P(Atender, CadaMensajeTieneUnaSolaRespuesta) {
  const auto& c = GetParam();
  std::vector<std::string> respuestas;
  std::string llamada;
  ventana::Ganchos ganchos;
  ganchos.rechazo = [](std::string_view n) { return "comando desconocido: " + std::string(n); };
  // Knows only "eco", compared exactly, so "Eco" falls to the rechazo text; it records what
  // arrived and echoes the arguments back as the answer.
  ganchos.manejar = [&](Entorno&, Llamada l) {
    if (l.nombre != "eco") return false;
    llamada = l.nombre + " " + l.argumentos.dump();
    l.responder(registro(l.argumentos));
    return true;
  };
  auto operar = [](const std::string& accion) -> Resultado<registro> {
    if (accion == "minimizar") return registro(nullptr);
    return fallo("no permitida: " + accion);
  };
  EntornoMudo entorno;
  // The messages are valid JSON here, since reading is tested above; each answer is recorded as
  // "ok <value>" or "error <text>" to compare with the table.
  ventana::detalle::atender_mensaje(json::parse(c.mensaje), entorno, ganchos, operar, [&](Resultado<registro> r) {
    respuestas.push_back(r ? "ok " + r->dump() : "error " + r.error());
  });
  // Zero or two answers stop the case before the texts are compared.
  ASSERT_EQ(respuestas.size(), 1u);
  EXPECT_EQ(respuestas[0], c.respuesta);
  EXPECT_EQ(llamada, c.llamada);
}

// A call without args reaches the hook as {}, and an allowed window operation answers null.
INSTANTIATE_TEST_SUITE_P(
    Tabla, Atender,
    ::testing::Values(
        CasoAtender{"Llamada", R"({"op":"invocar","nombre":"eco","args":{"a":1}})", R"(ok {"a":1})", R"(eco {"a":1})"},
        CasoAtender{"LlamadaSinArgumentos", R"({"op":"invocar","nombre":"eco"})", "ok {}", "eco {}"},
        CasoAtender{"ComandoDesconocido", R"({"op":"invocar","nombre":"Eco"})", "error comando desconocido: Eco", ""},
        CasoAtender{"SinNombre", R"({"op":"invocar"})", "error mensaje no reconocido", ""},
        CasoAtender{"NombreQueNoEsTexto", R"({"op":"invocar","nombre":7})", "error mensaje no reconocido", ""},
        CasoAtender{"OperacionDesconocida", R"({"op":"borrar","nombre":"eco"})", "error mensaje no reconocido", ""},
        CasoAtender{"OperacionQueNoEsTexto", R"({"op":5,"nombre":"eco"})", "error mensaje no reconocido", ""},
        CasoAtender{"SinOperacion", R"({"nombre":"eco"})", "error mensaje no reconocido", ""},
        CasoAtender{"Ventana", R"({"op":"ventana","accion":"minimizar"})", "ok null", ""},
        CasoAtender{"VentanaNoPermitida", R"({"op":"ventana","accion":"fijarTitulo"})",
                    "error no permitida: fijarTitulo", ""},
        CasoAtender{"VentanaSinAccion", R"({"op":"ventana"})", "error operación de ventana no permitida", ""},
        CasoAtender{"VentanaConAccionQueNoEsTexto", R"({"op":"ventana","accion":["cerrar"]})",
                    "error operación de ventana no permitida", ""}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
