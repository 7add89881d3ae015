// The cable pulled at every command line of an enrolment, through the real
// client and the simulated phone: before the phone carried the command out
// or after, back in a few seconds or only after the program stopped
// waiting, on a current phone and on an Android 7 one (no shell protocol,
// packages pushed). Then the other ways a command that changes the phone
// goes wrong: it hangs to its limit, the phone withdraws its permission,
// the tool itself cannot be started, and the cable pulled at the undo
// after a lock that did not hold. Each row checks what the phone was sent
// (never a removal while it was away, nor to a phone it owns), what the run
// says of it, and that the advice, followed, ends in a finished enrolment.
// The rows of the last steps and of the other ways also check, word for
// word, the stages the operator saw, the cable log and the failure or the
// warnings.
#include "alta.hpp"
#include "prueba_telefonos.hpp"

namespace barrido_test {

namespace {

using namespace std::chrono_literals;
using prueba::BOLETO;
using prueba::ConAgente;
using prueba::S;
using simulador::Simulador;
using simulador::TipoFalla;

// A new attempt asks the back end for a new ticket.
const std::string OTRO_BOLETO = "Qm2-Lp5vRt9yWb3nHc7kJd1fGs4aUe6iOo0qPz-Zx8_";

// Off the bus, or on it but not usable ("unauthorized").
bool ausente(const Simulador& sim) {
  auto t = sim.telefono(S);
  return t && t->estado != "device";
}

// The program's pauses on the simulator's clock. While the phone is away
// each lasts 10 s, so a 90-second wait takes nine lookups, not a hundred, and
// the undo's 30-second wait still sees a phone back after 5.
class PausasSinTelefono : public Reloj {
 public:
  PausasSinTelefono(apoyo::RelojFalso& base, const Simulador& sim) : base_(base), sim_(sim) {}
  std::int64_t ahora_ms() const override { return base_.ahora_ms(); }
  std::int64_t monotono_ms() const override { return base_.monotono_ms(); }
  void dormir(std::chrono::milliseconds d) override {
    base_.dormir(d);
    if (ausente(sim_) && d < 10s) base_.avanzar(10s - d);
  }

 private:
  apoyo::RelojFalso& base_;
  const Simulador& sim_;
};

// The runs' clock: it stands still while the client works, so every run
// ends by itself. While the client waits for the absent phone (the legacy
// install and uninstall do), time runs for the phone too, in steps that
// stop at its return, so the client's wait ends as it would or the run
// reaches its limit. A hung command runs to its limit, the phone's time
// running along.
class ClienteQueAguarda : public Reloj {
 public:
  ClienteQueAguarda(apoyo::RelojFalso& telefono, const Simulador& sim) : telefono_(telefono), sim_(sim) {}
  std::int64_t ahora_ms() const override { return ms_; }
  std::int64_t monotono_ms() const override { return ms_; }
  void dormir(std::chrono::milliseconds d) override {
    std::this_thread::sleep_for(std::min(d, 20ms));
    if (sim_.colgadas() > 0) {
      telefono_.avanzar(10s);
      ms_ += 10'000;
      return;
    }
    if (sim_.aguardando() == 0) return;
    auto t = sim_.telefono(S);
    if (!t || t->estado != "ausente") return;
    std::int64_t paso = 10'000;
    if (t->vuelve_en_ms) paso = std::min(paso, *t->vuelve_en_ms - telefono_.monotono_ms());
    if (paso <= 0) return;
    telefono_.avanzar(std::chrono::milliseconds(paso));
    ms_ += paso;
  }

