// The check against the stand-in back end over TLS, with a test authority.
#include <gtest/gtest.h>

#include <chrono>

#include "actualizacion.hpp"
#include "configuracion.hpp"
#include "pedido_backend.hpp"
#include "prueba_actualizacion.hpp"
#include "servidor_de_prueba.hpp"

namespace buscar_test {

namespace {

using namespace std::chrono_literals;

const std::string SIN_CONEXION = R"({"error":"sin-conexion","mensaje":"No se pudo buscar si hay una versión nueva."})";
const std::string RUTA = "/api/escritorio/actualizacion";

json registro_de(const std::string& version, json extra = json::object()) {
  json r = {{"version", version}, {"url", "https://127.0.0.1:9/Morvasta_" + version + "_x64.msi"}, {"signature", "F"}};
  r.update(extra);
  return r;
}

class Busqueda : public prueba::ConClaves {
 protected:
  void SetUp() override {
    DIARIO_ACTIVO = true;
    guardar(servidor_.url(), SesionGuardada{"token-guardado", "u1", "n1", "ana@example.com"});
    ajustes_.clave_publica = claves_->clave_publica();
  }
  void guardar(const std::string& url, std::optional<SesionGuardada> sesion = std::nullopt) {
    ASSERT_TRUE(guardar_configuracion(*ruta_configuracion(), Configuracion{url, std::move(sesion)}));
  }
  void publicar(const std::vector<json>& registros) {
    auto r = servidor_.pedir("PUT", "/__prueba/actualizaciones", volcar(json(registros)));
    ASSERT_EQ(r.estado, 204) << r.cuerpo;
  }
  Resultado<registro> buscar() { return buscar_actualizacion(entorno_, &pendiente_, ajustes_); }
  std::string url_pendiente() const {
    auto a = pendiente_.copiar();
    return a ? a->url : "";
  }

  apoyo::HogarTemporal hogar_;
  apoyo::CertificadosDePrueba certificados_;
  apoyo::ServidorDePrueba servidor_{certificados_};
  apoyo::VariableDeEntorno ca_{"MORVASTA_CA_DE_PRUEBA", certificados_.ca().string()};
  apoyo::EntornoDePrueba entorno_;
  AjustesDelActualizador ajustes_;
  Pendiente pendiente_;
};

TEST_F(Busqueda, PreguntaSinCredencialYGuardaLoQueEncuentra) {
  publicar({registro_de("2.3.0",
                        {{"obligatoria", true},
                         {"novedades", {{{"version", "2.3.0"}, {"fecha", "2026-12-01"}, {"notas", "Más rápido"}}}}})});
  auto r = buscar();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(
      volcar(*r),
      R"({"version":"2.3.0","obligatoria":true,"novedades":[{"version":"2.3.0","fecha":"2026-12-01","notas":"Más rápido"}]})");
  EXPECT_EQ(url_pendiente(), "https://127.0.0.1:9/Morvasta_2.3.0_x64.msi");

  auto pedidos = servidor_.pedidos();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0]["metodo"], "GET");
  EXPECT_EQ(pedidos[0]["objetivo"], RUTA + "?version=2.2.0&variante=normal&target=windows&arch=x86_64");
  const json& c = pedidos[0]["cabeceras"];
  EXPECT_EQ(c["x-morvasta-version"], "2.2.0");
  EXPECT_EQ(c["accept"], "application/json");
  EXPECT_FALSE(c.contains("authorization")) << "the saved session's token stays home";
  EXPECT_FALSE(c.contains("x-morvasta"));

  auto disponible = prueba::diario("actualizacion.disponible");
  ASSERT_EQ(disponible.size(), 1u);
  EXPECT_EQ(disponible[0]["nivel"], "info");
  EXPECT_EQ(disponible[0]["datos"], (json{{"actual", "2.2.0"}, {"nueva", "2.3.0"}, {"obligatoria", true}}));
}

// Both shapes of the release record reach the same pending update; the
// stand-in gives its newest record for this target.
TEST_F(Busqueda, RegistroDirectoOPorPlataforma) {
  json por_plataforma = {{"version", "2.4.0"},
                         {"platforms",
                          {{"linux-x86_64", {{"url", "https://127.0.0.1:9/l"}, {"signature", "L"}}},
                           {"windows-x86_64", {{"url", "https://127.0.0.1:9/w.msi"}, {"signature", "W"}}}}}};
  publicar({por_plataforma, registro_de("2.3.0"), registro_de("2.9.0", {{"target", "linux"}})});
  auto r = buscar();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ((*r)["version"], "2.4.0");
  EXPECT_EQ((*r)["obligatoria"], false);
  EXPECT_EQ((*r)["novedades"], registro::array());
  EXPECT_EQ(url_pendiente(), "https://127.0.0.1:9/w.msi");
  EXPECT_EQ(pendiente_.copiar()->firma, "W");

  publicar({registro_de("2.3.0")});
  ASSERT_TRUE(buscar());
  EXPECT_EQ(url_pendiente(), "https://127.0.0.1:9/Morvasta_2.3.0_x64.msi") << "each find replaces the last";
}

