// Keeps Wine's desktop up for a whole run of the Windows tests. Wine starts
// its desktop process (explorer.exe) for the first program that needs the
// desktop, handing it that program's output, and ends it a moment after the
// last program using the desktop is gone; started for a test, it kept that
// test's output open, and CTest waited for it until the time limit. This
// program takes the desktop first, says "listo", and holds it until its
// input ends.
#include <windows.h>

#include <cstdio>

int main() {
  GetDesktopWindow();
  std::printf("listo\n");
  std::fflush(stdout);
  char resto[256];
  while (std::fgets(resto, sizeof resto, stdin)) {
  }
  return 0;
}
