// Runs a program to its end with both output streams captured (Windows).
#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cwctype>
#include <memory>
#include <system_error>
#include <thread>

#include "plataforma.hpp"
#include "windows_interno.hpp"

namespace fs = std::filesystem;

namespace plataforma {
namespace {

// Owns one handle.
class Manija {
 public:
  Manija() = default;
  explicit Manija(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  Manija(Manija&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
  Manija& operator=(Manija&& o) noexcept {
    std::swap(h_, o.h_);
    return *this;
  }
  ~Manija() { cerrar(); }
  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  void cerrar() {
    if (h_) CloseHandle(std::exchange(h_, nullptr));
  }

 private:
  HANDLE h_ = nullptr;
};

// A pipe whose read end (ours) allows overlapped reads, so one thread can
// wait on both streams and on a stop; the write end is inheritable. An
// anonymous pipe cannot be read overlapped, hence a uniquely named one.
Resultado<std::pair<Manija, Manija>> tubo() {
  static std::atomic<unsigned> contador{0};
  std::wstring nombre =
      L"\\\\.\\pipe\\morvasta-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(contador++);
  Manija lectura(CreateNamedPipeW(nombre.c_str(),
                                  PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                  PIPE_TYPE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 1 << 16, 0, nullptr));
  if (!lectura) return fallo(texto_de_error(GetLastError()));
  SECURITY_ATTRIBUTES heredable{sizeof heredable, nullptr, TRUE};
  Manija escritura(
      CreateFileW(nombre.c_str(), GENERIC_WRITE, 0, &heredable, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!escritura) return fallo(texto_de_error(GetLastError()));
  return std::pair{std::move(lectura), std::move(escritura)};
}

// Drains both read ends on a thread of its own, so a child that fills one
// pipe while we wait on the other never blocks.
class LectorDeTubos {
 public:
  LectorDeTubos(Manija salida, Manija errores, std::size_t tope) : tope_(tope) {
    flujos_[0].h = std::move(salida);
    flujos_[1].h = std::move(errores);
  }
  ~LectorDeTubos() { parar(); }

  Resultado<void> iniciar() {
    parada_ = Manija(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    for (auto& f : flujos_) f.evento = Manija(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!parada_ || !flujos_[0].evento || !flujos_[1].evento) return fallo(texto_de_error(GetLastError()));
    try {
      hilo_ = std::thread([this] { leer_hasta_el_final(); });
    } catch (const std::system_error& e) {
      return fallo(texto_de_error(e.code()));
    }
    return {};
  }

  // One stream reached its end (0 stdout, 1 stderr).
  bool terminado(int cual) const { return terminados_[cual].load(); }

  // Stops reading (a read still pending is cancelled) and closes both pipes.
  void parar() {
    if (!hilo_.joinable()) return;
    SetEvent(parada_.get());
    hilo_.join();
    for (auto& f : flujos_) f.h.cerrar();
  }

  // What a stream carried when it reached its end; "" when it did not.
  std::string texto(int cual) { return flujos_[cual].fin ? std::move(flujos_[cual].bytes) : ""; }

 private:
  struct Flujo {
    Manija h;
    Manija evento;
    OVERLAPPED ov{};
    std::array<char, 65536> buf{};
    std::string bytes;
    bool pendiente = false;
    bool fin = false;
  };

  void guardar(Flujo& f, DWORD n) {
    std::size_t cabe = std::min<std::size_t>(n, tope_ - std::min(tope_, f.bytes.size()));
    f.bytes.append(f.buf.data(), cabe);
  }

  // Starts reads until one stays pending; the end of the pipe (or any read
  // error, what came before it still counting) ends the stream.
  void pedir(Flujo& f) {
    while (!f.fin && !f.pendiente) {
      f.ov = OVERLAPPED{};
      f.ov.hEvent = f.evento.get();
      DWORD n = 0;
      if (ReadFile(f.h.get(), f.buf.data(), static_cast<DWORD>(f.buf.size()), &n, &f.ov)) {
        guardar(f, n);
      } else if (GetLastError() == ERROR_IO_PENDING) {
        f.pendiente = true;
      } else {
        f.fin = true;
      }
    }
  }

  void completar(Flujo& f) {
    DWORD n = 0;
    f.pendiente = false;
    if (GetOverlappedResult(f.h.get(), &f.ov, &n, FALSE)) guardar(f, n);
    else f.fin = true;
  }

  void anotar_finales() {
    for (int i = 0; i < 2; ++i)
      if (flujos_[i].fin) terminados_[i] = true;
  }

  void leer_hasta_el_final() {
    for (;;) {
      for (auto& f : flujos_) pedir(f);
      anotar_finales();
      if (flujos_[0].fin && flujos_[1].fin) break;
      std::array<HANDLE, 3> esperas{};
      std::array<Flujo*, 3> de{};
      DWORD cuantas = 0;
      for (auto& f : flujos_)
        if (f.pendiente) {
          de[cuantas] = &f;
          esperas[cuantas++] = f.evento.get();
        }
      esperas[cuantas] = parada_.get();
      DWORD r = WaitForMultipleObjects(cuantas + 1, esperas.data(), FALSE, INFINITE);
      if (r == WAIT_OBJECT_0 + cuantas || r >= WAIT_OBJECT_0 + cuantas + 1) break;
      completar(*de[r - WAIT_OBJECT_0]);
    }
    // Told to stop: a read still pending is cancelled, and waited for, since
    // its buffer and OVERLAPPED live in this object.
    for (auto& f : flujos_) {
      if (!f.pendiente) continue;
      CancelIoEx(f.h.get(), &f.ov);
      DWORD n = 0;
      if (GetOverlappedResult(f.h.get(), &f.ov, &n, TRUE)) guardar(f, n);
      f.pendiente = false;
    }
  }

  std::size_t tope_;
  std::array<Flujo, 2> flujos_;
  Manija parada_;
  std::thread hilo_;
  std::array<std::atomic<bool>, 2> terminados_{};
};

bool mismo_nombre(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return towupper(x) == towupper(y); });
}

// The inherited environment with the extra variables put in (names compare
// without regard to case, as Windows does), as a block of NUL-ended texts.
std::wstring armar_entorno(const PedidoDeEjecucion& p) {
  std::vector<std::pair<std::wstring, std::wstring>> extras;
  for (const auto& [nombre, valor] : p.entorno_extra) extras.emplace_back(a_utf16(nombre), a_utf16(valor));
  std::wstring bloque;
  if (wchar_t* propio = GetEnvironmentStringsW()) {
    for (const wchar_t* v = propio; *v; v += wcslen(v) + 1) {
      std::wstring_view variable(v);
      // Entries such as "=C:=C:\..." start with "=": never ours to replace.
      std::size_t igual = variable.find(L'=', 1);
      std::wstring_view nombre = variable.substr(0, igual);
      bool reemplazada = std::ranges::any_of(extras, [&](const auto& e) { return mismo_nombre(e.first, nombre); });
      if (!reemplazada) bloque.append(variable).push_back(L'\0');
    }
    FreeEnvironmentStringsW(propio);
  }
  for (const auto& [nombre, valor] : extras) bloque.append(nombre + L"=" + valor).push_back(L'\0');
  bloque.push_back(L'\0');
  return bloque;
}

// Starts the child without a console window, with stdin on NUL and the two
// pipes as the only handles it inherits.
Resultado<Manija> arrancar(const PedidoDeEjecucion& p, HANDLE salida, HANDLE errores) {
  std::wstring programa = p.programa.wstring();
  auto con_programa = [&](DWORD error) { return fallo(a_utf8(programa) + ": " + texto_de_error(error)); };
  SECURITY_ATTRIBUTES heredable{sizeof heredable, nullptr, TRUE};
  Manija nulo(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &heredable, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!nulo) return con_programa(GetLastError());

  std::array<HANDLE, 3> heredadas{nulo.get(), salida, errores};
  SIZE_T largo = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &largo);
  auto memoria = std::make_unique<std::byte[]>(largo);
  auto* atributos = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(memoria.get());
  if (!InitializeProcThreadAttributeList(atributos, 1, 0, &largo)) return con_programa(GetLastError());
  std::unique_ptr<_PROC_THREAD_ATTRIBUTE_LIST, decltype(&DeleteProcThreadAttributeList)> lista(
      atributos, &DeleteProcThreadAttributeList);
  if (!UpdateProcThreadAttribute(atributos, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, heredadas.data(), sizeof heredadas,
                                 nullptr, nullptr))
    return con_programa(GetLastError());

  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof si;
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  si.StartupInfo.hStdInput = nulo.get();
  si.StartupInfo.hStdOutput = salida;
  si.StartupInfo.hStdError = errores;
  si.lpAttributeList = atributos;

  std::wstring linea = linea_de_ordenes(programa, p.argumentos);
  std::wstring entorno = armar_entorno(p);
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(programa.c_str(), linea.data(), nullptr, nullptr, TRUE,
                      CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT, entorno.data(),
                      nullptr, &si.StartupInfo, &pi))
    return con_programa(GetLastError());
  CloseHandle(pi.hThread);
  return Manija(pi.hProcess);
}

// The child alone: a server it started lives on. A refusal because it has
// just ended, or any other, changes nothing: it is waited for either way.
void terminar(HANDLE proceso) {
  TerminateProcess(proceso, 1);
  WaitForSingleObject(proceso, INFINITE);
}

constexpr std::int64_t ESPERA_TRAS_EL_FINAL_MS = 3000;
constexpr std::int64_t PAUSA_INICIAL_MS = 4;
constexpr std::int64_t PAUSA_MAXIMA_MS = 120;

void dormir_y_doblar(Reloj& reloj, std::int64_t& pausa) {
  reloj.dormir(std::chrono::milliseconds(pausa));
  pausa = std::min(pausa * 2, PAUSA_MAXIMA_MS);
}

// The child's handle is signalled when it ends: the pause is only the
// longest wait between two checks.
class AvisoDeProceso final : public Aviso {
 public:
  explicit AvisoDeProceso(HANDLE proceso) : proceso_(proceso) {}
  bool esperar(std::chrono::milliseconds tope) override {
    return WaitForSingleObject(proceso_, static_cast<DWORD>(tope.count())) == WAIT_OBJECT_0;
  }

