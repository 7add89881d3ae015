// What a failed install or device-owner run means for the shop operator.
// The phrases are what phones' tools print; the texts are the operator's.
#include "alta_adb.hpp"

namespace {

// Both tables end with the same cut-connection phrases.
const std::vector<std::string_view> CONEXION_CORTADA = {"' not found", "device offline", "closed", "protocol fault",
                                                        "connection reset"};

// First paragraph used when no installation group matches, for example for a time-out or an empty
// description.
constexpr std::string_view INSTALACION_FALLBACK_PROBLEMA = "No se pudo instalar la aplicación en el teléfono.";
// Second paragraph of the installation fallback.
constexpr std::string_view INSTALACION_FALLBACK_QUE_HACER =
    "Probá en este orden: desconectá y volvé a conectar el cable; reiniciá el teléfono; revisá que en Opciones de "
    "desarrollador esté prendido «Instalar vía USB». Si sigue igual, avisale a Brenik: el detalle quedó guardado "
    "en el archivo de diagnóstico.";

// First paragraph used when no device-owner group matches.
constexpr std::string_view DUENO_FALLBACK_PROBLEMA = "No se pudo poner el candado en este teléfono.";
// Second paragraph of the device-owner fallback.
constexpr std::string_view DUENO_FALLBACK_QUE_HACER =
    "Probá en este orden: reiniciá el teléfono y repetí el alta; si falla otra vez, restablecelo de fábrica y, en "
    "el asistente de bienvenida, no inicies sesión en ninguna cuenta. Si sigue igual, avisale a Brenik: el detalle "
    "quedó guardado en el archivo de diagnóstico.";

// Shared advice for the two groups that report an Android version too old, one in each table.
constexpr std::string_view VERSION_DE_ANDROID = "Podés verlo en Ajustes > Acerca del teléfono > Versión de Android.";

// Groups are tried in this order and the first phrase found wins, so user_restricted has to come
// before the unauthorized group. All phrases are lowercase, because only the text is folded. The
// last group is returned by explicar_corte.
TablaDeFallos tabla_de_instalacion() {
  return {
      {{"insufficient_storage", "no space left on device"},
       "El teléfono no tiene espacio libre para instalar la aplicación.",
       "Borrá fotos o aplicaciones hasta liberar unos 200 MB y volvé a intentar."},
      {{"user_restricted", "install_failed_user_restricted"},
       "El teléfono está bloqueando las instalaciones por cable.",
       "En Opciones de desarrollador prendé «Instalar vía USB». En los Xiaomi hay que prender además «Depuración "
       "USB (Ajustes de seguridad)», y para eso el equipo pide la cuenta Mi y un chip con datos."},
      {{"verification", "install_failed_verification_failure"},
       "El verificador de aplicaciones del teléfono está bloqueando la instalación.",
       "En Opciones de desarrollador apagá «Verificar aplicaciones por USB» y volvé a intentar."},
      {{"auto blocker", "autoblocker"},
       "El Bloqueador automático de Samsung está impidiendo la instalación.",
       "Entrá en Ajustes > Seguridad y privacidad > Bloqueador automático y apagalo. Cuando termines el alta lo "
       "podés volver a encender."},
      {{"update_incompatible", "signatures do not match", "version_downgrade"},
       "El teléfono tiene puesta otra versión de nuestra aplicación y no se deja reemplazar.",
       "Desinstalala a mano desde Ajustes > Aplicaciones > Morvasta, y volvé a intentar."},
      {{"older_sdk", "deprecated_sdk_version", "requires newer sdk"},
       "Este teléfono tiene una versión de Android demasiado vieja: hace falta Android 10 o más nuevo.",
       VERSION_DE_ANDROID},
      {{"no_matching_abis", "test_only", "invalid_apk", "failed to stat"},
       "La aplicación que traemos no sirve para este teléfono.",
       "Avisale a Brenik con la marca y el modelo del equipo: hay que prepararle una versión aparte."},
      {{"device unauthorized", "unauthorized"},
       "El teléfono retiró el permiso en medio de la instalación.",
       "Mirá su pantalla y aceptá el cartel de depuración USB, marcando «Permitir siempre desde esta computadora». "
       "Después volvé a empezar el alta."},
      {CONEXION_CORTADA, "Se cortó la conexión con el teléfono mientras se instalaba.",
       "El equipo quedó como estaba. Revisá el cable, probá con otro puerto USB y volvé a empezar el alta."},
  };
}

// The order decides overlapping texts. An accounts message also contains "not allowed to set the
// device owner" but must hit the accounts group first. CONEXION_CORTADA stays last for
// explicar_corte.
TablaDeFallos tabla_de_dueno() {
  return {
      {{"already some accounts", "accounts on the device"},
       "El teléfono tiene una cuenta puesta (Google, Samsung o Mi) y por eso Android no deja instalarle el candado.",
       "Quitá todas las cuentas en Ajustes > Cuentas y volvé a intentar. Si el equipo es usado, lo más seguro es "
       "restablecerlo de fábrica y no iniciar sesión en ninguna cuenta durante el asistente de bienvenida."},
      {{"several users", "already some users", "more than one user"},
       "El teléfono tiene más de un usuario creado, por ejemplo un perfil de invitado, y Android no permite poner el "
       "candado así.",
       "Entrá en Ajustes > Usuarios, borrá todos menos el usuario principal, y volvé a intentar."},
      {{"profile owner", "managed profile", "work profile"},
       "El teléfono tiene un perfil de trabajo de otro sistema de administración.",
       "Quitalo desde Ajustes > Cuentas > Perfil de trabajo > Eliminar. Si no aparece o no se deja borrar, hay que "
       "restablecer el equipo de fábrica."},
      {{"device owner is already set", "already has a device owner", "device owner already"},
       "Este teléfono ya tiene un administrador instalado.",
       "Si es uno nuestro, liberalo primero desde la lista de equipos. Si no, hay que restablecerlo de fábrica y no "
       "iniciar sesión en ninguna cuenta durante el asistente de bienvenida."},
      {{"user already setup", "already been provisioned", "already set-up", "already set up",
        "not allowed to set the device owner"},
       "El teléfono ya terminó su configuración inicial y por eso no permite instalarle el candado.",
       "Hay que restablecerlo de fábrica y, en el asistente de bienvenida, no iniciar sesión en ninguna cuenta ni "
       "conectarse al wifi hasta llegar al final."},
      {{"unknown admin", "bad admin", "component not found", "unknown package"},
       "La aplicación se instaló, pero el teléfono todavía no la reconoce.",
       "Desconectá y volvé a conectar el cable, y empezá el alta de nuevo. Si vuelve a pasar, reiniciá el teléfono "
       "antes de intentarlo."},
      {{"securityexception", "manage_device_admins", "manage_profile_and_device_owners"},
       "El teléfono no nos dejó tocar la administración del equipo. Suele pasar cuando hay abierto un usuario que no "
       "es el principal.",
       "Desbloqueá la pantalla del teléfono, fijate que esté abierto el usuario principal y no el de invitado, y "
       "volvé a intentar."},
      {{"unknown command", "dpm: not found", "inaccessible or not found"},
       "Este teléfono es demasiado viejo para el candado: hace falta Android 10 o más nuevo.",
       VERSION_DE_ANDROID},
      {CONEXION_CORTADA, "Se cortó la conexión con el teléfono justo al final.",
       "Revisá que el cable esté firme en los dos extremos, que el teléfono esté encendido y desbloqueado, y volvé "
       "a empezar el alta."},
  };
}

// Joins problem and advice with a blank line; the tests check that the problem is followed by
// "\n\n".
std::string parrafos(std::string_view problema, std::string_view que_hacer) {
  return std::string(problema) + "\n\n" + std::string(que_hacer);
}

}  // namespace

