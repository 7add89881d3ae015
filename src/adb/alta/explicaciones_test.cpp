// What a failed install or device-owner run tells the operator, and the
// rules that decide a retry: without -g, after a version conflict, and by
// the kind of failure.
#include <gtest/gtest.h>

#include "adb.hpp"

namespace explicaciones_test {

namespace {

struct Explicacion {
  std::string nombre;
  std::string descripcion;
  // An empty value means the case expects the fallback, that is, no group matched.
  std::string problema;  // the first paragraph expected
};

const std::string CORTE_INSTALANDO = "Se cortó la conexión con el teléfono mientras se instalaba.";
// Compared whole, so any change to either fallback paragraph has to be made here too.
const std::string FALLBACK_INSTALACION =
    "No se pudo instalar la aplicación en el teléfono.\n\nProbá en este orden: desconectá y volvé a conectar el "
    "cable; reiniciá el teléfono; revisá que en Opciones de desarrollador esté prendido «Instalar vía USB». Si "
    "sigue igual, avisale a Brenik: el detalle quedó guardado en el archivo de diagnóstico.";
// The full two paragraphs of the user_restricted group, compared exactly in DosParrafosCompletos.
const std::string RESTRINGIDO =
    "El teléfono está bloqueando las instalaciones por cable.\n\nEn Opciones de desarrollador prendé «Instalar vía "
    "USB». En los Xiaomi hay que prender además «Depuración USB (Ajustes de seguridad)», y para eso el equipo pide "
    "la cuenta Mi y un chip con datos.";

class ExplicacionDeInstalacion : public ::testing::TestWithParam<Explicacion> {};

// For a fallback case the test also checks that clasificar_fallo finds nothing. For any other case
// it checks only that the first paragraph matches, followed by a blank line.
TEST_P(ExplicacionDeInstalacion, PrimerGrupoQueCoincide) {
  std::string texto = explicar_fallo_de_instalacion(GetParam().descripcion);
  if (GetParam().problema.empty()) {
    EXPECT_EQ(texto, FALLBACK_INSTALACION);
    EXPECT_EQ(clasificar_fallo(GetParam().descripcion, TABLA_DE_INSTALACION()), std::nullopt);
  } else {
    EXPECT_TRUE(texto.starts_with(GetParam().problema + "\n\n")) << texto;
  }
}

// PermisoDuplicado falls back here even though es_conflicto_de_version accepts it, so the
// explanation table and the retry rule do not share their phrases. Both "SinEspacio" cases show
// that case folding makes upper and lower case match the same group.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ExplicacionDeInstalacion,
    ::testing::Values(
        Explicacion{"SinEspacio", "Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]",
                    "El teléfono no tiene espacio libre para instalar la aplicación."},
        Explicacion{"SinEspacioEnMayusculasYMinusculas", "write failed: No Space Left On Device",
                    "El teléfono no tiene espacio libre para instalar la aplicación."},
        Explicacion{"Restringido",
                    "adb: failed to install agente.apk: Failure [INSTALL_FAILED_USER_RESTRICTED: "
                    "Install canceled by user]",
                    "El teléfono está bloqueando las instalaciones por cable."},
        Explicacion{"Verificador", "Failure [INSTALL_FAILED_VERIFICATION_FAILURE]",
                    "El verificador de aplicaciones del teléfono está bloqueando la instalación."},
        Explicacion{"BloqueadorAutomatico", "Failure [INSTALL_FAILED_ABORTED: Blocked by Auto Blocker]",
                    "El Bloqueador automático de Samsung está impidiendo la instalación."},
        Explicacion{"OtraVersion", "Failure [INSTALL_FAILED_VERSION_DOWNGRADE]",
                    "El teléfono tiene puesta otra versión de nuestra aplicación y no se deja reemplazar."},
        Explicacion{"OtraFirma", "Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: signatures do not match]",
                    "El teléfono tiene puesta otra versión de nuestra aplicación y no se deja reemplazar."},
        Explicacion{"AndroidViejo", "Failure [INSTALL_FAILED_OLDER_SDK: Requires newer sdk version #29]",
                    "Este teléfono tiene una versión de Android demasiado vieja: hace falta Android 10 o más nuevo."},
        Explicacion{"OtraArquitectura", "Failure [INSTALL_FAILED_NO_MATCHING_ABIS]",
                    "La aplicación que traemos no sirve para este teléfono."},
        Explicacion{"SoloDePrueba", "Failure [INSTALL_FAILED_TEST_ONLY: installPackageLI]",
                    "La aplicación que traemos no sirve para este teléfono."},
        Explicacion{"SinPermiso", "adb: error: failed to get feature set: device unauthorized.",
                    "El teléfono retiró el permiso en medio de la instalación."},
        Explicacion{"TelefonoPerdido",
                    "Performing Push Install\nadb: error: failed to get feature set: device 'R58N123ABC' not found "
                    "error: device 'R58N123ABC' not found",
                    CORTE_INSTALANDO},
        Explicacion{"Desconectado", "error: device offline", CORTE_INSTALANDO},
        Explicacion{"Cerrado", "error: closed", CORTE_INSTALANDO},
        // Order: the restriction is tried before the withdrawn permission.
        Explicacion{"RestringidoAntesQueSinPermiso", "INSTALL_FAILED_USER_RESTRICTED (unauthorized)",
                    "El teléfono está bloqueando las instalaciones por cable."},
        Explicacion{"TiempoAgotado", "adb no respondio en 300 segundos", ""}, Explicacion{"Vacia", "", ""},
        Explicacion{"PermisoDuplicado", "Failure [INSTALL_FAILED_DUPLICATE_PERMISSION]", ""}),
    [](const auto& info) { return info.param.nombre; });

// Checks both paragraphs word for word, not just the first.
TEST(ExplicacionDeInstalacion, DosParrafosCompletos) {
  EXPECT_EQ(explicar_fallo_de_instalacion("Failure [INSTALL_FAILED_USER_RESTRICTED]"), RESTRINGIDO);
}

const std::string CORTE_AL_FINAL = "Se cortó la conexión con el teléfono justo al final.";
const std::string FALLBACK_DUENO =
    "No se pudo poner el candado en este teléfono.\n\nProbá en este orden: reiniciá el teléfono y repetí el alta; si "
    "falla otra vez, restablecelo de fábrica y, en el asistente de bienvenida, no inicies sesión en ninguna cuenta. "
    "Si sigue igual, avisale a Brenik: el detalle quedó guardado en el archivo de diagnóstico.";
// Expected both for plain accounts text and for text that also names several users, since the
// accounts group is tried first.
const std::string CON_CUENTAS =
    "El teléfono tiene una cuenta puesta (Google, Samsung o Mi) y por eso Android no deja instalarle el candado.";

class ExplicacionDeDueno : public ::testing::TestWithParam<Explicacion> {};

// Unlike the installation test, a fallback case here does not also call clasificar_fallo.
TEST_P(ExplicacionDeDueno, PrimerGrupoQueCoincide) {
  std::string texto = explicar_fallo_de_dueno(GetParam().descripcion);
  if (GetParam().problema.empty()) EXPECT_EQ(texto, FALLBACK_DUENO);
  else EXPECT_TRUE(texto.starts_with(GetParam().problema + "\n\n")) << texto;
}

// SinDpm and SinDpmInaccesible expect the old-Android group. TiempoAgotado and Vacia expect the
// device-owner fallback.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ExplicacionDeDueno,
    ::testing::Values(
        // Also holds "not allowed to set the device owner" (group 5): the first group wins.
        Explicacion{"Cuentas",
                    "java.lang.IllegalStateException: Not allowed to set the device owner because there are already "
                    "some accounts on the device.",
                    CON_CUENTAS},
        Explicacion{"Usuarios",
                    "java.lang.IllegalStateException: Not allowed to set the device owner because there are already "
                    "several users on the device.",
                    "El teléfono tiene más de un usuario creado, por ejemplo un perfil de invitado, y Android no "
                    "permite poner el candado así."},
        Explicacion{"CuentasYUsuarios", "already some accounts and several users", CON_CUENTAS},
        Explicacion{"PerfilDeTrabajo", "Trying to set the device owner, but the user has a Managed Profile",
                    "El teléfono tiene un perfil de trabajo de otro sistema de administración."},
        Explicacion{"YaTieneDueno", "Trying to set the device owner, but device owner is already set.",
                    "Este teléfono ya tiene un administrador instalado."},
        Explicacion{"YaConfigurado", "Device has already been provisioned.",
                    "El teléfono ya terminó su configuración inicial y por eso no permite instalarle el candado."},
        Explicacion{"AdministradorDesconocido",
                    "java.lang.IllegalArgumentException: Unknown admin: "
                    "ComponentInfo{work.brenik.morvasta/com.brenik.lock.DeviceAdminReceiver}",
                    "La aplicación se instaló, pero el teléfono todavía no la reconoce."},
        Explicacion{"SeguridadEnMayusculasYMinusculas",
                    "java.lang.SecurityException: Neither user 2000 nor current process has "
                    "android.permission.MANAGE_DEVICE_ADMINS.",
                    "El teléfono no nos dejó tocar la administración del equipo. Suele pasar cuando hay abierto un "
                    "usuario que no es el principal."},
        // Before group 9's "' not found".
        Explicacion{"SinDpm", "/system/bin/sh: dpm: not found",
                    "Este teléfono es demasiado viejo para el candado: hace falta Android 10 o más nuevo."},
        Explicacion{"SinDpmInaccesible", "/system/bin/sh: dpm: inaccessible or not found",
                    "Este teléfono es demasiado viejo para el candado: hace falta Android 10 o más nuevo."},
        Explicacion{"TelefonoPerdido", "error: device 'R58N123ABC' not found", CORTE_AL_FINAL},
        Explicacion{"ConexionReiniciada", "adb: connection reset by peer", CORTE_AL_FINAL},
        Explicacion{"TiempoAgotado", "adb no respondio en 120 segundos", ""}, Explicacion{"Vacia", "", ""}),
    [](const auto& info) { return info.param.nombre; });

