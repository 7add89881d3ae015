// morvasta.exe started as a user would, on a machine without the WebView2
// runtime: it shows the start-up failure box with the WebView2 hint, writes
// the same text to its error stream, and exits 1 once the box is closed.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "apoyo.hpp"

namespace fs = std::filesystem;

namespace {

struct Caja {
  HWND ventana = nullptr;
  DWORD proceso = 0;
};

BOOL CALLBACK buscar_caja(HWND h, LPARAM datos) {
  auto* caja = reinterpret_cast<Caja*>(datos);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  wchar_t clase[64];
  GetClassNameW(h, clase, 64);
  if (pid == caja->proceso && std::wstring_view(clase) == L"#32770" && IsWindowVisible(h)) {
    caja->ventana = h;
    return FALSE;
  }
  return TRUE;
}

struct Arranque {
  std::wstring titulo, texto;
  DWORD codigo = 0;
  std::string errores;
};

// Runs the program, waits for its box (the program decides when it comes;
// the test only looks again until it is there), reads and closes it.
// `entorno_extra` is one more NAME=value for the program's environment.
Arranque arrancar(const fs::path& programa, const fs::path& perfil, const std::wstring& entorno_extra = {}) {
  SECURITY_ATTRIBUTES heredable{sizeof heredable, nullptr, TRUE};
  HANDLE lectura = nullptr, escritura = nullptr;
  EXPECT_TRUE(CreatePipe(&lectura, &escritura, &heredable, 0));
  SetHandleInformation(lectura, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si{sizeof si};
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdError = escritura;
  si.hStdOutput = escritura;
  std::wstring linea = L"\"" + programa.wstring() + L"\"";
  std::wstring entorno = L"MORVASTA_PERFIL_DE_PRUEBA=" + perfil.wstring() + L'\0';
  if (!entorno_extra.empty()) entorno.append(entorno_extra).push_back(L'\0');
  for (wchar_t* v = GetEnvironmentStringsW(); *v; v += wcslen(v) + 1) entorno.append(v).push_back(L'\0');
  entorno.push_back(L'\0');
  PROCESS_INFORMATION pi{};
  EXPECT_TRUE(CreateProcessW(programa.c_str(), linea.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                             entorno.data(), nullptr, &si, &pi));
  CloseHandle(escritura);
  Arranque a;
  std::thread lector([&] {
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(lectura, buf, sizeof buf, &n, nullptr) && n > 0) a.errores.append(buf, n);
  });

  Caja caja{nullptr, pi.dwProcessId};
  while (!caja.ventana && WaitForSingleObject(pi.hProcess, 20) == WAIT_TIMEOUT)
    EnumWindows(buscar_caja, reinterpret_cast<LPARAM>(&caja));
  EXPECT_NE(caja.ventana, nullptr) << "the program ended without showing its box";
  if (caja.ventana) {
    wchar_t buf[4096];
    GetWindowTextW(caja.ventana, buf, 4096);
    a.titulo = buf;
    GetDlgItemTextW(caja.ventana, 0xFFFF, buf, 4096);
    a.texto = buf;
    PostMessageW(caja.ventana, WM_COMMAND, IDOK, 0);
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  GetExitCodeProcess(pi.hProcess, &a.codigo);
  lector.join();
  CloseHandle(lectura);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return a;
}

std::string utf8(const std::wstring& w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string t(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), t.data(), n, nullptr, nullptr);
  return t;
}

void comprobar(const Arranque& a, std::string_view causa) {
  EXPECT_EQ(a.codigo, 1u);
  EXPECT_EQ(a.titulo, L"Morvasta");
  std::string texto = utf8(a.texto);
  EXPECT_TRUE(texto.starts_with("Morvasta no pudo abrir su ventana.\n\n")) << texto;
  EXPECT_NE(texto.find(causa), std::string::npos) << texto;
  EXPECT_NE(texto.find("\n\nFalta el WebView2 Runtime de Microsoft, que es el motor con el que Morvasta dibuja su "
                       "ventana. Se instala desde:\nhttps://"),
            std::string::npos)
      << texto;
  // The error stream got the same message and a line break (the box turns
  // line breaks into its own, so the text is compared line by line).
  std::string errores = a.errores;
  std::erase(errores, '\r');
  std::erase(texto, '\r');
  EXPECT_EQ(errores, texto + "\n");
}

// The program alone in a folder of its own, as an installation without
// the loader would have it; `cargador` is put beside it when given.
fs::path instalar(const apoyo::CarpetaTemporal& tmp, const std::optional<fs::path>& cargador) {
  fs::path programa = tmp.ruta() / "morvasta.exe";
  fs::copy_file(MORVASTA_EXE, programa);
  if (cargador) fs::copy_file(*cargador, tmp.ruta() / "WebView2Loader.dll");
  return programa;
}

TEST(ArranqueFallido, SinElCargadorDeWebView2MuestraLaCajaConLaPistaYSaleCon1) {
  apoyo::CarpetaTemporal tmp, perfil;
  comprobar(arrancar(instalar(tmp, std::nullopt), perfil.ruta()), "WebView2Loader.dll");
}

TEST(ArranqueFallido, SinElRuntimeDeWebView2MuestraLaCajaConLaPistaYSaleCon1) {
  apoyo::CarpetaTemporal tmp, perfil;
  comprobar(arrancar(instalar(tmp, fs::path(CARGADOR_FALSO)), perfil.ruta()), "0x80070002");
}

// What the loader reads from the program when it creates the engine: the
// engine's own menus, dialogs and dates in Spanish whatever Windows' own
// language, and nothing else of ours.
TEST(OpcionesDelMotor, ElCargadorLeeElEspanolYNadaMas) {
  apoyo::CarpetaTemporal tmp, perfil;
  fs::path informe = tmp.ruta() / "opciones.txt";
  comprobar(arrancar(instalar(tmp, fs::path(CARGADOR_FALSO)), perfil.ruta(),
                     L"CARGADOR_FALSO_INFORME=" + informe.wstring()),
            "0x80070002");
  EXPECT_EQ(apoyo::leer_archivo(informe),
            "argumentos=(nada)\nidioma=es\nversion=87.0.664.37\ncuenta_del_sistema=no\n");
}

}  // namespace