 private:
  HANDLE proceso_;
};

// After the child ended: its output is in the pipes already, but a process
// it started may hold them open. Stdout gets up to 3 seconds to close, then
// stderr up to 3 more; both are read all the while.
EjecucionTerminada recoger(LectorDeTubos& lector, Reloj& reloj, DWORD codigo) {
  std::int64_t pausa = PAUSA_INICIAL_MS;
  for (int cual : {0, 1}) {
    const std::int64_t desde = reloj.monotono_ms();
    while (!lector.terminado(cual) && reloj.monotono_ms() - desde < ESPERA_TRAS_EL_FINAL_MS)
      dormir_y_doblar(reloj, pausa);
  }
  lector.parar();
  return {false, static_cast<std::int32_t>(codigo), lector.texto(0), lector.texto(1)};
}

}  // namespace

Resultado<EjecucionTerminada> ejecutar_capturando(const PedidoDeEjecucion& pedido, Reloj& reloj) {
  auto con_programa = [&](std::string texto) { return fallo(utf8_de_ruta(pedido.programa) + ": " + texto); };
  auto salida = tubo();
  if (!salida) return con_programa(salida.error());
  auto errores = tubo();
  if (!errores) return con_programa(errores.error());

  auto hijo = arrancar(pedido, salida->second.get(), errores->second.get());
  if (!hijo) return fallo(hijo.error());
  // Only the child may hold the write ends, or the pipes never end.
  salida->second.cerrar();
  errores->second.cerrar();

  LectorDeTubos lector(std::move(salida->first), std::move(errores->first), pedido.tope_por_flujo);
  if (auto r = lector.iniciar(); !r) {
    terminar(hijo->get());
    return con_programa(r.error());
  }

  AvisoDeProceso fin_del_hijo(hijo->get());
  std::int64_t inicio = reloj.monotono_ms(), pausa = PAUSA_INICIAL_MS;
  for (;;) {
    DWORD espera = WaitForSingleObject(hijo->get(), 0);
    if (espera == WAIT_OBJECT_0) {
      DWORD codigo = 0;
      if (!GetExitCodeProcess(hijo->get(), &codigo)) return fallo(texto_de_error(GetLastError()));
      return recoger(lector, reloj, codigo);
    }
    if (espera == WAIT_FAILED) return fallo(texto_de_error(GetLastError()));
    auto segundos = static_cast<std::uint64_t>(std::max<std::int64_t>(0, reloj.monotono_ms() - inicio) / 1000);
    if (segundos >= pedido.limite_s) {
      terminar(hijo->get());
      return EjecucionTerminada{.tiempo_agotado = true};  // the reader stops on the way out
    }
    reloj.dormir_atento(std::chrono::milliseconds(pausa), fin_del_hijo);
    pausa = std::min(pausa * 2, PAUSA_MAXIMA_MS);
  }
}

}  // namespace plataforma
#endif
