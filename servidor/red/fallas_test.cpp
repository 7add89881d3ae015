/*
 * Tests that leer_falla rejects impossible descriptions and reads every field, and that
 * Fallas::tomar honours method, path and count.
 */
#include "fallas.hpp"

#include <gtest/gtest.h>

TEST(Fallas, LeerRechazaLoQueNoSePuedeCumplir) {
  // Each text breaks one rule: not an object, out of range, wrong type, two bodies, a redirect
  // with 200 or with a body, a line break in a header value, or a space in a header name.
  for (const char* texto :
       {R"([])", R"({"estado": 99})", R"({"estado": 600})", R"({"veces": 0})", R"({"bytes": -1})",
        R"({"demoraMs": "5"})", R"({"cuerpo": "x", "bytes": 3})", R"({"redirigir": "/x", "estado": 200})",
        R"({"redirigir": "/x", "cuerpo": "x"})", R"({"cabeceras": {"X-A": "a\r\nB: b"}})",
        R"({"cabeceras": {"X A": "a"}})", R"({"cortar": 1})", R"({"metodo": 5})"}) {
    auto f = leer_falla(*leer_json(texto));
    EXPECT_FALSE(f.has_value()) << texto;
  }
}

TEST(Fallas, LeerEntiendeCadaCampo) {
  auto f = leer_falla(*leer_json(
      R"({"metodo":"GET","ruta":"/api/auth/yo","veces":2,"estado":503,"cuerpo":{"a":1},
          "cabeceras":{"Retry-After":"1"},"demoraMs":10,"demoraCuerpoMs":5,"trozoBytes":3,
          "cortarTrasBytes":4,"cortar":false})"));
  ASSERT_TRUE(f.has_value()) << f.error();
  // A non-string cuerpo is stored as its serialized JSON.
  EXPECT_EQ(f->cuerpo, R"({"a":1})");
  EXPECT_EQ(f->estado, 503);
  EXPECT_EQ(f->veces, 2);
  EXPECT_EQ(f->trozo, 3u);
  EXPECT_EQ(f->cortar_tras_bytes, 4u);
  EXPECT_TRUE(f->reemplaza_respuesta());
  EXPECT_FALSE(leer_falla(*leer_json(R"({"demoraMs": 10})"))->reemplaza_respuesta());
}

TEST(Fallas, TomarRespetaRutaMetodoYVeces) {
  Fallas fallas;
  fallas.agregar(*leer_falla(*leer_json(R"({"metodo":"POST","ruta":"/api/auth/*","veces":2,"estado":500})")));
  fallas.agregar(*leer_falla(*leer_json(R"({"ruta":"/api/auth/yo","estado":503})")));
  EXPECT_EQ(fallas.tomar("GET", "/api/negocio"), std::nullopt);
  // The first fault is POST-only, so the second answers; it has veces 1, so the next GET finds
  // nothing.
  EXPECT_EQ(fallas.tomar("GET", "/api/auth/yo")->estado, 503);
  EXPECT_EQ(fallas.tomar("GET", "/api/auth/yo"), std::nullopt);
  EXPECT_EQ(fallas.tomar("POST", "/api/auth/entrar")->estado, 500);
  // The prefix fault's two uses are spent here, leaving the queue empty.
  EXPECT_EQ(fallas.tomar("POST", "/api/auth/salir")->estado, 500);
  EXPECT_EQ(fallas.tomar("POST", "/api/auth/salir"), std::nullopt);
  EXPECT_TRUE(fallas.listar().empty());
}
