/*
 * Validates and normalizes the business settings sent by the client: the brand, the collection
 * policy and the logo. Each public function builds a new value holding only the accepted members.
 * On failure it instead puts a 400 answer naming one field in `error` and returns nothing. The
 * anonymous helpers do the field checks, and problema_de_politica returns the first broken policy
 * rule as its message.
 */
#include "validar_negocio.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

#include "cripto.hpp"
#include "respuestas.hpp"

namespace {
// Limit on the decoded logo in bytes (256 × 1024). The base64 text that carries it is about a
// third longer.
constexpr std::size_t LOGO_MAXIMO = 262'144;

// "#RRGGBB" in upper case from "#rgb", "rrggbb" and the like.
std::optional<std::string> color_normal(const json& valor) {
  if (!valor.is_string()) return std::nullopt;
  std::string t(recortar(valor.get<std::string>()));
  // A missing '#' is added first, so "2e3646" and "#2e3646" both reach 7 characters. Only 4 or 7
  // characters, '#' included, go on.
  if (!t.empty() && t[0] != '#') t = "#" + t;
  if (t.size() != 4 && t.size() != 7) return std::nullopt;
  std::string salida = "#";
  for (std::size_t i = 1; i < t.size(); ++i) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // The short form doubles each digit, so "#a1c" becomes "#AA11CC". Any non-hex character
    // rejects the whole color.
    salida += t.size() == 4 ? std::string(2, c) : std::string(1, c);
  }
  return salida;
}

