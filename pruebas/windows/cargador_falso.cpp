// Stands in for Microsoft's WebView2Loader.dll on a machine without the
// WebView2 runtime: both entry points answer what the real loader answers
// there, "file not found" (HRESULT 0x80070002), at once.
#include <windows.h>

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
CreateCoreWebView2EnvironmentWithOptions(PCWSTR, PCWSTR, IUnknown*, IUnknown*) {
  return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(PCWSTR,
                                                                                                  LPWSTR* version) {
  *version = nullptr;
  return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
}