// The table is built on the first call and kept for the life of the program; callers get a
// reference to that one copy.
const TablaDeFallos& TABLA_DE_INSTALACION() {
  static const TablaDeFallos tabla = tabla_de_instalacion();
  return tabla;
}

const TablaDeFallos& TABLA_DE_DUENO() {
  static const TablaDeFallos tabla = tabla_de_dueno();
  return tabla;
}

// Turns a group into its two-paragraph operator text.
std::string explicacion_de(const GrupoDeFallo& grupo) { return parrafos(grupo.problema, grupo.que_hacer); }

// Tries tables in order and phrases in order, returning the first group whose phrase appears in
// the lowered text; with no hit, empty text included, it returns nullopt. For example, "write
// failed: No Space Left On Device" folds to "...no space left on device" and matches the storage
// group.
std::optional<std::string> clasificar_fallo(std::string_view texto, const TablaDeFallos& tabla) {
  // Every phrase is ASCII, so folding ASCII letters is enough.
  const std::string minusculas = minusculas_ascii(texto);
  for (const GrupoDeFallo& grupo : tabla)
    for (std::string_view frase : grupo.frases)
      if (minusculas.find(frase) != std::string::npos) return explicacion_de(grupo);
  return std::nullopt;
}

// Any text that no group recognizes gets the fixed installation fallback.
std::string explicar_fallo_de_instalacion(std::string_view descripcion) {
  return clasificar_fallo(descripcion, TABLA_DE_INSTALACION())
      .value_or(parrafos(INSTALACION_FALLBACK_PROBLEMA, INSTALACION_FALLBACK_QUE_HACER));
}

// Returns the table's last group, which needs a non-empty table; in both tables shown that group
// holds the cut-connection phrases.
std::string explicar_corte(const TablaDeFallos& tabla) { return explicacion_de(tabla.back()); }

// Same as the installation case, with the device-owner table and its own fallback.
std::string explicar_fallo_de_dueno(std::string_view descripcion) {
  return clasificar_fallo(descripcion, TABLA_DE_DUENO())
      .value_or(parrafos(DUENO_FALLBACK_PROBLEMA, DUENO_FALLBACK_QUE_HACER));
}
