// Text that crosses to and from Windows, on a Windows in Spanish (the test
// runs with the shop's language, so the system's texts have accents and
// its ANSI code page is Windows-1252): error texts (the system's own, in
// whatever words it has) and paths reach the program as UTF-8, and a path
// named in UTF-8 is that path.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "respuesta_del_sistema.hpp"
#include "texto_del_sistema.hpp"
#include "texto_windows.hpp"

namespace fs = std::filesystem;

namespace {

class TextoDeError : public testing::TestWithParam<DWORD> {};

// What std::error_code::message() gives here is in the ANSI code page
// ("Conexi\xF3n"): invalid UTF-8, shown as "Conexi\uFFFDn" once in JSON.
TEST_P(TextoDeError, LlegaEnUtf8) {
  ASSERT_EQ(PRIMARYLANGID(GetUserDefaultUILanguage()), LANG_SPANISH) << "run it as CTest does, in Spanish";
  ASSERT_EQ(GetACP(), 1252u);
  const std::string texto = sistema::mensaje(GetParam());
  ASSERT_FALSE(texto.empty()) << GetParam();
  EXPECT_EQ(texto_de_error(std::error_code(static_cast<int>(GetParam()), std::system_category())), texto);
  EXPECT_EQ(texto_de_error(static_cast<unsigned long>(GetParam())), texto);
}

const DWORD CODIGOS[] = {WSAECONNREFUSED, WSAECONNRESET, ERROR_SHARING_VIOLATION, ERROR_INVALID_NAME};

INSTANTIATE_TEST_SUITE_P(Casos, TextoDeError, testing::ValuesIn(CODIGOS));

// Texts all in ASCII read the same in UTF-8 and in the ANSI code page: the
// table would then prove nothing.
TEST(TextoDeError, AlgunoDeLosCasosNoEsAscii) {
  EXPECT_TRUE(std::ranges::any_of(CODIGOS, [](DWORD codigo) {
    return std::ranges::any_of(sistema::mensaje(codigo), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  }));
}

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