 private:
  apoyo::RelojFalso& telefono_;
  const Simulador& sim_;
  std::atomic<std::int64_t> ms_{0};
};

// One command line of the run: the start of what the phone is asked, and
// how many such requests come before it in the run.
struct Orden {
  std::string nombre, prefijo;
  int saltar = 0;
  bool cambia = false;     // it changes the phone: carried out or not are two rows
  bool sondeo = false;     // part of the probe before anything changes
  std::string etapa = "";  // the stage that sends it, for the faults a stage brings
  std::uint64_t limite_s = 0;
  std::vector<simulador::Falla> antes = {};  // what the phone does before it
};

const std::vector<Orden> SONDEO = {
    {"Eco", "echo ok", 0, false, true},
    {"Fabricante", "getprop ro.product.manufacturer", 0, false, true},
    {"Modelo", "getprop ro.product.marketname", 0, false, true},
    {"VersionDeAndroid", "getprop ro.build.version.release", 0, false, true},
    {"PaquetesAlSondear", "pm list packages", 0, false, true},
    {"DuenoAlSondear", "dumpsys device_policy", 0, false, true},
    {"Bateria", "dumpsys battery", 0, false, true},
};
const Orden OEM = {"DesbloqueoDeOem", "settings get global oem_unlock_allowed"};
const Orden INSTALAR = {"Instalar", "cmd package 'install'", 0, true, false, "instalando", 300};
const std::vector<Orden> INSTALAR_ANDROID_7 = {{"Copiar", "sync:", 0, true},
                                               {"Instalar", "pm 'install'", 0, true},
                                               {"BorrarCopia", "rm '/data/local/tmp/", 0, true}};
const Orden DUENO = {"Dueno", "dpm set-device-owner", 0, true, false, "haciendo-dueno", 120};
const std::vector<Orden> DESPUES_DEL_DUENO = {
    {"PaquetesAlVerificar", "pm list packages"},
    {"DuenoAlVerificar", "dumpsys device_policy"},
    {"Boleto", "am broadcast", 0, true, false, "entregando-boleto", 60},
    {"Eximir", "dumpsys deviceidle whitelist +", 0, true},
    {"LeerExentos", "dumpsys deviceidle whitelist", 1},
};

// How the command goes wrong. The cable pulled, or the command hung to its
// limit (the phone away for `ausencia_s`, or staying with 0), as the phone
// gets it; the phone asking for its permission again (granted after
// `ausencia_s`) or the tool no longer starting, as the stage that sends it
// begins.
enum class Falla { cable, colgado, sin_permiso, sin_adb };

// The removal of an agent whose lock did not hold: the device-owner
// command said Success and did nothing.
const Orden DESHACER_TRAS_VERIFICAR = {"DeshacerTrasVerificar",
                                       "cmd package 'uninstall'",
                                       0,
                                       true,
                                       false,
                                       "",
                                       60,
                                       {{S, "dpm set-device-owner", TipoFalla::salida,
                                         "Success: Device owner set to package "
                                         "ComponentInfo{work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver}\n",
                                         "", 0}}};

struct Caso {
  Orden orden;
  bool android_7;
  bool hecho;  // the phone carried the command out before the cable went
  int ausencia_s;
  Falla falla = Falla::cable;
};

std::string nombre_de(Falla f) {
  switch (f) {
    case Falla::cable:
      return "";
    case Falla::colgado:
      return "_Colgado";
    case Falla::sin_permiso:
      return "_SinPermiso";
    case Falla::sin_adb:
      return "_SinAdb";
  }
  return "";
}

std::string nombre_de(const Caso& c) {
  return std::string(c.android_7 ? "Android7" : "Actual") + "_" + c.orden.nombre + nombre_de(c.falla) +
         (c.hecho ? "_Hecho" : "_SinHacer") + "_Vuelve" + std::to_string(c.ausencia_s);
}

[[maybe_unused]] void PrintTo(const Caso& c, std::ostream* os) { *os << nombre_de(c); }

// Every line on the current phone; on Android 7 the lines that take
// another road there: the pushed install, and the device owner whose undo
// the client runs as a legacy removal. (Its shell commands end a cut
// stream as the current phone's do.) A command that changes nothing is
// one row whether or not it ran.
std::vector<Caso> casos() {
  std::vector<Orden> actual = SONDEO;
  actual.insert(actual.end(), {OEM, INSTALAR, DUENO});
  actual.insert(actual.end(), DESPUES_DEL_DUENO.begin(), DESPUES_DEL_DUENO.end());
  std::vector<Orden> android_7 = INSTALAR_ANDROID_7;
  android_7.push_back(DUENO);
  std::vector<Caso> r;
  for (bool es_7 : {false, true})
    for (const Orden& o : es_7 ? android_7 : actual)
      for (bool hecho : {false, true})
        for (int ausencia : {5, 120})
          if (o.cambia || !hecho) r.push_back({o, es_7, hecho, ausencia});
  // The other ways, on the current phone.
  for (const Orden& o : {INSTALAR, DUENO})
    for (bool hecho : {false, true})
      for (int ausencia : {0, 400}) r.push_back({o, false, hecho, ausencia, Falla::colgado});
  for (const Orden& o : {INSTALAR, DUENO, DESPUES_DEL_DUENO[2]})
    for (int ausencia : {5, 150}) r.push_back({o, false, false, ausencia, Falla::sin_permiso});
  for (const Orden& o : {INSTALAR, DUENO}) r.push_back({o, false, false, 0, Falla::sin_adb});
  for (bool hecho : {false, true})
    for (int ausencia : {5, 120}) r.push_back({DESHACER_TRAS_VERIFICAR, false, hecho, ausencia});
  return r;
}

bool contiene(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

// What a row's run tells: the stages ("etapa/intento texto"), the cable
// log (a line ending in "…" is a prefix) and the failure text, or the
// warnings of a run that ends enrolled.
struct LoQueSeDice {
  std::vector<const alta::Etapa*> etapas;
  std::vector<std::string> lineas;
  std::optional<std::string> fallo;
  std::vector<std::string> avisos;
};

const std::string INICIO = "alta.inicio serial=R58N123ABC";
const std::string EQUIPO = "alta.equipo marca=\"samsung Galaxy A52\" android=13 bateria=Some(85) retomar=false";
const std::string EQUIPO_7 = "alta.equipo marca=\"samsung Galaxy A52\" android=7.1.2 bateria=Some(85) retomar=false";
const std::string FALLO = "alta.fallo serial=R58N123ABC motivo=…";
const std::string SIN_VERIFICAR = "No se pudo comprobar el candado contra el teléfono.";
const std::string SIN_ENLAZAR =
    "El teléfono quedó administrado pero todavía no se enlazó con tu negocio. Dejá el cable puesto y volvé a darlo "
    "de alta: se retoma desde donde quedó, sin borrar nada.";
const std::string SIN_EXENCION =
    "No se pudo sacar la aplicación del ahorro de energía de Android. El equipo queda administrado igual, pero cuando "
    "pase horas guardado y sin usar puede tardar mucho más en recibir una orden. Si podés, volvé a darlo de alta con "
    "el teléfono conectado.";
// The device-owner step cut, the phone away past the wait: the undo found
// no phone, so the agent may still be there.
const std::string CORTE_EN_EL_DUENO =
    "Se cortó la conexión con el teléfono justo al final.\n\nRevisá que el cable esté firme en los dos extremos, que "
    "el teléfono esté encendido y desbloqueado, y volvé a empezar el alta.\n\nOjo: la aplicación quedó instalada en "
    "el teléfono y no se pudo quitar. No hace nada así, y el próximo intento de alta la limpia sola.";

const LoQueSeDice DUENO_SIN_VOLVER = {
    {&alta::REVISANDO, &alta::INSTALANDO, &alta::HACIENDO_DUENO, &alta::ESPERANDO_CABLE_AL_FINAL, &alta::DESHACIENDO},
    {INICIO, EQUIPO, "alta.dueno intento=1 error=…", "alta.deshacer limpio=false", FALLO},
    CORTE_EN_EL_DUENO,
    {}};
const LoQueSeDice DUENO_SIN_VOLVER_7 = {
    DUENO_SIN_VOLVER.etapas,
    {INICIO, EQUIPO_7, "alta.dueno intento=1 error=…", "alta.deshacer limpio=false", FALLO},
    CORTE_EN_EL_DUENO,
    {}};
// A verification read cut short is an unreadable listing; the ticket waits
// for the phone.
const LoQueSeDice VERIFICACION_CORTADA = {
    {&alta::REVISANDO, &alta::INSTALANDO, &alta::HACIENDO_DUENO, &alta::VERIFICANDO, &alta::ENTREGANDO_BOLETO,
     &alta::ESPERANDO_CABLE, &alta::ENTREGANDO_BOLETO, &alta::AHORRO_DE_ENERGIA},
    {INICIO, EQUIPO, "alta.boleto intento=1 error=…", "alta.boleto intento=2 resultado=1 entrega=entregado",
     "alta.ahorro_energia exento=true", "alta.ok serial=R58N123ABC boleto=entregado avisos=\"" + SIN_VERIFICAR + "\""},
    std::nullopt,
    {SIN_VERIFICAR}};
const LoQueSeDice VERIFICACION_CORTADA_SIN_VOLVER = {
    {&alta::REVISANDO, &alta::INSTALANDO, &alta::HACIENDO_DUENO, &alta::VERIFICANDO, &alta::ENTREGANDO_BOLETO,
     &alta::ESPERANDO_CABLE, &alta::AHORRO_DE_ENERGIA},
    {INICIO, EQUIPO, "alta.boleto intento=1 error=…", "alta.ahorro_energia exento=false",
     "alta.ok serial=R58N123ABC boleto=sin-respuesta avisos=\"" + SIN_VERIFICAR + " / " + SIN_ENLAZAR + " / " +
         SIN_EXENCION + "\""},
    std::nullopt,
    {SIN_VERIFICAR, SIN_ENLAZAR, SIN_EXENCION}};

const std::string OK = "alta.ok serial=R58N123ABC boleto=entregado avisos=";
const std::string ENTREGADO = "alta.boleto intento=1 resultado=1 entrega=entregado";
const std::string EXENTO = "alta.ahorro_energia exento=true";
const std::string CABLE = "Se cortó el cable durante la instalación y se pudo continuar.";
const std::string NO_VOLVIO =
    "Se cortó la conexión con el teléfono y no volvió.\n\nEl teléfono quedó como estaba, no le pasó nada. Revisá el "
    "cable, fijate que el equipo esté encendido y volvé a empezar el alta.";
// Once the install reached the phone, the agent may be on it.
const std::string NO_VOLVIO_TRAS_ENVIAR =
    "Se cortó la conexión con el teléfono y no volvió.\n\nRevisá el cable, fijate que el equipo esté encendido y "
    "volvé a empezar el alta.\n\nOjo: la aplicación quedó instalada en el teléfono y no se pudo quitar. No hace nada "
    "así, y el próximo intento de alta la limpia sola.";
const std::string SIN_PERMISO =
    "\"error: device unauthorized. This adb server's $ADB_VENDOR_KEYS is not set Try 'adb kill-server' if that seems "
    "wrong. Otherwise check for a confirmation dialog on your device.\"";
// The install's client says it twice, the second time as the tool.
const std::string SIN_PERMISO_AL_INSTALAR =
    "\"Performing Push Install adb: error: failed to get feature set: device unauthorized. This adb server's "
    "$ADB_VENDOR_KEYS is not set Try 'adb kill-server' if that seems wrong. Otherwise check for a confirmation dialog "
    "on your device. error: device unauthorized. This adb server's $ADB_VENDOR_KEYS is not set Try 'adb kill-server' "
    "if that seems wrong. Otherwise check for a confirmation dialog on your device.\"";
// How the client tells a cut install (the package's path, then nothing
// from the phone) and a cut push of an old phone.
const std::string CORTE_AL_INSTALAR = "\"Performing Streamed Install adb: failed to install …";
const std::string CORTE_AL_COPIAR = "\"Performing Push Install adb: error: failed to copy …";
const std::string SIN_ADB = "\"no se pudo ejecutar adb: adb: No such file or directory\"";
const std::vector<const alta::Etapa*> HASTA_EL_DUENO = {&alta::REVISANDO, &alta::INSTALANDO, &alta::HACIENDO_DUENO};
const std::vector<const alta::Etapa*> DESDE_VERIFICAR = {&alta::VERIFICANDO, &alta::ENTREGANDO_BOLETO,
                                                         &alta::AHORRO_DE_ENERGIA};
std::vector<const alta::Etapa*> etapas(std::vector<const alta::Etapa*> a, const std::vector<const alta::Etapa*>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The install lost its phone, which came back within the wait: once more.
LoQueSeDice instalacion_que_vuelve(const std::string& error) {
  return {
      etapas({&alta::REVISANDO, &alta::INSTALANDO, &alta::ESPERANDO_CABLE, &alta::REINSTALANDO, &alta::HACIENDO_DUENO},
             DESDE_VERIFICAR),
      {INICIO, EQUIPO, "alta.instalacion intento=1 error=" + error, ENTREGADO, EXENTO, OK + "\"" + CABLE + "\""},
      std::nullopt,
      {CABLE}};
}
LoQueSeDice instalacion_sin_volver(const std::string& error, bool enviada = false, const std::string& equipo = EQUIPO) {
  return {{&alta::REVISANDO, &alta::INSTALANDO, &alta::ESPERANDO_CABLE},
          {INICIO, equipo, "alta.instalacion intento=1 error=" + error, FALLO},
          enviada ? NO_VOLVIO_TRAS_ENVIAR : NO_VOLVIO,
          {}};
}
// The device owner lost its phone, which came back within the wait.
LoQueSeDice dueno_que_vuelve(const std::string& error, bool ya_era_dueno) {
  std::vector<std::string> lineas = {INICIO, EQUIPO, "alta.dueno intento=1 error=" + error};
  if (ya_era_dueno) lineas.push_back("alta.dueno ya_era_dueno");
  lineas.insert(lineas.end(), {ENTREGADO, EXENTO, OK});
  return {etapas(etapas(HASTA_EL_DUENO, {&alta::ESPERANDO_CABLE_AL_FINAL, &alta::HACIENDO_DUENO}), DESDE_VERIFICAR),
          lineas,
          std::nullopt,
          {}};
}
// The device owner failed and the phone was not there for the undo: the
// owner explanation of the failure, and the agent may still be there.
LoQueSeDice dueno_sin_deshacer(const std::string& error, bool esperado) {
  std::vector<const alta::Etapa*> e = HASTA_EL_DUENO;
  if (esperado) e.push_back(&alta::ESPERANDO_CABLE_AL_FINAL);
  e.push_back(&alta::DESHACIENDO);
  return {e,
          {INICIO, EQUIPO, "alta.dueno intento=1 error=" + error, "alta.deshacer limpio=false", FALLO},
          explicar_fallo_de_dueno("") + std::string(alta::FALLO_QUEDO_INSTALADA),
          {}};
}
// The lock did not hold, and the cable went at the undo's removal.
LoQueSeDice sin_candado(bool limpio) {
  return {etapas(HASTA_EL_DUENO, {&alta::VERIFICANDO}),
          {INICIO, EQUIPO, "alta.verificacion inesperada estado=Suelto", FALLO},
          alta::fallo_sin_candado(limpio),
          {}};
}

// The rows told word for word, by name.
const std::map<std::string, LoQueSeDice, std::less<>>& LO_QUE_SE_DICE() {
  static const std::map<std::string, LoQueSeDice, std::less<>> filas = {
      {"Actual_Dueno_SinHacer_Vuelve120", DUENO_SIN_VOLVER},
      {"Actual_Dueno_Hecho_Vuelve120", DUENO_SIN_VOLVER},
      {"Android7_Dueno_SinHacer_Vuelve120", DUENO_SIN_VOLVER_7},
      {"Android7_Dueno_Hecho_Vuelve120", DUENO_SIN_VOLVER_7},
      // Back in time, a phone that took the command is ours: the lock stays.
      {"Actual_Dueno_Hecho_Vuelve5",
       {{&alta::REVISANDO, &alta::INSTALANDO, &alta::HACIENDO_DUENO, &alta::ESPERANDO_CABLE_AL_FINAL,
         &alta::HACIENDO_DUENO, &alta::VERIFICANDO, &alta::ENTREGANDO_BOLETO, &alta::AHORRO_DE_ENERGIA},
        {INICIO, EQUIPO, "alta.dueno intento=1 error=…", "alta.dueno ya_era_dueno",
         "alta.boleto intento=1 resultado=1 entrega=entregado", "alta.ahorro_energia exento=true",
         "alta.ok serial=R58N123ABC boleto=entregado avisos="},
        std::nullopt,
        {}}},
      {"Actual_PaquetesAlVerificar_SinHacer_Vuelve5", VERIFICACION_CORTADA},
      {"Actual_DuenoAlVerificar_SinHacer_Vuelve5", VERIFICACION_CORTADA},
      {"Actual_PaquetesAlVerificar_SinHacer_Vuelve120", VERIFICACION_CORTADA_SIN_VOLVER},
      {"Actual_DuenoAlVerificar_SinHacer_Vuelve120", VERIFICACION_CORTADA_SIN_VOLVER},
      // Not back in time: an install that reached the phone may have left
      // the agent on it; one that found no phone to send to (a withdrawn
      // permission, below) left the phone as it was.
      {"Actual_Instalar_SinHacer_Vuelve120", instalacion_sin_volver(CORTE_AL_INSTALAR, true)},
      {"Actual_Instalar_Hecho_Vuelve120", instalacion_sin_volver(CORTE_AL_INSTALAR, true)},
      // An old phone's push that failed never reached its package manager.
      {"Android7_Copiar_SinHacer_Vuelve120", instalacion_sin_volver(CORTE_AL_COPIAR, false, EQUIPO_7)},
      {"Android7_Copiar_Hecho_Vuelve120", instalacion_sin_volver(CORTE_AL_COPIAR, false, EQUIPO_7)},
      // Every time-out is a lost connection: the phone is waited for.
      {"Actual_Instalar_Colgado_SinHacer_Vuelve0", instalacion_que_vuelve("\"adb no respondio en 300 segundos\"")},
      {"Actual_Instalar_Colgado_Hecho_Vuelve0", instalacion_que_vuelve("\"adb no respondio en 300 segundos\"")},
      {"Actual_Instalar_Colgado_SinHacer_Vuelve400",
       instalacion_sin_volver("\"adb no respondio en 300 segundos\"", true)},
      {"Actual_Dueno_Colgado_SinHacer_Vuelve0", dueno_que_vuelve("\"adb no respondio en 120 segundos\"", false)},
      {"Actual_Dueno_Colgado_Hecho_Vuelve0", dueno_que_vuelve("\"adb no respondio en 120 segundos\"", true)},
      {"Actual_Dueno_Colgado_SinHacer_Vuelve400", dueno_sin_deshacer("\"adb no respondio en 120 segundos\"", true)},
      {"Actual_Dueno_Colgado_Hecho_Vuelve400", dueno_sin_deshacer("\"adb no respondio en 120 segundos\"", true)},
      // So is a withdrawn permission: the operator may allow the computer
      // while the phone is waited for.
      {"Actual_Instalar_SinPermiso_SinHacer_Vuelve5", instalacion_que_vuelve(SIN_PERMISO_AL_INSTALAR)},
      {"Actual_Instalar_SinPermiso_SinHacer_Vuelve150", instalacion_sin_volver(SIN_PERMISO_AL_INSTALAR)},
      {"Actual_Dueno_SinPermiso_SinHacer_Vuelve5", dueno_que_vuelve(SIN_PERMISO, false)},
      {"Actual_Dueno_SinPermiso_SinHacer_Vuelve150", dueno_sin_deshacer(SIN_PERMISO, true)},
      {"Actual_Boleto_SinPermiso_SinHacer_Vuelve5",
       {etapas(HASTA_EL_DUENO, {&alta::VERIFICANDO, &alta::ENTREGANDO_BOLETO, &alta::ESPERANDO_CABLE,
                                &alta::ENTREGANDO_BOLETO, &alta::AHORRO_DE_ENERGIA}),
        {INICIO, EQUIPO, "alta.boleto intento=1 error=" + SIN_PERMISO,
         "alta.boleto intento=2 resultado=1 entrega=entregado", EXENTO, OK},
        std::nullopt,
        {}}},
      // Still not allowed when the wait ends: the ticket stays undelivered.
      {"Actual_Boleto_SinPermiso_SinHacer_Vuelve150",
       {etapas(HASTA_EL_DUENO,
               {&alta::VERIFICANDO, &alta::ENTREGANDO_BOLETO, &alta::ESPERANDO_CABLE, &alta::AHORRO_DE_ENERGIA}),
        {INICIO, EQUIPO, "alta.boleto intento=1 error=" + SIN_PERMISO, "alta.ahorro_energia exento=false",
         "alta.ok serial=R58N123ABC boleto=sin-respuesta avisos=\"" + SIN_ENLAZAR + " / " + SIN_EXENCION + "\""},
        std::nullopt,
        {SIN_ENLAZAR, SIN_EXENCION}}},
      // A tool that cannot be started says nothing of the phone: no wait,
      // and the step's own explanation.
      {"Actual_Instalar_SinAdb_SinHacer_Vuelve0",
       {{&alta::REVISANDO, &alta::INSTALANDO},
        {INICIO, EQUIPO, "alta.instalacion intento=1 error=" + SIN_ADB, FALLO},
        explicar_fallo_de_instalacion(""),
        {}}},
      {"Actual_Dueno_SinAdb_SinHacer_Vuelve0", dueno_sin_deshacer(SIN_ADB, false)},
      // An undo that finds no phone did not leave it clean.
      {"Actual_DeshacerTrasVerificar_SinHacer_Vuelve5", sin_candado(true)},
      {"Actual_DeshacerTrasVerificar_Hecho_Vuelve5", sin_candado(true)},
      {"Actual_DeshacerTrasVerificar_SinHacer_Vuelve120", sin_candado(false)},
      {"Actual_DeshacerTrasVerificar_Hecho_Vuelve120", sin_candado(false)},
  };
  return filas;
}

class Barrido : public ConAgente, public ::testing::WithParamInterface<Caso> {
 protected:
  void SetUp() override {
    ConAgente::SetUp();
    DIARIO_ACTIVO = false;
    INSTALANDO_ACTUALIZACION = false;
  }

  // A phone is enrolled when our agent owns it, it is registered and it
  // is out of the battery optimisation.
  void terminado(const std::string& que) const {
    auto t = sim.telefono(S);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->dueno, simulador::PAQUETE_AGENTE) << que;
    EXPECT_TRUE(t->version_agente) << que;
    EXPECT_TRUE(t->agente.registrado) << que;
    EXPECT_TRUE(std::ranges::find(t->exentos, simulador::PAQUETE_AGENTE) != t->exentos.end()) << que;
  }

  // No removal reached the phone from a client that had waited for it to
  // come back, and none reached it while our agent was its device owner.
  void sin_quitar_a_ciegas() const {
    bool aguardo = false;
    for (const auto& p : sim.transcripcion()) {
      if (contiene(p.servicio, "wait-for-")) {
        aguardo = true;
        continue;
      }
      if (p.serial != S) continue;
      EXPECT_FALSE(aguardo && contiene(p.servicio, "uninstall")) << "sent while the phone was away: " << p.servicio;
      aguardo = false;
    }
    EXPECT_EQ(sim.telefono(S)->desinstalaciones_negadas, 0);
  }

  // What the watcher's probe leaves in the cache for the phone it has just
  // seen, so that the run's own probe asks it nothing but the listing.
  void visto_por_el_vigilante() const {
    const simulador::Telefono t = *sim.telefono(S);
    EntradaDeCache e;
    e.fabricante = t.fabricante;
    e.modelo = !t.nombre_comercial.empty() ? t.nombre_comercial : t.modelo;
    e.version_android = t.version_android;
    e.estado = "device";
    if (t.dueno == simulador::PAQUETE_AGENTE) {
      e.estado_agente = {EstadoAgente::Nuestro, ""};
      e.version_agente = t.version_agente;
    } else if (!t.dueno.empty()) {
      e.estado_agente = {EstadoAgente::Ajeno, t.dueno};
    } else {
      e.estado_agente = {t.version_agente ? EstadoAgente::Suelto : EstadoAgente::Limpio, ""};
    }
    e.bateria = static_cast<std::uint8_t>(t.bateria);
    e.respondio = true;
    e.desde = e.consultado = esperas.monotono_ms();
    CACHE_DE_TELEFONOS().guardar(S, e);
  }

  // What the window does for a new attempt: a phone of this business that
  // is already registered gets only the battery exemption; any other is
  // enrolled again, resuming where the last run stopped.
  void intentar_de_nuevo() {
    visto_por_el_vigilante();
    const bool nuestro = sim.telefono(S)->dueno == simulador::PAQUETE_AGENTE;
    auto consulta = nuestro ? consultar_alta_en_agente(cb, S) : std::expected<ConsultaAlta, ErrorAdb>{};
    if (nuestro && consulta && consulta->estado == "registrado") {
      auto exento = reintentar_exencion_de_ahorro(cb, S);
      ASSERT_TRUE(exento) << exento.error();
      EXPECT_TRUE(*exento);
      return;
    }
    auto r = ejecutar_alta(cb, entorno, S, false, OTRO_BOLETO);
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r->exento_de_ahorro);
  }

  // How many requests the phone got for the command line that begins with
  // `prefijo` (after its service's name: "shell,v2,raw:", "exec:").
  int pedidos_de(std::string_view prefijo) const {
    int n = 0;
    for (const auto& p : sim.transcripcion()) {
      const std::string_view servicio = p.servicio;
      const auto dos_puntos = servicio.find(':');
      if (p.serial == S && (servicio.starts_with(prefijo) || (dos_puntos != std::string_view::npos &&
                                                              servicio.substr(dos_puntos + 1).starts_with(prefijo))))
        ++n;
    }
    return n;
  }

  // The stages, the cable log and the answer of the run, as `dicho` tells them.
  void comparar(const LoQueSeDice& dicho, const Resultado<ResultadoAlta>& r) const {
    std::vector<std::string> vistas, esperadas;
    for (const auto& e : entorno.todos())
      vistas.push_back(std::string(e.datos["etapa"]) + "/" + std::to_string(int(e.datos["intento"])) + " " +
                       std::string(e.datos["texto"]));
    std::map<std::string, int> intentos;
    for (const alta::Etapa* etapa : dicho.etapas)
      esperadas.push_back(std::string(etapa->etapa) + "/" + std::to_string(++intentos[std::string(etapa->etapa)]) +
                          " " + std::string(etapa->texto));
    EXPECT_EQ(vistas, esperadas);

    const auto lineas = lineas_de_bitacora();
    EXPECT_EQ(lineas.size(), dicho.lineas.size()) << ::testing::PrintToString(lineas);
    for (std::size_t i = 0; i < std::min(lineas.size(), dicho.lineas.size()); ++i) {
      const std::string& e = dicho.lineas[i];
      if (e.ends_with("…"))
        EXPECT_TRUE(lineas[i].starts_with(e.substr(0, e.size() - std::string_view("…").size()))) << lineas[i];
      else EXPECT_EQ(lineas[i], e);
    }

    if (dicho.fallo) {
      ASSERT_FALSE(r) << volcar(registro_de(*r));
      EXPECT_EQ(r.error(), *dicho.fallo);
    } else {
      ASSERT_TRUE(r) << r.error();
      EXPECT_EQ(r->advertencias, dicho.avisos);
    }
  }

  prueba::Eventos entorno;
  PausasSinTelefono pausas_sin_telefono{esperas, sim};
  ClienteQueAguarda cliente{esperas, sim};
  ContextoAdb cb{RECURSOS_DE_PRUEBA, &cliente, &pausas_sin_telefono};
};

TEST_P(Barrido, CableCortado) {
  const Caso& caso = GetParam();
  agregar([&](simulador::Telefono& t) {
    if (caso.android_7) t.protocolo_antiguo = true, t.version_android = "7.1.2";
  });
  for (const auto& f : caso.orden.antes) sim.programar_falla(f);
  const bool al_pedir = caso.falla == Falla::cable || caso.falla == Falla::colgado;
  if (al_pedir) {
    simulador::Falla corte{S, caso.orden.prefijo, caso.falla == Falla::cable ? TipoFalla::corte : TipoFalla::cuelgue};
    corte.ausencia = caso.ausencia_s;
    corte.ejecuta = caso.hecho;
    corte.saltar = caso.orden.saltar;
    sim.programar_falla(corte);
  }
  // The faults a stage brings, as it begins.
  apoyo::CarpetaTemporal sin_programas;
  std::optional<apoyo::VariableDeEntorno> sin_adb;
  bool llego = false;
  entorno.gancho = [&](std::string_view, const registro& d) {
    if (al_pedir || llego || d["etapa"] != caso.orden.etapa) return;
    llego = true;
    if (caso.falla == Falla::sin_adb) sin_adb.emplace("PATH", sin_programas.ruta().string());
    if (caso.falla == Falla::sin_permiso)
      sim.cambiar(S, [&](simulador::Telefono& t) {
        t.estado = "unauthorized";
        t.vuelve_en_ms = esperas.monotono_ms() + std::int64_t{caso.ausencia_s} * 1000;
        t.vuelve_como = "device";
      });
  };
  if (!caso.orden.sondeo) visto_por_el_vigilante();

  const std::int64_t inicio = esperas.monotono_ms();
  auto r = ejecutar_alta(cb, entorno, S, false, BOLETO);
  const std::int64_t duracion_s = (esperas.monotono_ms() - inicio) / 1000;
  entorno.gancho = nullptr;
  sin_adb.reset();
  if (al_pedir) {
    EXPECT_GT(pedidos_de(caso.orden.prefijo), caso.orden.saltar) << "the run never reached " << caso.orden.prefijo;
  } else {
    EXPECT_TRUE(llego) << "the run never reached " << caso.orden.etapa;
  }
  if (auto dicho = LO_QUE_SE_DICE().find(nombre_de(caso)); dicho != LO_QUE_SE_DICE().end()) comparar(dicho->second, r);
  esperas.avanzar(std::chrono::seconds(caso.ausencia_s));
  ASSERT_FALSE(ausente(sim)) << "the cable was never pulled at " << caso.orden.prefijo;

  // The program waits 90 s for a phone, once; the client's own wait for
  // it may come first. A hung command first runs to its limit.
  const std::int64_t colgado_s = caso.falla == Falla::colgado ? static_cast<std::int64_t>(caso.orden.limite_s) : 0;
  EXPECT_LE(duracion_s, std::max(caso.ausencia_s, 90) + colgado_s + 15);
  sin_quitar_a_ciegas();
  if (r) {
    EXPECT_EQ(sim.telefono(S)->dueno, simulador::PAQUETE_AGENTE) << "reported enrolled without the lock";
    // A phone back within the wait was asked again: the exemption is as said.
    auto exentos = sim.telefono(S)->exentos;
    const bool exento = std::ranges::find(exentos, simulador::PAQUETE_AGENTE) != exentos.end();
    if (caso.ausencia_s < 90) {
      EXPECT_EQ(r->exento_de_ahorro, exento);
    }
  } else if (caso.falla == Falla::cable) {
    // A pulled cable is never a failure nobody can explain.
    EXPECT_FALSE(r.error() == explicar_fallo_de_instalacion("") || r.error() == explicar_fallo_de_dueno(""))
        << r.error();
  }

  // The advice followed: a new attempt after a failure or an unlinked
  // phone, the closing screen's exemption retry after a missing exemption.
  if (!r || (!r->boleto_entregado && r->entrega_boleto != ResultadoEntrega::ya_registrado)) {
    intentar_de_nuevo();
  } else if (!r->exento_de_ahorro) {
    auto exento = reintentar_exencion_de_ahorro(cb, S);
    ASSERT_TRUE(exento) << exento.error();
    EXPECT_TRUE(*exento);
  }
  terminado(r ? "after: " + volcar(registro_de(*r)) : "after: " + r.error());
  sin_quitar_a_ciegas();
}

INSTANTIATE_TEST_SUITE_P(Tabla, Barrido, ::testing::ValuesIn(casos()),
                         [](const auto& info) { return nombre_de(info.param); });

}  // namespace

}  // namespace barrido_test
