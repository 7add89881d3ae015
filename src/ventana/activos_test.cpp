#include <brotli/encode.h>
#include <gtest/gtest.h>

#include "ventana.hpp"

namespace {

std::vector<std::uint8_t> comprimir(std::string_view texto) {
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
  const ventana::Activo entradas[] = {
      {"/a.js", "text/javascript", a.size(), b.size(), 14},
      {"/index.html", "text/html", 0, a.size(), 11},
  };
  ventana::TablaDeActivos tabla(entradas, datos);
  ASSERT_NE(tabla.buscar("/index.html"), nullptr);
  EXPECT_EQ(*tabla.contenido(*tabla.buscar("/index.html")), "<p>hola</p>");
  EXPECT_EQ(*tabla.contenido(*tabla.buscar("/a.js")), "console.log(1)");
  for (const char* ausente : {"/", "index.html", "/INDEX.HTML", "/index.html/", "/../index.html", "/a.j"})
    EXPECT_EQ(tabla.buscar(ausente), nullptr) << ausente;
}

TEST(TablaDeActivos, DatosDanadosFallanSinRomper) {
  auto a = comprimir("contenido");
  // A cut stream must fail, not answer a short file.
  const ventana::Activo entradas[] = {{"/x.txt", "text/plain", 0, a.size() - 2, 9}};
  ventana::TablaDeActivos tabla(entradas, a);
  EXPECT_FALSE(tabla.contenido(entradas[0]));
  const ventana::Activo fuera[] = {{"/y.txt", "text/plain", 4, a.size(), 9}};
  EXPECT_FALSE(ventana::TablaDeActivos(fuera, a).contenido(fuera[0]));
}

TEST(TipoPorExtension, Tabla) {
  const std::pair<const char*, const char*> casos[] = {
      {"/index.html", "text/html"},          {"/assets/index-AbC.js", "text/javascript"},
      {"/assets/index-x.css", "text/css"},   {"/fuentes/a.woff2", "font/woff2"},
      {"/m/a.svg", "image/svg+xml"},         {"/m/p.png", "image/png"},
      {"/m/p.webp", "image/webp"},           {"/m/marcos.json", "application/json"},
      {"/m/l.txt", "text/plain"},            {"/sin-extension", "application/octet-stream"},
  };
  for (auto [ruta, tipo] : casos) EXPECT_EQ(ventana::tipo_por_extension(ruta), tipo) << ruta;
}

}  // namespace
