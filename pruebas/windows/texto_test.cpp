// Text that crosses to and from Windows, on a Windows in Spanish (the test
// runs with the shop's language, so the system's texts have accents and
// its ANSI code page is Windows-1252): error texts and paths reach the
// program as UTF-8, and a path named in UTF-8 is that path.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "texto_del_sistema.hpp"
#include "texto_windows.hpp"

namespace fs = std::filesystem;

namespace {

struct Error {
  int codigo;
  const char* texto;  // Wine's Spanish text for it
};

class TextoDeError : public testing::TestWithParam<Error> {};

// What std::error_code::message() gives here is in the ANSI code page
// ("Conexi\xF3n"): invalid UTF-8, shown as "Conexi\uFFFDn" once in JSON.
TEST_P(TextoDeError, LlegaEnUtf8) {
  ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_SPANISH) << "run it as CTest does, in Spanish";
  ASSERT_EQ(GetACP(), 1252u);
  EXPECT_EQ(texto_de_error(std::error_code(GetParam().codigo, std::system_category())), GetParam().texto);
  EXPECT_EQ(texto_de_error(static_cast<unsigned long>(GetParam().codigo)), GetParam().texto);
}

INSTANTIATE_TEST_SUITE_P(Casos, TextoDeError,
                         testing::Values(Error{WSAECONNREFUSED, "Conexión rechazada."},
                                         Error{WSAECONNRESET, "Conexión reiniciada."},
                                         Error{ERROR_SHARING_VIOLATION, "Violación de recurso compartido."},
                                         Error{ERROR_INVALID_NAME, "Nombre inválido."}));

TEST(TextoDeError, SinTextoDelSistemaDiceElNumero) {
  EXPECT_EQ(texto_de_error(std::error_code(0x2FFFFFFF, std::system_category())), "error 805306367");
}

// The name as Windows keeps it, in UTF-16.
TEST(RutaEnUtf8, EsElNombreDelSistema) {
  EXPECT_EQ(ruta_desde_utf8("C:\\Users\\Begoña\\Downloads\\Créditos de José.csv").native(),
            L"C:\\Users\\Begoña\\Downloads\\Créditos de José.csv");
}

// Windows names may hold what is not Unicode (an unpaired surrogate): it
// becomes U+FFFD, never an error.
TEST(RutaEnUtf8, UnSustitutoSueltoSeVuelveUFFFD) {
  EXPECT_EQ(utf8_de_ruta(fs::path(std::wstring{L'a', wchar_t(0xD800), L'b'})), "a\uFFFDb");
}

}  // namespace
