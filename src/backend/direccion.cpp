// Which server addresses the program talks to, and how a route of the
// back end's API becomes a full URL on that server.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "ajustes_compilacion.hpp"
#include "configuracion.hpp"
#include "pedido_backend.hpp"
#include "url.hpp"

const std::string DIRECCION_PREDETERMINADA = "https://" + std::string(ajustes::HOST_BACKEND);

namespace {

std::string_view sin_barras_finales(std::string_view texto) {
  while (texto.ends_with('/')) texto.remove_suffix(1);
  return texto;
}

bool es_local(std::string_view anfitrion) {
  return anfitrion == "localhost" || anfitrion == "127.0.0.1" || anfitrion == "::1" || anfitrion == "[::1]";
}

// The maker's own domain may only be reached through the default host,
// so an edited file cannot point the program at another of its names.
bool dominio_propio_ajeno(std::string anfitrion) {
  while (anfitrion.ends_with('.')) anfitrion.pop_back();
  const std::string dominio = minusculas_ascii(DOMINIO_PROPIO);
  bool en_el_dominio = anfitrion == dominio || anfitrion.ends_with("." + dominio);
  return en_el_dominio && anfitrion != minusculas_ascii(ajustes::HOST_BACKEND);
}

bool tiene_espacio_o_control(std::string_view texto) {
  for (std::size_t pos = 0; pos < texto.size();) {
    char32_t c = siguiente_codigo(texto, pos);
    if (es_espacio_unicode(c) || c <= 0x1F || (c >= 0x7F && c <= 0x9F)) return true;
  }
  return false;
}

// The rules, over the address as parsed once its surrounding white space
// and trailing "/" are gone.
Resultado<void> revisar_reglas(const Resultado<Url>& url) {
  if (!url) return fallo("La direccion del servidor no es valida");
  if (!url->anfitrion || url->anfitrion->empty()) return fallo("La direccion del servidor no nombra ningun servidor");
  const std::string anfitrion = minusculas_ascii(*url->anfitrion);
  if (url->esquema != "https" && !(url->esquema == "http" && es_local(anfitrion)))
    return fallo("La direccion del servidor tiene que empezar con https://");
  if (!url->usuario.empty() || !url->clave.empty())
    return fallo("La direccion del servidor no puede llevar usuario ni clave");
  if (dominio_propio_ajeno(anfitrion)) return fallo("La direccion del servidor no es la de Morvasta");
  return {};
}

// Every request checks the same address, which changes only when someone
// edits the file: its verdict and its parsed form are pure functions of its
// text, so those of the last text checked are kept, and a request pays only
// for its route.
struct DireccionRevisada {
  std::string texto;
  Resultado<void> veredicto;
  Resultado<Url> base;
};

std::shared_ptr<const DireccionRevisada> revisada(std::string_view texto) {
  static std::mutex candado;
  static std::shared_ptr<const DireccionRevisada> ultima;
  {
    std::lock_guard lock(candado);
    if (ultima && ultima->texto == texto) return ultima;
  }
  auto base = analizar_url(sin_barras_finales(recortar(texto)));
  auto veredicto = revisar_reglas(base);
  auto nueva = std::make_shared<const DireccionRevisada>(
      DireccionRevisada{std::string(texto), std::move(veredicto), std::move(base)});
  std::lock_guard lock(candado);
  ultima = nueva;
  return nueva;
}

}  // namespace

Resultado<void> validar_direccion_servidor(std::string_view texto) { return revisada(texto)->veredicto; }

std::string direccion_efectiva(std::string_view url_backend) {
  for (std::string_view candidata : {recortar(url_backend), recortar(DIRECCION_PREDETERMINADA)}) {
    if (!candidata.empty() && validar_direccion_servidor(candidata)) return std::string(sin_barras_finales(candidata));
  }
  return DIRECCION_PREDETERMINADA;
}

Resultado<Url> url_de_ruta(std::string_view direccion, std::string_view ruta) {
  if (ruta.empty() || ruta[0] != '/' || (ruta.size() > 1 && ruta[1] == '/')) return fallo(std::string(RUTA_INVALIDA));
  if (ruta.find('\\') != std::string_view::npos) return fallo(std::string(RUTA_INVALIDA));
  if (tiene_espacio_o_control(ruta)) return fallo(std::string(RUTA_INVALIDA));
  const auto revision = revisada(direccion);
  if (!revision->veredicto) return fallo(revision->veredicto.error());
  const Resultado<Url>& base = revision->base;
  if (!base) return fallo("La direccion del servidor no es valida");
  // The route's path replaces the address's; dot segments, "%2e" forms
  // included, are resolved here, before anything is compared.
  auto url = analizar_url(ruta, &*base);
  if (!url) return fallo(std::string(RUTA_INVALIDA));
  bool mismo_origen = url->anfitrion == base->anfitrion && url->esquema == base->esquema && url->puerto == base->puerto;
  if (!mismo_origen || !url->pathname().starts_with("/api/")) return fallo(std::string(RUTA_INVALIDA));
  return url;
}