// Fixes the group count of both tables, so adding or removing a group means updating this test.
TEST(Tablas, NueveGruposCadaUna) {
  EXPECT_EQ(TABLA_DE_INSTALACION().size(), 9u);
  EXPECT_EQ(TABLA_DE_DUENO().size(), 9u);
}

// ---- Retry rules --------------------------------------------------------------

struct Regla {
  std::string descripcion;
  // Whether the rule under test should accept the description.
  bool cumple;
};

class SinPermisos : public ::testing::TestWithParam<Regla> {};

// The rule accepts an "unknown option" error in any case, or a usage line that lists -g. It
// rejects a usage line without -g and "unknown flag -g".
TEST_P(SinPermisos, SeRepiteSinG) {
  EXPECT_EQ(pide_instalar_sin_permisos(GetParam().descripcion), GetParam().cumple) << GetParam().descripcion;
}

INSTANTIATE_TEST_SUITE_P(Tabla, SinPermisos,
                         ::testing::Values(Regla{"Error: Unknown option: -g\nusage: pm install [-lrtsfd]", true},
                                           Regla{"ERROR: UNKNOWN OPTION", true},
                                           Regla{"Usage: pm install [-g] PATH", true},
                                           Regla{"usage: pm install [-lrtsfd] [-i PACKAGE]", false},
                                           Regla{"unknown flag -g", false},
                                           Regla{"Failure [INSTALL_FAILED_USER_RESTRICTED]", false}, Regla{"", false}));

