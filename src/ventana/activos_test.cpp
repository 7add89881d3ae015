/*
 * Tests build small Brotli tables in memory to check TablaDeActivos' exact-path lookup and decode
 * failures, the content type picked from a path's extension, and PrimerosActivos. The Tabla helper
 * appends compressed texts to one buffer, recording each entry's offset and lengths, and can cut
 * two bytes from an entry's recorded length. PrimerosActivos is expected to hand out the page, its
 * script and its style once each, including a decode failure as the table's own error.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <optional>

#include "gtk/primeros_activos.hpp"
#include "ventana.hpp"

namespace {

std::vector<std::uint8_t> comprimir(std::string_view texto) {
  // Buffer sized to Brotli's bound for the input plus 16 spare bytes; it is resized to the real
  // output length afterwards.
  std::vector<std::uint8_t> salida(BrotliEncoderMaxCompressedSize(texto.size()) + 16);
  std::size_t largo = salida.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, texto.size(),
                        reinterpret_cast<const std::uint8_t*>(texto.data()), &largo, salida.data());
  salida.resize(largo);
  return salida;
}

TEST(TablaDeActivos, BuscaExactoYDescomprime) {
  auto a = comprimir("<p>hola</p>");
  auto b = comprimir("console.log(1)");
  std::vector<std::uint8_t> datos(a);
  datos.insert(datos.end(), b.begin(), b.end());
  // Fields are path, type, offset, compressed length and original length: "/a.js" starts at
  // a.size(), where b was appended, and 14 is the length of "console.log(1)". Entries are listed
  // in path order because buscar binary-searches them.
  const ventana::Activo entradas[] = {
      {"/a.js", "text/javascript", a.size(), b.size(), 14},
      {"/index.html", "text/html", 0, a.size(), 11},
  };
  ventana::TablaDeActivos tabla(entradas, datos);
  ASSERT_NE(tabla.buscar("/index.html"), nullptr);
  EXPECT_EQ(*tabla.contenido(*tabla.buscar("/index.html")), "<p>hola</p>");
  EXPECT_EQ(*tabla.contenido(*tabla.buscar("/a.js")), "console.log(1)");
  // Lookups use no trimming, case folding, trailing-slash handling or path normalization.
  for (const char* ausente : {"/", "index.html", "/INDEX.HTML", "/index.html/", "/../index.html", "/a.j"})
    EXPECT_EQ(tabla.buscar(ausente), nullptr) << ausente;
}

TEST(TablaDeActivos, DatosDanadosFallanSinRomper) {
  auto a = comprimir("contenido");
  // A cut stream must fail, not answer a short file.
  const ventana::Activo entradas[] = {{"/x.txt", "text/plain", 0, a.size() - 2, 9}};
  ventana::TablaDeActivos tabla(entradas, a);
  EXPECT_FALSE(tabla.contenido(entradas[0]));
  // Starting at 4 with the full length overruns the data by 4 bytes, so the range check fails
  // before decoding.
  const ventana::Activo fuera[] = {{"/y.txt", "text/plain", 4, a.size(), 9}};
  EXPECT_FALSE(ventana::TablaDeActivos(fuera, a).contenido(fuera[0]));
}

TEST(TipoPorExtension, Tabla) {
  const std::pair<const char*, const char*> casos[] = {
      {"/index.html", "text/html"},        {"/assets/index-AbC.js", "text/javascript"},
      {"/assets/index-x.css", "text/css"}, {"/fuentes/a.woff2", "font/woff2"},
      {"/m/a.svg", "image/svg+xml"},       {"/m/p.png", "image/png"},
      {"/m/p.webp", "image/webp"},         {"/m/marcos.json", "application/json"},
      {"/m/l.txt", "text/plain"},          {"/sin-extension", "application/octet-stream"},
  };
  for (auto [ruta, tipo] : casos) EXPECT_EQ(ventana::tipo_por_extension(ruta), tipo) << ruta;
}

struct Tabla {
  std::vector<std::uint8_t> datos;
  std::vector<ventana::Activo> entradas;
  void agregar(std::string_view ruta, std::string_view texto, bool danado = false) {
    auto c = comprimir(texto);
    // A damaged entry records a length two bytes short but appends all its bytes, so the next
    // entry's offset still lines up.
    entradas.push_back({ruta, "text/plain", datos.size(), c.size() - (danado ? 2 : 0), texto.size()});
    datos.insert(datos.end(), c.begin(), c.end());
  }
};

TEST(PrimerosActivos, EntregaUnaVezLaPaginaSuGuionYSuEstilo) {
  Tabla t;  // sorted by path, as the build writes it
  t.agregar("/assets/core-x.js", "export{}");
  t.agregar("/assets/index-a.css", "body{}");
  t.agregar("/assets/index-a.js", "console.log(1)");
  t.agregar("/assets/index-roto.js", "perdido", true);
  t.agregar("/fuentes/a.woff2", "wOF2");
  t.agregar("/index.html", "<p>hola</p>");
  ventana::TablaDeActivos tabla(t.entradas, t.datos);
  ventana::detalle::PrimerosActivos primeros(tabla);

  struct Caso {
    const char* ruta;
    std::optional<std::string> bytes;  // nullopt: not one of the first
  };
  // Only the page, index-a.js and index-a.css are among the first; the other script, the font and
  // an unknown path are not.
  const Caso casos[] = {
      {"/assets/index-a.js", "console.log(1)"}, {"/index.html", "<p>hola</p>"},     {"/assets/index-a.css", "body{}"},
      {"/assets/core-x.js", std::nullopt},      {"/fuentes/a.woff2", std::nullopt}, {"/no-existe", std::nullopt},
  };
  for (const Caso& c : casos) {
    auto tomado = primeros.tomar(c.ruta);
    ASSERT_EQ(tomado.has_value(), c.bytes.has_value()) << c.ruta;
    if (c.bytes) {
      EXPECT_EQ(tomado->value(), *c.bytes) << c.ruta;
    }
    // Once: a reload decodes from the table again.
    EXPECT_FALSE(primeros.tomar(c.ruta)) << c.ruta;
  }
  // A file that does not decode is handed out as the table's own failure.
  auto roto = primeros.tomar("/assets/index-roto.js");
  // tomar gives an optional of the decode result: present here, holding the error.
  ASSERT_TRUE(roto);
  EXPECT_FALSE(*roto);
  EXPECT_EQ(roto->error(), tabla.contenido(t.entradas[3]).error());
}

}  // namespace
