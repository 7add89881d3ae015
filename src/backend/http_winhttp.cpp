// One HTTP exchange over WinHTTP (the Windows build): a session of its own
// per request, so no connection, cookie or TLS session is shared. Windows
// checks the server's certificate and name against its own store; nothing
// here ever relaxes that.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <memory>

#include "pedido_backend.hpp"
#include "texto_windows.hpp"
#include "url.hpp"

namespace {

struct CerrarInternet {
  void operator()(HINTERNET h) const { WinHttpCloseHandle(h); }
};
using Internet = std::unique_ptr<void, CerrarInternet>;

// WinHTTP's own text for its error codes, else the system's.
std::string texto_de_winhttp(DWORD codigo) {
  HMODULE winhttp = GetModuleHandleW(L"winhttp.dll");
  bool propio = winhttp && codigo >= WINHTTP_ERROR_BASE && codigo <= WINHTTP_ERROR_LAST;
  std::string texto = mensaje_de_windows(codigo, propio ? winhttp : nullptr);
  std::string numero = "WinHTTP " + std::to_string(codigo);
  return texto.empty() ? numero : numero + ": " + texto;
}

bool metodo_admitido(std::string_view m) {
  return m == "GET" || m == "POST" || m == "PUT" || m == "PATCH" || m == "DELETE";
}

// The whole request's time limit, handed to each blocking step as what
// is left of it.
class Plazo {
 public:
  explicit Plazo(std::chrono::milliseconds limite) : fin_(std::chrono::steady_clock::now() + limite) {}
  bool vencido() const { return std::chrono::steady_clock::now() >= fin_; }
  DWORD restante_ms() const {
    auto quedan = std::chrono::duration_cast<std::chrono::milliseconds>(fin_ - std::chrono::steady_clock::now());
    return static_cast<DWORD>(std::clamp<std::int64_t>(quedan.count(), 1, 0x7fffffff));
  }

 private:
  std::chrono::steady_clock::time_point fin_;
};

// Too few bytes during a whole lapse ends a long transfer (as curl's
// low-speed limit does).
class VigiaDeVelocidad {
 public:
  VigiaDeVelocidad(std::uint32_t minima, std::chrono::seconds lapso) : minima_(minima), lapso_(lapso) {}
  bool activa() const { return minima_ > 0 && lapso_.count() > 0; }
  // False when the lapse just closed below the speed.
  bool sumar(std::size_t bytes) {
    recibidos_ += bytes;
    auto ahora = std::chrono::steady_clock::now();
    if (!activa() || ahora - desde_ < lapso_) return true;
    bool bastante = recibidos_ >= static_cast<std::uint64_t>(minima_) * static_cast<std::uint64_t>(lapso_.count());
    desde_ = ahora;
    recibidos_ = 0;
    return bastante;
  }
  DWORD lapso_ms() const { return static_cast<DWORD>(std::chrono::milliseconds(lapso_).count()); }

 private:
  std::uint32_t minima_;
  std::chrono::seconds lapso_;
  std::chrono::steady_clock::time_point desde_ = std::chrono::steady_clock::now();
  std::uint64_t recibidos_ = 0;
};

void poner_tiempos(HINTERNET h, DWORD conexion_ms, DWORD resto_ms) {
  WinHttpSetTimeouts(h, static_cast<int>(resto_ms), static_cast<int>(conexion_ms), static_cast<int>(resto_ms),
                     static_cast<int>(resto_ms));
}

std::optional<std::uint64_t> largo_anunciado(HINTERNET pedido) {
  wchar_t texto[32];
  DWORD largo = sizeof texto;
  if (!WinHttpQueryHeaders(pedido, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, texto, &largo,
                           WINHTTP_NO_HEADER_INDEX))
    return std::nullopt;
  std::wstring_view v(texto, largo / sizeof(wchar_t));
  if (v.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (wchar_t c : v) {
    if (c < L'0' || c > L'9' || n > (UINT64_MAX - 9) / 10) return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - L'0');
  }
  return n;
}

}  // namespace

void preparar_cliente_http() {}