double luminancia(const std::string& color) {
  double canales[3];
  for (int i = 0; i < 3; ++i) {
    // Each channel's two hex digits become 0..1 and are linearized. The weights then give a
    // luminance from 0 for black to 1 for white. The fixed offsets need a color already normalized
    // by color_normal.
    double c = std::stoi(color.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
    canales[i] = c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  }
  return 0.2126 * canales[0] + 0.7152 * canales[1] + 0.0722 * canales[2];
}

double contraste(const std::string& a, const std::string& b) {
  double la = luminancia(a), lb = luminancia(b);
  // The ratio goes from 1 (equal luminance) to 21, and argument order does not matter. Black on
  // white gives (1 + 0.05) / (0 + 0.05) = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// An optional "+", a digit, then 5 to 22 of digits, blanks, "(", ")", "-".
bool telefono_valido(const std::string& texto) {
  std::string t(recortar(texto));
  if (t.size() > 24) return false;
  // `i` skips a leading '+'. Example "+12 345-678" (11 characters): t[1] is a digit and resto = 11
  // − 1 − 1 = 9, which is within 5..22.
  std::size_t i = !t.empty() && t[0] == '+' ? 1 : 0;
  if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  std::size_t resto = t.size() - i - 1;
  if (resto < 5 || resto > 22) return false;
  return std::all_of(t.begin() + static_cast<long>(i) + 1, t.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == ' ' || c == '(' || c == ')' || c == '-';
  });
}

bool texto_opcional(const json& m, const char* clave, std::size_t maximo, json& salida) {
  auto it = m.find(clave);
  // Absent or null is accepted and adds nothing. A non-string, or a trimmed text longer than
  // `maximo`, returns false. Blank text is accepted but not copied.
  if (it == m.end() || it->is_null()) return true;
  if (!it->is_string() || caracteres(recortar(it->get<std::string>())) > maximo) return false;
  if (!recortar(it->get<std::string>()).empty()) salida[clave] = std::string(recortar(it->get<std::string>()));
  return true;
}

std::optional<json> telefonos_validos(const json& lista, Respuesta& error) {
  json salida = json::array();
  // An empty array is valid and gives an empty list.
  if (!lista.is_array() || lista.size() > 3) {
    error = error_datos("telefonos", "Se muestran hasta 3 teléfonos.");
    return std::nullopt;
  }
  int n = 0;
  for (const auto& t : lista) {
    std::string numero = std::to_string(++n);
    const std::string* num = t.is_object() ? texto_de(t, "numero") : nullptr;
    if (!num || !telefono_valido(*num)) {
      error =
          error_datos("telefonos", "Revisá el número del teléfono " + numero + ": solo dígitos, espacios o guiones.");
      return std::nullopt;
    }
    // Each entry is rebuilt from the trimmed number plus an optional etiqueta, so other members
    // are dropped.
    json item = {{"numero", std::string(recortar(*num))}};
    if (!texto_opcional(t, "etiqueta", 24, item)) {
      error = error_datos("telefonos", "La etiqueta del teléfono " + numero + " va hasta 24 letras.");
      return std::nullopt;
    }
    salida.push_back(item);
  }
  return salida;
}

bool entero_entre(const json& o, const char* clave, std::int64_t desde, std::int64_t hasta) {
  auto it = o.find(clave);
  // Only JSON integers pass: 3.0 or "3" fail even when in range.
  return it != o.end() && it->is_number_integer() && it->get<std::int64_t>() >= desde &&
         it->get<std::int64_t>() <= hasta;
}

bool booleano(const json& o, const char* clave) {
  auto it = o.find(clave);
  return it != o.end() && it->is_boolean();
}

const json& objeto(const json& o, const char* clave) {
  // A missing or non-object member yields a shared empty object, so the checks below fail with
  // their own message.
  static const json vacio = json::object();
  auto it = o.find(clave);
  return it != o.end() && it->is_object() ? *it : vacio;
}

// The first problem of a policy, in the settings screen's order and words.
std::optional<std::string> problema_de_politica(const json& p) {
  const json& mora = objeto(p, "mora");
  const json& bloqueo = objeto(p, "bloqueoAutomatico");
  const json& aviso = objeto(p, "recordatorios");
  // Only the first failing rule is reported.
  if (!entero_entre(p, "diasGracia", 0, 30)) return "Los días de gracia van de 0 a 30.";
  if (!entero_entre(p, "diasPorVencer", 0, 10)) return "El aviso de «por vencer» va de 0 a 10 días.";
  if (!entero_entre(bloqueo, "diasDeAtraso", 1, 365)) return "Los días de atraso para bloquear van de 1 a 365.";
  if (!entero_entre(p, "horaEvaluacion", 6, 12)) return "La hora de revisión va de 6 a 12.";
  if (!entero_entre(p, "maxDiasPromesa", 0, 30)) return "La promesa de pago va de 0 a 30 días.";
  const std::string* tipo = texto_de(mora, "tipo");
  if (!tipo || (*tipo != "NINGUNO" && *tipo != "FIJO" && *tipo != "PORCENTAJE"))
    return "Elegí el tipo de recargo por mora.";
  if (*tipo == "NINGUNO" && !entero_entre(mora, "valor", 0, 0)) return "Sin recargo, el valor es 0.";
  // FIJO is checked twice so that a missing or zero amount and an oversized one get different
  // messages.
  if (*tipo == "FIJO" && !entero_entre(mora, "valor", 1, INT64_MAX)) return "Escribí el monto del recargo.";
  if (*tipo == "FIJO" && !entero_entre(mora, "valor", 1, 100'000'000))
    return "Ese recargo es demasiado alto para una cuota. Revisá el monto.";
  // Percentages are in hundredths: 1 is 0,01 % and 10 000 is 100 %.
  if (*tipo == "PORCENTAJE" && !entero_entre(mora, "valor", 1, 10'000))
    return "El recargo en porcentaje va de 0,01 % a 100 %.";
  if (!booleano(bloqueo, "activo") || !booleano(p, "desbloquearAlPagar") || !booleano(aviso, "activo"))
    return "Faltan datos de la política.";
  auto dias = aviso.find("diasAntes");
  if (dias == aviso.end() || !dias->is_array()) return "Faltan los días del recordatorio.";
  std::set<std::int64_t> elegidos;
  for (const auto& d : *dias) {
    // Only 7, 5, 3, 2, 1 and 0 are offered. insert reports a repeat, so [3, 3] fails.
    bool ofrecido = d.is_number_integer() && std::set<std::int64_t>{7, 5, 3, 2, 1, 0}.contains(d.get<std::int64_t>());
    if (!ofrecido || !elegidos.insert(d.get<std::int64_t>()).second) return "Revisá los días del recordatorio.";
  }
  // With reminders off, an empty list is accepted. The limit of five means all six offered days
  // cannot be chosen together.
  if (aviso["activo"].get<bool>() && elegidos.empty()) return "Elegí al menos un día para el recordatorio, o apagalos.";
  if (elegidos.size() > 5) return "Elegí hasta 5 días de recordatorio.";
  return std::nullopt;
}
}  // namespace

std::optional<json> marca_valida(const json& m, Respuesta& error) {
  if (!m.is_object()) {
    error = error_cuerpo_invalido();
    return std::nullopt;
  }
  json salida = json::object();
  const std::string* visible = texto_de(m, "nombreVisible");
  if (!visible || recortar(*visible).empty() || caracteres(recortar(*visible)) > 40) {
    error = error_datos("nombreVisible", "El nombre que se ve va hasta 40 letras.");
    return std::nullopt;
  }
  salida["nombreVisible"] = std::string(recortar(*visible));
  for (const char* clave : {"colorPrimario", "colorAcento", "colorFondo"}) {
    // An absent color reaches color_normal as null and is rejected, so all three colors are
    // required.
    auto color = color_normal(m.value(clave, json()));
    if (!color) {
      error = error_datos(clave, "Escribí los colores como #RRGGBB, por ejemplo #2E3646.");
      return std::nullopt;
    }
    salida[clave] = *color;
  }
  // The primary and background colors need a ratio of at least 3. #FFFFFF on #FFFFFF gives 1 and
  // fails.
  if (contraste(salida["colorPrimario"], salida["colorFondo"]) < 3) {
    error = error_datos("colorPrimario",
                        "El color principal casi no se distingue del fondo. Elegí un principal más "
                        "oscuro o un fondo más claro.");
    return std::nullopt;
  }
  // Absent phones default to an empty array, which is valid. telefonos_validos fills `error`
  // itself.
  auto telefonos = telefonos_validos(m.value("telefonos", json::array()), error);
  if (!telefonos) return std::nullopt;
  salida["telefonos"] = *telefonos;
  if (const std::string* w = texto_de(m, "whatsapp"); w && !recortar(*w).empty()) {
    if (!telefono_valido(*w)) {
      error = error_datos("whatsapp", "Revisá el número de WhatsApp.");
      return std::nullopt;
    }
    salida["whatsapp"] = std::string(recortar(*w));
  }
  for (const char* clave : {"mensajeBloqueo", "mensajePago"})
    if (!texto_opcional(m, clave, 240, salida)) {
      error = error_datos(clave, "Los mensajes van hasta 240 letras.");
      return std::nullopt;
    }
  auto monto = m.value("mostrarMonto", json(false));
  // Anything but a boolean true is stored as false.
  salida["mostrarMonto"] = monto.is_boolean() && monto.get<bool>();
  return salida;
}

std::optional<json> cobranza_valida(const json& p, Respuesta& error) {
  if (!p.is_object()) {
    error = error_cuerpo_invalido();
    return std::nullopt;
  }
  if (auto problema = problema_de_politica(p)) {
    error = error_datos("cobranza", *problema);
    return std::nullopt;
  }
  // Only the policy's own members are kept; days from the largest down.
  std::vector<std::int64_t> dias = p["recordatorios"]["diasAntes"];
  std::sort(dias.rbegin(), dias.rend());
  // Built only from validated members, so extra members sent by the client are not stored.
  return json{
      {"diasGracia", p["diasGracia"]},
      {"mora", {{"tipo", p["mora"]["tipo"]}, {"valor", p["mora"]["valor"]}}},
      {"diasPorVencer", p["diasPorVencer"]},
      {"bloqueoAutomatico",
       {{"activo", p["bloqueoAutomatico"]["activo"]}, {"diasDeAtraso", p["bloqueoAutomatico"]["diasDeAtraso"]}}},
      {"desbloquearAlPagar", p["desbloquearAlPagar"]},
      {"recordatorios", {{"activo", p["recordatorios"]["activo"]}, {"diasAntes", dias}}},
      {"horaEvaluacion", p["horaEvaluacion"]},
      {"maxDiasPromesa", p["maxDiasPromesa"]}};
}

std::optional<Logo> logo_valido(const json& c, Respuesta& error) {
  const std::string* tipo = texto_de(c, "tipo");
  const std::string* datos = texto_de(c, "datos");
  auto bytes = datos ? de_base64(*datos) : std::nullopt;
  auto empieza = [&](std::string_view firma, std::size_t desde = 0) {
    // Dereferences bytes. The condition below calls it only after checking that bytes is present
    // and non-empty.
    return bytes->size() >= desde + firma.size() && bytes->compare(desde, firma.size(), firma) == 0;
  };
  // The declared tipo must match the leading bytes of the decoded data. WebP needs RIFF at offset
  // 0 and WEBP at offset 8.
  bool bien =
      tipo && bytes && !bytes->empty() &&
      ((*tipo == "image/png" && empieza("\x89PNG\r\n\x1a\n")) || (*tipo == "image/jpeg" && empieza("\xFF\xD8\xFF")) ||
       (*tipo == "image/webp" && empieza("RIFF") && empieza("WEBP", 8)));
  if (!bien) {
    error = error_datos("datos", "El logo tiene que ser una imagen PNG, JPG o WebP.");
    return std::nullopt;
  }
  if (bytes->size() > LOGO_MAXIMO) {
    error = error_datos("datos", "El logo pesa más de 256 KB. Exportalo más chico o en PNG.");
    return std::nullopt;
  }
  // The stored base64 is re-encoded from the decoded bytes, not taken from the text sent.
  return Logo{*tipo, a_base64(*bytes)};
}
