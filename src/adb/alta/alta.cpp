// The enrolment of one phone: one at a time, the checks before anything on
// the phone changes, and the end every run goes through.
#include "alta.hpp"

#include "diario.hpp"

namespace alta {
namespace {

// Percent, compared strictly: a reading of 14 adds the battery warning, 15 does not.
constexpr std::uint8_t BATERIA_BAJA = 15;

// Clears ALTA_EN_CURSO on every way out of the run that set it, an
// unexpected exception included.
class BanderaDeAlta {
 public:
  BanderaDeAlta() = default;
  // Only ejecutar_alta builds one, after its exchange has set the flag, so a refused second run
  // returns first and never clears the flag of the run in progress.
  ~BanderaDeAlta() { ALTA_EN_CURSO = false; }
  BanderaDeAlta(const BanderaDeAlta&) = delete;
  BanderaDeAlta& operator=(const BanderaDeAlta&) = delete;
};

// The phone among the listed ones, and the checks that it is the one to enrol.
Paso revisar(Corrida& corrida) {
  auto lista = sondear_telefonos(corrida.c);
  if (!lista) {
    registrar_en_bitacora(NivelDiario::error, "alta.adb causa=" + lista.error().causa +
                                                  " detalle=" + valor_de_bitacora(lista.error().detalle));
    return fallo(mensaje_de(lista.error()));
  }
  // Takes the first entry with this serial; two phones sharing it are caught by that entry's
  // duplicado mark, not by searching further.
  auto telefono = std::ranges::find(*lista, corrida.serial, &Telefono::serial);
  if (telefono == lista->end()) return fallo(std::string(FALLO_PERDIDO));
  if (telefono->duplicado) return fallo(std::string(FALLO_DUPLICADO));
  // A phone that is connected but not ready fails with its own problem and advice, joined by a
  // blank line like the fixed failure texts.
  if (telefono->situacion != "listo") return fallo(telefono->problema + "\n\n" + telefono->que_hacer);
  std::vector<Telefono> listos;
  // The target phone is counted too, so with permitir_varios false a second ready phone makes
  // listos.size() 2 and the run fails naming both.
  std::ranges::copy_if(*lista, std::back_inserter(listos), [](const Telefono& t) { return t.situacion == "listo"; });
  if (listos.size() >= 2 && !corrida.permitir_varios) {
    registrar_en_bitacora(NivelDiario::info, "alta.varios conectados=" + std::to_string(listos.size()));
    return fallo(fallo_varios(listos));
  }
  corrida.telefono = *telefono;
  // A run over a phone the listing marks as already configured resumes instead of starting fresh.
  corrida.retomar = telefono->ya_configurado;
  return {};
}

// A resumed run asks the agent first: a registered phone is left alone.
// Another device owner rules the phone out.
Paso retomar_o_no(Corrida& corrida) {
  if (corrida.retomar) {
    // A failed query only logs a warning and the run goes on; any state other than "registrado"
    // also lets it continue.
    auto consulta = consultar_alta_en_agente(corrida.c, corrida.serial);
    if (!consulta) {
      registrar_en_bitacora(NivelDiario::warn,
                            "alta.retomar consulta_fallo=" + valor_de_bitacora(describir_error_adb(consulta.error())));
    } else if (consulta->estado == "registrado") {
      registrar_en_bitacora(NivelDiario::info, "alta.retomar rechazado=ya_registrado");
      return fallo(std::string(FALLO_REGISTRADO));
    } else {
      registrar_en_bitacora(NivelDiario::info, "alta.retomar consulta=" + consulta->estado +
                                                   (consulta->motivo ? " rechazo=" + *consulta->motivo : ""));
    }
  }
  // Checked for resumed runs too, after the agent's answer.
  const std::string& otro = corrida.telefono.otro_administrador;
  if (!otro.empty()) {
    registrar_en_bitacora(NivelDiario::warn, "alta.ajeno paquete=" + valor_de_bitacora(otro));
    return fallo(std::string(FALLO_AJENO));
  }
  return {};
}

// Warnings before any change, and a stray agent removed.
void antes_de_cambiar(Corrida& corrida) {
  const auto& bateria = corrida.telefono.bateria;
  // An unknown battery level gives no warning.
  if (bateria && *bateria < BATERIA_BAJA) corrida.avisos.push_back(aviso_de_bateria(*bateria));
  // Asked of the phone now; a failed query counts as switched off, since oem_desbloqueado needs
  // both an answer and "1".
  if (oem_desbloqueado(corrida.c, corrida.serial)) {
    corrida.avisos.emplace_back(AVISO_OEM);
    registrar_en_bitacora(NivelDiario::warn, "alta.oem_unlock encendido");
  }
  if (corrida.telefono.agente_suelto) {
    corrida.avisar(LIMPIANDO_SUELTO);
    registrar_en_bitacora(NivelDiario::info, "alta.limpieza habia un agente suelto");
    // A failed removal is no error here: the install replaces it.
    if (desinstalar_agente(corrida.c, corrida.serial)) corrida.avisos.emplace_back(AVISO_LIMPIEZA);
  }
}

Paso leer_agente(Corrida& corrida) {
  const auto& meta = META_AGENTE(corrida.c);
  if (!meta) return fallo(meta.error());
  corrida.agente = *meta;
  const Telefono& t = corrida.telefono;
  // The battery is written as Some(n) or None, so a missing reading reads differently from a level
  // of zero.
  registrar_en_bitacora(NivelDiario::info, "alta.equipo marca=" + valor_de_bitacora(t.fabricante + " " + t.modelo) +
                                               " android=" + valor_de_bitacora(t.version_android) + " bateria=" +
                                               (t.bateria ? "Some(" + std::to_string(*t.bateria) + ")" : "None") +
                                               " retomar=" + si_no(corrida.retomar));
  return {};
}

Resultado<ResultadoAlta> correr(Corrida& corrida) {
  // The ticket is checked before any command reaches the phone; it was trimmed when the Corrida
  // was built.
  if (!boleto_valido(corrida.boleto)) {
    registrar_en_bitacora(NivelDiario::warn, "alta.boleto_malformado");
    return fallo(std::string(FALLO_BOLETO));
  }
  corrida.avisar(REVISANDO);
  // revisar must run first: it fills corrida.telefono and corrida.retomar, which retomar_o_no
  // reads.
  for (auto paso : {revisar, retomar_o_no})
    if (auto hecho = paso(corrida); !hecho) return std::unexpected(hecho.error());
  antes_de_cambiar(corrida);
  if (auto hecho = leer_agente(corrida); !hecho) return std::unexpected(hecho.error());
  auto tras = instalar(corrida);
  if (!tras) return std::unexpected(tras.error());
  // A resumed run, or an install that kept the agent already there, skips device owner and goes
  // straight to verification.
  if (*tras == TrasInstalar::hacer_dueno)
    if (auto hecho = poner_dueno(corrida); !hecho) return std::unexpected(hecho.error());
  if (auto hecho = verificar(corrida); !hecho) return std::unexpected(hecho.error());
  // Reached only after verification passed or added its warning; terminar itself never fails.
  return terminar(corrida);
}

}  // namespace

std::string aviso_de_bateria(std::uint8_t bateria) {
  return "El teléfono arrancó el alta con " + std::to_string(bateria) + "% de batería.";
}

std::string nombre_del_telefono(std::string_view fabricante, std::string_view modelo) {
  fabricante = recortar(fabricante);
  modelo = recortar(modelo);
  const std::string marca = minusculas_ascii(fabricante);
  const std::string comienzo = minusculas_ascii(modelo.substr(0, marca.size()));
  // Only evaluated when comienzo equals marca, so the model is at least as long and the index is
  // in range. "Samsung" with "SAMSUNG SM-A105": the letters match and a space follows, so the
  // maker is dropped. "Moto" with "Motorola g8": 'r' follows, giving "Moto Motorola g8".
  const bool repetida =
      !marca.empty() && comienzo == marca && (modelo.size() == marca.size() || modelo[marca.size()] == ' ');
  if (repetida || fabricante.empty()) return std::string(modelo);
  return modelo.empty() ? std::string(fabricante) : std::string(fabricante) + " " + std::string(modelo);
}

std::string fallo_varios(const std::vector<Telefono>& listos) {
  std::string lista;
  for (const Telefono& t : listos) {
    std::string nombre = nombre_del_telefono(t.fabricante, t.modelo);
    // Both fields blank give an empty name, shown with this placeholder instead.
    if (nombre.empty()) nombre = "Equipo sin identificar";
    if (!lista.empty()) lista += "\n";
    lista += "· " + nombre + " (serie " + t.serial + ")";
  }
  return "Hay " + std::to_string(listos.size()) + " teléfonos conectados al mismo tiempo:\n\n" + lista +
         "\n\nDesconectá todos menos el que estás configurando y volvé a intentar. Es la única forma de estar "
         "seguros de que el candado va al equipo correcto.";
}

std::string fallo_sin_candado(bool limpio) {
  return std::string("El teléfono aceptó la instalación pero el candado no quedó puesto.\n\n") +
         (limpio ? "Dejamos el equipo como estaba. Reiniciá el teléfono y volvé a empezar el alta."
                 : "Reiniciá el teléfono y volvé a empezar el alta.");
}

std::string fallo_cable(bool instalacion_enviada) {
  // Before any install was sent, the fixed text may say the phone was left unchanged.
  if (!instalacion_enviada) return std::string(FALLO_CABLE);
  return "Se cortó la conexión con el teléfono y no volvió.\n\nRevisá el cable, fijate que el equipo esté encendido "
         "y volvé a empezar el alta." +
         std::string(FALLO_QUEDO_INSTALADA);
}

}  // namespace alta

