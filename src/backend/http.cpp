// One HTTP exchange over libcurl: a new easy handle per request, so no
// connection, cookie or TLS session is shared between requests.
#include <curl/curl.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "pedido_backend.hpp"

namespace {

struct Recepcion {
  std::string cuerpo;
  std::size_t tope = 0;
  bool descartar = false;
  bool excedido = false;
  CURL* manija = nullptr;
  const PeticionHttp::Receptor* receptor = nullptr;
  bool detenido = false;  // the receptor refused a piece
};

// A 2xx body goes to the caller's receptor when there is one.
bool para_el_receptor(Recepcion& r) {
  if (!r.receptor || !*r.receptor) return false;
  long estado = 0;
  curl_easy_getinfo(r.manija, CURLINFO_RESPONSE_CODE, &estado);
  return estado >= 200 && estado <= 299;
}

std::optional<std::uint64_t> largo_anunciado(CURL* h) {
  curl_off_t largo = -1;  // -1: no Content-Length, or not a number
  if (curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &largo) != CURLE_OK || largo < 0) return std::nullopt;
  return static_cast<std::uint64_t>(largo);
}

std::size_t al_recibir(char* datos, std::size_t, std::size_t n, void* destino) {
  auto* r = static_cast<Recepcion*>(destino);
  if (r->descartar) return n;
  if (para_el_receptor(*r)) {
    if ((*r->receptor)(std::string_view(datos, n), largo_anunciado(r->manija))) return n;
    r->detenido = true;
    return 0;  // ends the transfer
  }
  if (n > r->tope - r->cuerpo.size()) {
    r->excedido = true;
    return 0;  // ends the transfer
  }
  r->cuerpo.append(datos, n);
  return n;
}

bool metodo_admitido(std::string_view m) {
  return m == "GET" || m == "POST" || m == "PUT" || m == "PATCH" || m == "DELETE";
}

struct LiberarCurl {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Manija = std::unique_ptr<CURL, LiberarCurl>;
using Lista = std::unique_ptr<curl_slist, LiberarCurl>;

// The header list: the caller's, in order, then curl's own defaults that
// were not asked for switched off.
Resultado<Lista> lista_de_cabeceras(const PeticionHttp& p) {
  Lista lista;
  bool con_tipo = false;
  auto agregar = [&](const std::string& linea) {
    curl_slist* nueva = curl_slist_append(lista.get(), linea.c_str());
    if (!nueva) return false;
    if (!lista) lista.reset(nueva);  // later appends keep the same head
    return true;
  };
  for (const auto& [nombre, valor] : p.cabeceras) {
    if (minusculas_ascii(nombre) == "content-type") con_tipo = true;
    if (!agregar(nombre + ": " + valor)) return fallo("sin memoria");
  }
  if (!agregar("Accept:") || !agregar("Expect:")) return fallo("sin memoria");
  // A body-less POST is still sent with a length of 0; curl would label it a form.
  if (!con_tipo && !agregar("Content-Type:")) return fallo("sin memoria");
  return lista;
}

// Every option that decides where the request goes and what it trusts.
CURLcode configurar(CURL* h, const PeticionHttp& p, curl_slist* cabeceras, Recepcion& r, char* error) {
  const bool lleva_cuerpo = p.cuerpo || p.metodo == "POST" || p.metodo == "PUT" || p.metodo == "PATCH";
  CURLcode c = CURLE_OK;
  auto poner = [&](CURLoption opcion, auto valor) {
    if (c == CURLE_OK) c = curl_easy_setopt(h, opcion, valor);
  };
  poner(CURLOPT_ERRORBUFFER, error);
  poner(CURLOPT_URL, p.url.c_str());
  poner(CURLOPT_PROTOCOLS_STR, "http,https");
  poner(CURLOPT_FOLLOWLOCATION, 0L);
  poner(CURLOPT_NOSIGNAL, 1L);
  poner(CURLOPT_TIMEOUT_MS, static_cast<long>(p.limite.count()));
  if (p.limite_conexion.count() > 0) poner(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(p.limite_conexion.count()));
  if (p.velocidad_minima > 0) {
    poner(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(p.velocidad_minima));
    poner(CURLOPT_LOW_SPEED_TIME, static_cast<long>(p.lapso_lento.count()));
  }
  poner(CURLOPT_SSL_VERIFYPEER, 1L);
  poner(CURLOPT_SSL_VERIFYHOST, 2L);
#ifdef MORVASTA_PRUEBAS
  // Test builds may trust one more authority (a CA made for a test run);
  // verification itself stays on.
  if (const char* ca = std::getenv("MORVASTA_CA_DE_PRUEBA"); ca && *ca) poner(CURLOPT_CAINFO, ca);
#endif
  poner(CURLOPT_CUSTOMREQUEST, p.metodo.c_str());
  if (p.agente) poner(CURLOPT_USERAGENT, p.agente->c_str());
  if (lleva_cuerpo) {
    poner(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(p.cuerpo ? p.cuerpo->size() : 0));
    poner(CURLOPT_POSTFIELDS, p.cuerpo ? p.cuerpo->data() : "");
  }
  poner(CURLOPT_HTTPHEADER, cabeceras);
  poner(CURLOPT_WRITEFUNCTION, &al_recibir);
  poner(CURLOPT_WRITEDATA, &r);
  return c;
}

}  // namespace

void preparar_cliente_http() {
  // Once, whoever comes first: the first request calls it too, so a
  // process that sends none (an enrolment run from morvasta-invocar) never
  // loads TLS. A call from several threads at once is safe under the flag.
  static std::once_flag una_vez;
  std::call_once(una_vez, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

ResultadoPedido enviar_http(const PeticionHttp& p) {
  preparar_cliente_http();
  auto local = [](std::string texto) { return std::unexpected(FalloPedido{std::move(texto), true}); };
  Manija h(curl_easy_init());
  if (!h) return local("no se pudo preparar el cliente HTTP: curl_easy_init");
  if (!metodo_admitido(p.metodo)) return local("metodo HTTP no soportado: " + p.metodo);
  auto cabeceras = lista_de_cabeceras(p);
  if (!cabeceras) return local("no se pudo preparar el cliente HTTP: " + cabeceras.error());

  Recepcion r{.tope = p.tope, .descartar = p.descartar_cuerpo, .manija = h.get(), .receptor = &p.receptor};
  std::array<char, CURL_ERROR_SIZE> error{};
  if (CURLcode c = configurar(h.get(), p, cabeceras->get(), r, error.data()); c != CURLE_OK)
    return local(std::string("no se pudo preparar el cliente HTTP: ") + curl_easy_strerror(c));

  CURLcode c = curl_easy_perform(h.get());
  if (r.excedido) return local("la respuesta del servidor es demasiado grande");
  if (r.detenido) return local("el receptor detuvo la transferencia");
  if (c != CURLE_OK)
    return std::unexpected(FalloPedido{error[0] ? std::string(error.data()) : curl_easy_strerror(c), false});
  long estado = 0;
  curl_easy_getinfo(h.get(), CURLINFO_RESPONSE_CODE, &estado);
  return RespuestaBackend{static_cast<std::uint16_t>(estado), std::move(r.cuerpo)};
}
