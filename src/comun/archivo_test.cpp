#include "archivo.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

class LeerArchivo : public testing::Test {
 protected:
  void SetUp() override {
    carpeta_ = fs::temp_directory_path() / ("archivo_test." + std::to_string(::getpid()));
    fs::create_directories(carpeta_);
  }
  void TearDown() override { fs::remove_all(carpeta_); }
  fs::path carpeta_;
};

TEST_F(LeerArchivo, TodosLosBytesAunMasAlláDeUnBloque) {
  std::string contenido(200 * 1024 + 7, '\0');
  for (std::size_t i = 0; i < contenido.size(); ++i) contenido[i] = static_cast<char>(i * 31);
  std::ofstream(carpeta_ / "a", std::ios::binary) << contenido;
  std::ofstream(carpeta_ / "vacio", std::ios::binary);
  EXPECT_EQ(leer_archivo_entero(carpeta_ / "a").value_or("?"), contenido);
  EXPECT_EQ(leer_archivo_entero(carpeta_ / "vacio").value_or("?"), "");
}

// A folder opens but fails on read, as a vanished /proc entry does: an
// error value, not an exception that would end the program.
TEST_F(LeerArchivo, UnErrorDeLecturaEsUnValor) {
  auto r = leer_archivo_entero(carpeta_);
  ASSERT_FALSE(r.has_value());
  EXPECT_NE(r.error().find(carpeta_.string()), std::string::npos);
  EXPECT_FALSE(leer_archivo_entero(carpeta_ / "no-esta").has_value());
}

}  // namespace
