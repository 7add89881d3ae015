// Keeps Wine's desktop up for a whole run of the Windows tests. Wine starts
// its desktop process (explorer.exe) for the first program that needs the
// desktop, handing it that program's output, and ends it a moment after the
// last program using the desktop is gone; started for a test, it kept that
// test's output open, and CTest waited for it until the time limit. This
// program takes the desktop first, says "listo", and holds it until its
// input ends.
// On a loaded machine Wine's desktop has come up unusable, and every window
// of the run failed to open ("Invalid window handle"). A window is opened
// here first: without one, this says "sin escritorio" and ends with 2, and
// the script starts Wine again.
#include <windows.h>

#include <cstdio>

int main() {
  GetDesktopWindow();
  HWND prueba = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (prueba == nullptr) {
    std::printf("sin escritorio (%lu)\n", GetLastError());
    std::fflush(stdout);
    return 2;
  }
  DestroyWindow(prueba);
  std::printf("listo\n");
  std::fflush(stdout);
  char resto[256];
  while (std::fgets(resto, sizeof resto, stdin)) {
  }
  return 0;
}
