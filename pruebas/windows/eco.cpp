// A child for the process tests: prints what it got as one JSON object
// ({"args": [...], "consola": bool, "variable": value of ECO_VARIABLE,
// "ejecutable": its own path as plataforma gives it}),
// then acts on its first argument:
//   salir N          exit with code N
//   mucho            1 MiB on stdout and on stderr, interleaved, then exit 0
//   esperar ARCHIVO  write its process id to ARCHIVO, then sleep forever
//   nieto HIJO NIETO start "esperar NIETO" (sharing no handle), wait for
//                    its file, then act as "esperar HIJO"
//   tubos NIETO      start "esperar NIETO" holding our stdout and stderr,
//                    wait for its file, then exit 0
//   anotar ARCHIVO   (as a URL handler) write the other arguments to ARCHIVO
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "comun.hpp"
#include "plataforma.hpp"
#include "texto_windows.hpp"

namespace {

// Starts this program again as "esperar archivo" and waits until it has
// written its file; with `heredar`, the new process holds our stdout and
// stderr.
void arrancar_nieto(const wchar_t* archivo, bool heredar) {
  std::wstring yo = plataforma::ruta_ejecutable().wstring();
  std::wstring linea = L"\"" + yo + L"\" esperar \"" + archivo + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  if (heredar) {
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(yo.c_str(), linea.data(), nullptr, nullptr, heredar, CREATE_NO_WINDOW, nullptr, nullptr, &si,
                      &pi))
    std::exit(90);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  while (!std::filesystem::exists(std::filesystem::path(archivo))) Sleep(5);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  json args = json::array();
  for (int i = 1; i < argc; ++i) args.push_back(a_utf8(argv[i]));
  const wchar_t* variable = _wgetenv(L"ECO_VARIABLE");
  json salida{{"args", args},
              {"consola", GetConsoleWindow() != nullptr},
              {"variable", variable ? json(a_utf8(variable)) : json(nullptr)},
              {"ejecutable", utf8_de_ruta(plataforma::ruta_ejecutable())}};
  std::string accion = argc > 1 ? a_utf8(argv[1]) : "";
  if (accion == "anotar" && argc > 2) {
    // Written aside, then moved: the test waits for the file and reads it at
    // once. The aside file is this process's own, in case the system starts
    // the handler twice.
    std::wstring aparte = std::wstring(argv[2]) + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    std::ofstream(std::filesystem::path(aparte), std::ios::binary) << volcar(salida);
    MoveFileExW(aparte.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING);
    return 0;
  }
  std::printf("%s\n", volcar(salida).c_str());
  std::fflush(stdout);
  if (accion == "salir" && argc > 2) return _wtoi(argv[2]);
  if (accion == "mucho") {
    std::string bloque(4096, 'x');
    for (int i = 0; i < 256; ++i) {
      std::fwrite(bloque.data(), 1, bloque.size(), stdout);
      std::fwrite(bloque.data(), 1, bloque.size(), stderr);
    }
    return 0;
  }
  if (accion == "tubos" && argc > 2) {
    std::fprintf(stderr, "hola\n");
    std::fflush(stderr);
    arrancar_nieto(argv[2], true);
    return 0;
  }
  if (accion == "nieto" && argc > 3) {
    arrancar_nieto(argv[3], false);
    accion = "esperar";
  }
  if (accion == "esperar" && argc > 2) {
    // Written aside, then moved: the waiting test never reads half a file.
    std::wstring aparte = std::wstring(argv[2]) + L".tmp";
    std::ofstream(std::filesystem::path(aparte), std::ios::binary) << GetCurrentProcessId();
    MoveFileExW(aparte.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING);
    for (;;) Sleep(INFINITE);
  }
  return 0;
}