ResultadoPedido enviar_http(const PeticionHttp& p) {
  auto local = [](std::string texto) { return std::unexpected(FalloPedido{std::move(texto), true}); };
  auto sin_respuesta = [](std::string donde) {
    return std::unexpected(FalloPedido{donde + ": " + texto_de_winhttp(GetLastError()), false});
  };
  if (!metodo_admitido(p.metodo)) return local("metodo HTTP no soportado: " + p.metodo);
  auto url = analizar_url(p.url);
  if (!url || (url->esquema != "http" && url->esquema != "https") || !url->anfitrion)
    return local("no se pudo preparar el cliente HTTP: la direccion no es http ni https");
  const bool segura = url->esquema == "https";
  std::string anfitrion = *url->anfitrion;
  if (anfitrion.starts_with('[')) anfitrion = anfitrion.substr(1, anfitrion.size() - 2);  // IPv6 literal
  INTERNET_PORT puerto =
      url->puerto ? *url->puerto : (segura ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT);
  std::wstring ruta = a_utf16(url->pathname() + url->search());

  Plazo plazo(p.limite);
  // The proxy the shop set in Windows, or that Windows finds on its own
  // network (automatic detection, a configuration script), as the system's
  // browser uses it.
  Internet sesion(WinHttpOpen(p.agente ? a_utf16(*p.agente).c_str() : nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                              WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!sesion) return local("no se pudo preparar el cliente HTTP: " + texto_de_winhttp(GetLastError()));
  Internet conexion(WinHttpConnect(sesion.get(), a_utf16(anfitrion).c_str(), puerto, 0));
  if (!conexion) return local("no se pudo preparar el cliente HTTP: " + texto_de_winhttp(GetLastError()));
  // The path is sent as our URL parser wrote it, never escaped again.
  Internet pedido(WinHttpOpenRequest(
      conexion.get(), a_utf16(p.metodo).c_str(), ruta.c_str(), nullptr, WINHTTP_NO_REFERER,
      WINHTTP_DEFAULT_ACCEPT_TYPES,
      (segura ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY));
  if (!pedido) return local("no se pudo preparar el cliente HTTP: " + texto_de_winhttp(GetLastError()));

  // A 3xx answer is returned like any other; no cookie is kept, no
  // credential is offered on a 401, and no connection outlives the request.
  DWORD nunca = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  DWORD sin = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION | WINHTTP_DISABLE_KEEP_ALIVE;
  if (!WinHttpSetOption(pedido.get(), WINHTTP_OPTION_REDIRECT_POLICY, &nunca, sizeof nunca) ||
      !WinHttpSetOption(pedido.get(), WINHTTP_OPTION_DISABLE_FEATURE, &sin, sizeof sin))
    return local("no se pudo preparar el cliente HTTP: " + texto_de_winhttp(GetLastError()));

  std::wstring cabeceras;
  for (const auto& [nombre, valor] : p.cabeceras) cabeceras += a_utf16(nombre + ": " + valor + "\r\n");
  const bool lleva_cuerpo = p.cuerpo || p.metodo == "POST" || p.metodo == "PUT" || p.metodo == "PATCH";
  DWORD largo_cuerpo = lleva_cuerpo && p.cuerpo ? static_cast<DWORD>(p.cuerpo->size()) : 0;
  void* cuerpo = largo_cuerpo ? const_cast<char*>(p.cuerpo->data()) : WINHTTP_NO_REQUEST_DATA;

  DWORD restante = plazo.restante_ms();
  DWORD conexion_ms = p.limite_conexion.count() > 0
                          ? std::min<DWORD>(restante, static_cast<DWORD>(p.limite_conexion.count()))
                          : restante;
  poner_tiempos(pedido.get(), conexion_ms, restante);
  if (!WinHttpSendRequest(pedido.get(), cabeceras.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : cabeceras.c_str(),
                          cabeceras.empty() ? 0 : static_cast<DWORD>(-1L), cuerpo, largo_cuerpo, largo_cuerpo, 0))
    return sin_respuesta("WinHttpSendRequest");
  poner_tiempos(pedido.get(), plazo.restante_ms(), plazo.restante_ms());
  if (!WinHttpReceiveResponse(pedido.get(), nullptr)) return sin_respuesta("WinHttpReceiveResponse");

  DWORD estado = 0, largo_estado = sizeof estado;
  if (!WinHttpQueryHeaders(pedido.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &estado, &largo_estado, WINHTTP_NO_HEADER_INDEX))
    return sin_respuesta("WinHttpQueryHeaders");
  const bool al_receptor = p.receptor && estado >= 200 && estado <= 299;
  const std::optional<std::uint64_t> anunciado = largo_anunciado(pedido.get());

  std::string cuerpo_recibido;
  std::uint64_t total = 0;
  VigiaDeVelocidad vigia(p.velocidad_minima, p.lapso_lento);
  std::string trozo(64 * 1024, '\0');
  for (;;) {
    if (plazo.vencido())
      return std::unexpected(FalloPedido{"la respuesta no llego completa en el tiempo limite", false});
    DWORD espera = plazo.restante_ms();
    if (vigia.activa()) espera = std::min(espera, vigia.lapso_ms());
    WinHttpSetOption(pedido.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &espera, sizeof espera);
    DWORD leidos = 0;
    if (!WinHttpReadData(pedido.get(), trozo.data(), static_cast<DWORD>(trozo.size()), &leidos)) {
      if (GetLastError() == ERROR_WINHTTP_TIMEOUT && !plazo.vencido() && vigia.activa())
        return std::unexpected(FalloPedido{"la transferencia se detuvo: llegaron muy pocos datos", false});
      return sin_respuesta("WinHttpReadData");
    }
    if (leidos == 0) break;
    total += leidos;
    if (!vigia.sumar(leidos))
      return std::unexpected(FalloPedido{"la transferencia se detuvo: llegaron muy pocos datos", false});
    std::string_view datos(trozo.data(), leidos);
    if (p.descartar_cuerpo) continue;
    if (al_receptor) {
      if (!p.receptor(datos, anunciado)) return local("el receptor detuvo la transferencia");
      continue;
    }
    if (datos.size() > p.tope - cuerpo_recibido.size()) return local("la respuesta del servidor es demasiado grande");
    cuerpo_recibido.append(datos);
  }
  // WinHTTP ends the body quietly when the server closes early; an answer
  // shorter than it announced is a broken transfer, not an answer.
  if (anunciado && total < *anunciado && p.metodo != "HEAD")
    return std::unexpected(FalloPedido{
        "la respuesta llego cortada: " + std::to_string(total) + " de " + std::to_string(*anunciado) + " bytes",
        false});
  return RespuestaBackend{static_cast<std::uint16_t>(estado), std::move(cuerpo_recibido)};
}