bool boleto_valido(std::string_view boleto) {
  // Only one trailing '=' is removed: 43 characters plus '=' passes, plus "==" fails.
  if (boleto.ends_with('=')) boleto.remove_suffix(1);
  if (boleto.size() != 43) return false;
  return std::ranges::all_of(boleto, [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' || ch == '_';
  });
}

registro registro_de(const ResultadoAlta& r) {
  registro salida;
  salida["serial"] = r.serial;
  salida["deviceOwner"] = r.device_owner;
  salida["detalle"] = r.detalle;
  salida["advertencias"] = r.advertencias;
  salida["exentoDeAhorro"] = r.exento_de_ahorro;
  salida["boletoEntregado"] = r.boleto_entregado;
  salida["entregaBoleto"] = texto_de_entrega(r.entrega_boleto);
  return salida;
}

Resultado<ResultadoAlta> ejecutar_alta(const ContextoAdb& c, Entorno& e, const std::string& serial,
                                       bool permitir_varios, const std::string& boleto) {
  using namespace alta;
  // exchange sets the flag and returns its previous value in one step, so of two simultaneous
  // calls exactly one sees false.
  if (ALTA_EN_CURSO.exchange(true)) return fallo(std::string(FALLO_OTRA_ALTA));
  BanderaDeAlta bandera;
  // The program's update sets its flag before it looks at ours, so one of
  // the two always sees the other.
  if (INSTALANDO_ACTUALIZACION) return fallo(std::string(FALLO_ACTUALIZANDO));

  // The serial comes from the page: written as any untrusted value, so it
  // stays one field whatever it holds.
  const std::string campo_serial = " serial=" + valor_de_bitacora(serial);
  registrar_en_bitacora(NivelDiario::info, "alta.inicio" + campo_serial);
  // The phone, resume flag, detail, warnings and agent start empty; instalacion_enviada keeps its
  // default of false.
  Corrida corrida{c, e, serial, permitir_varios, std::string(recortar(boleto)), {}, false, "", {}, {}};
  // A serial that fails serial_valido never reaches correr, so no adb command is given it; it is
  // still logged as a failure.
  auto resultado = serial_valido(serial) ? correr(corrida) : fallo(std::string(FALLO_SERIAL));
  if (!resultado)
    registrar_en_bitacora(NivelDiario::error,
                          "alta.fallo" + campo_serial + " motivo=" + valor_de_bitacora(resultado.error()));
  // Runs after every run that got past both refusals, whether it succeeded or failed.
  olvidar_telefono(serial);
  return resultado;
}