class ConflictoDeVersion : public ::testing::TestWithParam<Regla> {};

// Covers incompatible update, downgrade, mismatched signatures and duplicate permission. A user
// restriction, a missing device and empty text are rejected.
TEST_P(ConflictoDeVersion, LoQueUnaCopiaInstaladaBloquea) {
  EXPECT_EQ(es_conflicto_de_version(GetParam().descripcion), GetParam().cumple) << GetParam().descripcion;
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, ConflictoDeVersion,
    ::testing::Values(Regla{"Failure [INSTALL_FAILED_UPDATE_INCOMPATIBLE: Package work.brenik.morvasta]", true},
                      Regla{"Failure [INSTALL_FAILED_VERSION_DOWNGRADE]", true},
                      Regla{"Existing package signatures do not match newer version", true},
                      Regla{"Failure [INSTALL_FAILED_DUPLICATE_PERMISSION: perm=work.brenik.morvasta.X]", true},
                      Regla{"Failure [INSTALL_FAILED_USER_RESTRICTED]", false},
                      Regla{"error: device 'R58N123ABC' not found", false}, Regla{"", false}));

// Old phones refuse with exit code 0: the run still fails, and its
// description is what the phone printed.
TEST(ConflictoDeVersion, UnRechazoConCodigoCero) {
  // The run exited with code 0, yet describir_error_adb still describes it as a failure.
  std::string descripcion =
      describir_error_adb(ErrorAdbCodigo{{"Failure [INSTALL_FAILED_VERSION_DOWNGRADE]\n", "", 0}});
  // The description is the printed text without its trailing newline.
  EXPECT_EQ(descripcion, "Failure [INSTALL_FAILED_VERSION_DOWNGRADE]");
  // The same description then drives both the retry rule and the operator text.
  EXPECT_TRUE(es_conflicto_de_version(descripcion));
  EXPECT_TRUE(explicar_fallo_de_instalacion(descripcion)
                  .starts_with("El teléfono tiene puesta otra versión de nuestra aplicación y no se deja reemplazar."));
}