// The stand-in answers 204 when nothing is newer; a server that answers a
// record not above this version means the same. Either way an update found
// earlier is forgotten, so the install no longer offers it.
TEST_F(Busqueda, NadaMasNuevoVaciaElPendiente) {
  for (json respuesta : {json(nullptr), registro_de("2.1.0"), registro_de("2.2.0"), registro_de("2.2.0+otra")}) {
    publicar({registro_de("2.3.0")});
    ASSERT_TRUE(buscar());
    ASSERT_TRUE(pendiente_.copiar());
    if (respuesta.is_null()) publicar({});
    else servidor_.falla({{"ruta", RUTA}, {"cuerpo", respuesta}});
    auto r = buscar();
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->is_null()) << respuesta;
    EXPECT_FALSE(pendiente_.copiar()) << respuesta;
  }
  EXPECT_TRUE(prueba::diario("actualizacion.buscar").empty());
}

TEST_F(Busqueda, ObligatoriaComoTextoEsFalsaYUnaNovedadMalaVaciaLaLista) {
  publicar({registro_de("2.3.0", {{"obligatoria", "true"},
                                  {"novedades",
                                   {{{"version", "2.3.0"}, {"fecha", "2026-12-01"}, {"notas", "a"}},
                                    {"2.2.1", "2026-11-20", "b"},
                                    {{"version", "2.2.0"}, {"notas", "sin fecha"}}}}})});
  auto r = buscar();
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(volcar(*r), R"({"version":"2.3.0","obligatoria":false,"novedades":[]})");
  EXPECT_EQ(prueba::diario("actualizacion.disponible").at(0)["datos"]["obligatoria"], false);
}

// A check that fails keeps what an earlier one found, so the install can
// still use it; the page sees one error, the journal the reason.
TEST_F(Busqueda, UnaBusquedaFallidaConservaElPendiente) {
  publicar({registro_de("2.3.0")});
  ASSERT_TRUE(buscar());
  const auto limite = ajustes_.limite_busqueda;
  const std::pair<json, std::string> fallas[] = {
      // Held until the check has given up: only then is it let go.
      {{{"ruta", RUTA}, {"retener", true}}, "timed out"},
      {{{"ruta", RUTA}, {"estado", 503}}, "the update check answered with status 503"},
      {{{"ruta", RUTA}, {"cuerpo", {{"version", "2.4.0"}, {"url", "https://x/y"}}}},
       "the `signature` field was not set on the updater response"},
      {{{"ruta", RUTA}, {"cuerpo", "<html>"}}, "the updater response is not a JSON object"},
      {{{"ruta", RUTA}, {"cortar", true}}, ""},
  };
  for (const auto& [falla, motivo] : fallas) {
    servidor_.falla(falla);
    // A short limit only where it is meant to run out: on a busy machine
    // even a prompt answer can take longer than that.
    const bool retenida = falla.contains("retener");
    ajustes_.limite_busqueda = retenida ? 300ms : limite;
    auto r = buscar();
    if (retenida) servidor_.soltar();
    ASSERT_FALSE(r) << falla;
    EXPECT_EQ(r.error(), SIN_CONEXION);
    EXPECT_EQ(url_pendiente(), "https://127.0.0.1:9/Morvasta_2.3.0_x64.msi") << falla;
    auto entrada = prueba::diario("actualizacion.buscar").back();
    EXPECT_EQ(entrada["nivel"], "warn");
    EXPECT_NE(entrada["datos"]["error"].get<std::string>().find(motivo), std::string::npos) << entrada;
  }
  EXPECT_EQ(prueba::diario("actualizacion.buscar").size(), std::size(fallas));
}

// A developer's server over plain http is never asked.
TEST_F(Busqueda, ServidorHttpLocalDaNuloSinPreguntar) {
  apoyo::ServidorDePrueba local;
  guardar(local.url());
  auto r = buscar();
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(r->is_null());
  EXPECT_TRUE(local.pedidos().empty());
  EXPECT_EQ(prueba::entradas_del_diario(), 0u);
}

TEST_F(Busqueda, SinClaveUtilizableNoPregunta) {
  publicar({registro_de("2.3.0")});
  for (const std::string clave : {"", "no es una clave"}) {
    ajustes_.clave_publica = clave;
    auto r = buscar();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), SIN_CONEXION);
  }
  EXPECT_TRUE(servidor_.pedidos().empty());
  EXPECT_EQ(prueba::diario("actualizacion.preparar").size(), 2u);
  EXPECT_EQ(prueba::diario("actualizacion.preparar")[0]["nivel"], "warn");
}

// Without the application's state the update cannot be kept: an error, as
// for a lock that cannot be used.
TEST_F(Busqueda, SinEstadoRegistradoFalla) {
  publicar({registro_de("2.3.0")});
  auto r = buscar_actualizacion(entorno_, nullptr, ajustes_);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), SIN_CONEXION);
}

}  // namespace

}  // namespace buscar_test
