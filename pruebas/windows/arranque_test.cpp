// morvasta.exe started as a user would. On a machine without the WebView2
// runtime it shows the start-up failure box with the WebView2 hint, writes
// the same text to its error stream, and exits 1 once the box is closed;
// without the loader beside it, the box says the installation is damaged.
// With a stand-in runtime (webview2_falso.dll) it opens its window, and the
// page is loaded only once the view took the bridge script. The program's
// manifest, icon and version information are read back from its file.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "apoyo.hpp"
#include "diario.hpp"
#include "texto_windows.hpp"

namespace fs = std::filesystem;

namespace {

struct Buscada {
  DWORD proceso;
  std::wstring_view clase;
  HWND ventana = nullptr;
};

BOOL CALLBACK buscar(HWND h, LPARAM datos) {
  auto* b = reinterpret_cast<Buscada*>(datos);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  wchar_t clase[64];
  GetClassNameW(h, clase, 64);
  if (pid == b->proceso && b->clase == clase && IsWindowVisible(h)) {
    b->ventana = h;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of the process with that class.
HWND ventana_de(DWORD proceso, std::wstring_view clase) {
  Buscada b{proceso, clase};
  EnumWindows(buscar, reinterpret_cast<LPARAM>(&b));
  return b.ventana;
}

struct Arranque {
  std::wstring titulo, texto;     // the failure box's, when it came
  bool abrio_su_ventana = false;  // the program's window came instead
  DWORD codigo = 0;
  std::string errores;
};

// What a test does with the program's window before it is closed; the
// program's process is given to wait on.
using ConLaVentana = std::function<void(HWND ventana, HANDLE proceso)>;

// Runs the program with the variables `extra` added, waits for its box or
// its window (the program decides which comes; the test only looks again
// until one is there), reads and closes it, and waits for the program to end.
Arranque arrancar(const fs::path& programa, const fs::path& perfil, const std::vector<std::wstring>& extra = {},
                  const ConLaVentana& con_la_ventana = {}) {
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
  for (const auto& variable : extra) entorno.append(variable).push_back(L'\0');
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

  HWND caja = nullptr, principal = nullptr;
  while (!caja && !principal && WaitForSingleObject(pi.hProcess, 20) == WAIT_TIMEOUT) {
    caja = ventana_de(pi.dwProcessId, L"#32770");
    principal = ventana_de(pi.dwProcessId, L"MorvastaVentana");
  }
  EXPECT_TRUE(caja || principal) << "the program ended without showing its box or its window";
  if (caja) {
    wchar_t buf[4096];
    GetWindowTextW(caja, buf, 4096);
    a.titulo = buf;
    GetDlgItemTextW(caja, 0xFFFF, buf, 4096);
    a.texto = buf;
    PostMessageW(caja, WM_COMMAND, IDOK, 0);
  } else if (principal) {
    a.abrio_su_ventana = true;
    if (con_la_ventana) con_la_ventana(principal, pi.hProcess);
    PostMessageW(principal, WM_CLOSE, 0, 0);
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  GetExitCodeProcess(pi.hProcess, &a.codigo);
  lector.join();
  CloseHandle(lectura);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return a;
}

constexpr std::string_view PISTA =
    "\n\nFalta el WebView2 Runtime de Microsoft, que es el motor con el que Morvasta dibuja su ventana. Se instala "
    "desde:\nhttps://";

// The box of a failed start: the program's sentence, then `causa`; the
// same text and a line break on the error stream; exit code 1.
void comprobar(const Arranque& a, std::string_view causa) {
  EXPECT_FALSE(a.abrio_su_ventana);
  EXPECT_EQ(a.codigo, 1u);
  EXPECT_EQ(a.titulo, L"Morvasta");
  std::string texto = a_utf8(a.texto);
  EXPECT_TRUE(texto.starts_with("Morvasta no pudo abrir su ventana.\n\n")) << texto;
  EXPECT_NE(texto.find(causa), std::string::npos) << texto;
  // The error stream got the same message and a line break (the box turns
  // line breaks into its own, so the text is compared line by line).
  std::string errores = a.errores;
  std::erase(errores, '\r');
  std::erase(texto, '\r');
  EXPECT_EQ(errores, texto + "\n");
}

// The program alone in a folder of its own, as an installation has it;
// `cargador` is put beside it as the loader when given.
fs::path instalar(const apoyo::CarpetaTemporal& tmp, const std::optional<fs::path>& cargador) {
  fs::path programa = tmp.ruta() / "morvasta.exe";
  fs::copy_file(MORVASTA_EXE, programa);
  if (cargador) fs::copy_file(*cargador, tmp.ruta() / "WebView2Loader.dll");
  return programa;
}

// The loader ships with the program: without it the installation is
// damaged, and installing the runtime would not help.
TEST(ArranqueFallido, SinElCargadorDeWebView2DiceQueLaInstalacionEstaDanadaYSaleCon1) {
  apoyo::CarpetaTemporal tmp, perfil;
  Arranque a = arrancar(instalar(tmp, std::nullopt), perfil.ruta());
  comprobar(a, "La instalación de Morvasta está dañada: falta uno de sus archivos. Volvé a instalar Morvasta.");
  EXPECT_EQ(a_utf8(a.texto).find(PISTA), std::string::npos) << a_utf8(a.texto);
}

TEST(ArranqueFallido, SinElRuntimeDeWebView2MuestraLaCajaConLaPistaYSaleCon1) {
  apoyo::CarpetaTemporal tmp, perfil;
  Arranque a = arrancar(instalar(tmp, fs::path(CARGADOR_FALSO)), perfil.ruta());
  comprobar(a, "0x80070002");
  EXPECT_NE(a_utf8(a.texto).find(PISTA), std::string::npos) << a_utf8(a.texto);
}

std::vector<std::string> lineas(const fs::path& archivo) {
  std::vector<std::string> salida;
  std::string texto = fs::exists(archivo) ? apoyo::leer_archivo(archivo) : "";
  for (std::size_t inicio = 0, fin; (fin = texto.find('\n', inicio)) != std::string::npos; inicio = fin + 1)
    salida.push_back(texto.substr(inicio, fin - inicio));
  return salida;
}

// Waits until `archivo` holds the line `linea`, while `proceso` runs;
// false when it ended first.
bool esperar_linea(const fs::path& archivo, const std::string& linea, HANDLE proceso) {
  for (;;) {
    auto vistas = lineas(archivo);
    if (std::ranges::find(vistas, linea) != vistas.end()) return true;
    if (WaitForSingleObject(proceso, 20) != WAIT_TIMEOUT) return false;
  }
}

// Where the keyboard's focus is in the program's window thread.
std::string clase_del_foco(HWND ventana) {
  GUITHREADINFO hilo{sizeof hilo};
  wchar_t clase[64] = L"(nadie)";
  if (GetGUIThreadInfo(GetWindowThreadProcessId(ventana, nullptr), &hilo) && hilo.hwndFocus)
    GetClassNameW(hilo.hwndFocus, clase, 64);
  return a_utf8(clase);
}

// Where the focus is once it reached the class `esperada` in the window the
// system puts in front (keys go to that window's thread only), or where it
// was when the program ended or 30 s went by: under Wine, on a busy machine,
// a shown window may be activated after the page was asked for.
std::string esperar_foco(HWND ventana, HANDLE proceso, const std::string& esperada) {
  for (int vuelta = 0;; ++vuelta) {
    std::string foco = clase_del_foco(ventana);
    if (GetForegroundWindow() != ventana) foco += " (the window not in front)";
    if (foco == esperada || vuelta == 1500) return foco;
    if (WaitForSingleObject(proceso, 20) != WAIT_TIMEOUT) return foco;
  }
}

std::wstring titulo_de(HWND ventana) {
  wchar_t titulo[256] = L"";
  GetWindowTextW(ventana, titulo, 256);
  return titulo;
}

// The page's first document must find the bridge: the view answers the
// script through the window's messages, and the page is loaded after that.
// The window takes its title from the page's document, as it names itself.
// Nothing clicked, the first key typed once the window is up goes to the
// page.
TEST(ArranqueConVista, LaPaginaSeCargaConElPuenteYRecibeLaPrimeraTecla) {
  apoyo::CarpetaTemporal tmp, perfil;
  fs::path registro = tmp.ruta() / "registro.txt";
  const std::string pagina = "navegar https://app.morvasta.invalid/index.html";
  std::string foco;
  std::wstring titulo = L"(sin ver)";
  Arranque a = arrancar(instalar(tmp, fs::path(WEBVIEW2_FALSO)), perfil.ruta(),
                        {L"WEBVIEW2_FALSO_REGISTRO=" + registro.wstring()}, [&](HWND ventana, HANDLE proceso) {
                          // The window is shown before the page is asked for.
                          if (!esperar_linea(registro, pagina, proceso)) return;
                          // The page's document named itself before that line.
                          titulo = titulo_de(ventana);
                          foco = esperar_foco(ventana, proceso, "WebView2Falso");
                          if (foco != "WebView2Falso") return;  // the key would go nowhere
                          INPUT teclas[2]{};
                          for (INPUT& t : teclas) {
                            t.type = INPUT_KEYBOARD;
                            t.ki.wVk = 'M';
                          }
                          teclas[1].ki.dwFlags = KEYEVENTF_KEYUP;
                          SendInput(2, teclas, sizeof(INPUT));
                          esperar_linea(registro, "tecla m", proceso);
                        });
  EXPECT_TRUE(a.abrio_su_ventana) << a_utf8(a.texto);
  EXPECT_EQ(a.codigo, 0u);
  EXPECT_EQ(foco, "WebView2Falso") << "the keyboard's focus after start-up";
  EXPECT_EQ(titulo, L"Tienda Centro · Morvasta") << "the window's title once the page so titled loaded";
  EXPECT_EQ(lineas(registro), (std::vector<std::string>{"script", "script-listo", pagina, "tecla m", "cerrar"}));
}

// Every handler the program hands the runtime follows COM's rules: it
// answers its own ID and IUnknown with a reference added, refuses any
// other ID with a null pointer, refuses a null place for the answer, and
// lives until the runtime's reference, kept past its Invoke and let go
// after the call that waited for it (completion handlers) or when the view
// closes (event handlers), is the last.
TEST(ArranqueConVista, CadaObjetoQueRecibeElMotorCumpleConCom) {
  apoyo::CarpetaTemporal tmp, perfil;
  fs::path registro = tmp.ruta() / "registro.txt", com = tmp.ruta() / "com.txt";
  Arranque a = arrancar(instalar(tmp, fs::path(WEBVIEW2_FALSO)), perfil.ruta(),
                        {L"WEBVIEW2_FALSO_REGISTRO=" + registro.wstring(), L"WEBVIEW2_FALSO_COM=" + com.wstring()},
                        [&](HWND, HANDLE proceso) {
                          esperar_linea(registro, "navegar https://app.morvasta.invalid/index.html", proceso);
                        });
  EXPECT_TRUE(a.abrio_su_ventana) << a_utf8(a.texto);
  EXPECT_EQ(a.codigo, 0u);
  std::vector<std::string> esperadas;
  for (const char* manejador :
       {"entorno", "controlador", "script", "NavigationStarting", "FrameNavigationStarting", "WebMessageReceived",
        "NewWindowRequested", "WebResourceRequested", "DocumentTitleChanged"}) {
    esperadas.push_back(std::string(manejador) + " cumple");
    esperadas.push_back(std::string(manejador) + " liberado");
  }
  std::ranges::sort(esperadas);
  auto vistas = lineas(com);
  std::ranges::sort(vistas);
  EXPECT_EQ(vistas, esperadas);
}

// A step refused once the controller exists: the window does not open and
// says why, and the controller is closed before the application is let
// go. A page's message already on its way, which comes while the failure
// box is up, then finds no handler of the freed application.
struct PasoRechazado {
  const wchar_t* paso;  // WEBVIEW2_FALSO_RECHAZA
  const char* causa;
  std::vector<std::string> lineas;
};

class ArranqueConVistaRechazada : public testing::TestWithParam<PasoRechazado> {};

TEST_P(ArranqueConVistaRechazada, NoAbreLoDiceYCierraElControlador) {
  apoyo::CarpetaTemporal tmp, perfil;
  fs::path registro = tmp.ruta() / "registro.txt";
  Arranque a = arrancar(
      instalar(tmp, fs::path(WEBVIEW2_FALSO)), perfil.ruta(),
      {L"WEBVIEW2_FALSO_REGISTRO=" + registro.wstring(), std::wstring(L"WEBVIEW2_FALSO_RECHAZA=") + GetParam().paso});
  comprobar(a, GetParam().causa);
  EXPECT_EQ(lineas(registro), GetParam().lineas);
}

INSTANTIATE_TEST_SUITE_P(Pasos, ArranqueConVistaRechazada,
                         testing::Values(PasoRechazado{L"vista", "No se pudo crear la vista de WebView2.", {"cerrar"}},
                                         PasoRechazado{L"filtro",
                                                       "No se pudo preparar la vista de WebView2: HRESULT 0x80070057",
                                                       {"cerrar"}},
                                         PasoRechazado{L"script",
                                                       "No se pudo preparar la vista de WebView2: HRESULT 0x80070005",
                                                       {"script", "script-rechazado", "cerrar"}}),
                         [](const testing::TestParamInfo<PasoRechazado>& info) { return a_utf8(info.param.paso); });

// ---- What the program's file carries for Windows ----

class RecursosDelPrograma : public testing::Test {
 protected:
  void SetUp() override {
    modulo_ = LoadLibraryExW(fs::path(MORVASTA_EXE).c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(modulo_, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (modulo_) FreeLibrary(modulo_);
  }
  HMODULE modulo_ = nullptr;
};

// Read as Windows reads it when it starts the program: its activation
// context, and the settings asked of it.
TEST_F(RecursosDelPrograma, ElManifiestoPideEscalaPorMonitorRutasLargasYControlesComunes) {
  std::wstring exe = fs::path(MORVASTA_EXE).wstring();
  ACTCTXW pedido{sizeof pedido};
  pedido.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  pedido.lpSource = exe.c_str();
  pedido.lpResourceName = MAKEINTRESOURCEW(1);  // the manifest a program starts with
  HANDLE contexto = CreateActCtxW(&pedido);
  ASSERT_NE(contexto, INVALID_HANDLE_VALUE) << "the manifest does not read: " << GetLastError();
  auto ajuste = [&](const wchar_t* espacio, const wchar_t* nombre) {
    wchar_t valor[128] = L"";
    SIZE_T largo = 0;
    if (!QueryActCtxSettingsW(0, contexto, espacio, nombre, valor, 128, &largo)) return std::string("(ninguno)");
    return a_utf8(valor);
  };
  const wchar_t* ajustes_2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
  EXPECT_EQ(ajuste(ajustes_2016, L"dpiAwareness"), "PerMonitorV2, PerMonitor");
  EXPECT_EQ(ajuste(ajustes_2016, L"longPathAware"), "true");
  EXPECT_EQ(ajuste(nullptr, L"dpiAware"), "true/pm");
  ReleaseActCtx(contexto);

  HRSRC recurso = FindResourceW(modulo_, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(recurso, nullptr);
  std::string_view manifiesto(static_cast<const char*>(LockResource(LoadResource(modulo_, recurso))),
                              SizeofResource(modulo_, recurso));
  EXPECT_NE(manifiesto.find(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"), std::string::npos)
      << manifiesto;
}

TEST_F(RecursosDelPrograma, ElIconoEnLosTamanosDelSistema) {
  for (int lado : {16, 32, 48}) {
    HICON icono = static_cast<HICON>(LoadImageW(modulo_, MAKEINTRESOURCEW(1), IMAGE_ICON, lado, lado, 0));
    EXPECT_NE(icono, nullptr) << lado;
    if (icono) DestroyIcon(icono);
  }
}

TEST_F(RecursosDelPrograma, LaVersionEsLaDelPrograma) {
  std::wstring exe = fs::path(MORVASTA_EXE).wstring();
  DWORD largo = GetFileVersionInfoSizeW(exe.c_str(), nullptr);
  ASSERT_GT(largo, 0u);
  std::vector<std::byte> datos(largo);
  ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, largo, datos.data()));
  auto texto = [&](const wchar_t* nombre) {
    wchar_t* valor = nullptr;
    UINT n = 0;
    std::wstring clave = std::wstring(L"\\StringFileInfo\\000004B0\\") + nombre;
    if (!VerQueryValueW(datos.data(), clave.c_str(), reinterpret_cast<void**>(&valor), &n) || !valor)
      return std::string("(ninguno)");
    return a_utf8(valor);
  };
  EXPECT_EQ(texto(L"ProductName"), "Morvasta");
  EXPECT_EQ(texto(L"ProductVersion"), VERSION_PROGRAMA);
  EXPECT_EQ(texto(L"FileVersion"), VERSION_PROGRAMA);
  EXPECT_EQ(texto(L"FileDescription"), "Morvasta: ventas al credito y equipos en garantia");
  VS_FIXEDFILEINFO* fija = nullptr;
  UINT n = 0;
  ASSERT_TRUE(VerQueryValueW(datos.data(), L"\\", reinterpret_cast<void**>(&fija), &n));
  std::string numeros = std::to_string(HIWORD(fija->dwFileVersionMS)) + "." +
                        std::to_string(LOWORD(fija->dwFileVersionMS)) + "." +
                        std::to_string(HIWORD(fija->dwFileVersionLS));
  EXPECT_EQ(numeros, VERSION_PROGRAMA);
  EXPECT_EQ(fija->dwFileType, static_cast<DWORD>(VFT_APP));
}

// What the loader reads from the program when it creates the engine: the
// engine's own menus, dialogs and dates in Spanish whatever Windows' own
// language, and nothing else of ours.
TEST(OpcionesDelMotor, ElCargadorLeeElEspanolYNadaMas) {
  apoyo::CarpetaTemporal tmp, perfil;
  fs::path informe = tmp.ruta() / "opciones.txt";
  comprobar(arrancar(instalar(tmp, fs::path(CARGADOR_FALSO)), perfil.ruta(),
                     {L"CARGADOR_FALSO_INFORME=" + informe.wstring()}),
            "0x80070002");
  EXPECT_EQ(apoyo::leer_archivo(informe), "argumentos=(nada)\nidioma=es\nversion=87.0.664.37\ncuenta_del_sistema=no\n");
}

}  // namespace