struct Tipo {
  std::string nombre;
  ErrorAdb error;
  TipoDeFallo tipo;
};

class TiposDeFallo : public ::testing::TestWithParam<Tipo> {};

// Every time-out and a withdrawn permission are a lost connection too.
TEST_P(TiposDeFallo, ConexionPerdidaPorSusPalabras) { EXPECT_EQ(tipo_de_fallo(GetParam().error), GetParam().tipo); }

// Time-out, withdrawn permission, missing, offline and closed are perdida. A push install that
// waited for the phone and then failed is corte. A refused install and a missing tool are otro.
// Cerrado shows that a "Broadcasting:" line printed before "error: closed" does not change the
// type.
INSTANTIATE_TEST_SUITE_P(
    Tabla, TiposDeFallo,
    ::testing::Values(
        Tipo{"TiempoAgotado", ErrorAdbTiempo{60}, TipoDeFallo::perdida},
        Tipo{"SinPermiso",
             ErrorAdbCodigo{{"", "error: device unauthorized.\nThis adb server's $ADB_VENDOR_KEYS is not set\n", 1}},
             TipoDeFallo::perdida},
        Tipo{"TelefonoPerdido", ErrorAdbCodigo{{"", "error: device 'R58N123ABC' not found\n", 1}},
             TipoDeFallo::perdida},
        Tipo{"Desconectado", ErrorAdbCodigo{{"", "error: device offline\n", 1}}, TipoDeFallo::perdida},
        Tipo{"Cerrado", ErrorAdbCodigo{{"Broadcasting: Intent { act=x }\n", "error: closed\n", 1}},
             TipoDeFallo::perdida},
        // An old phone's push install that waited for the phone to come back.
        Tipo{"EsperoAlTelefono",
             ErrorAdbCodigo{{"- waiting for device -\n\tpkg: /data/local/tmp/agente.apk\nFailure\n", "", 0}},
             TipoDeFallo::corte},
        Tipo{"Rechazo", ErrorAdbCodigo{{"", "Failure [INSTALL_FAILED_USER_RESTRICTED]\n", 1}}, TipoDeFallo::otro},
        Tipo{"SinHerramienta", ErrorAdbEjecucion{"adb: No such file or directory"}, TipoDeFallo::otro}),
    [](const auto& info) { return info.param.nombre; });

}  // namespace

}  // namespace explicaciones_test
