// The enrolment's words the interface repeats: its stages, the warning and
// the failure phrases the interface looks for, how the ticket's delivery
// ended, and the name of a phone that reports neither maker nor model.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "alta.hpp"
#include "fuente_ts.hpp"

namespace {

using namespace deriva;

// Paths are relative to the interface's src folder, to which de_la_interfaz joins them; ALTA_HPP
// is never read and only names the host's side in failure notes.
const std::string TELEFONOS_TS = "peticiones/telefonos.ts";
const std::string ALTA_HPP = "src/adb/alta/alta.hpp";

TEST(DerivaDelAlta, LasEtapasSonLasDelHost) {
  using namespace alta;
  // A set of the `etapa` field of each Etapa listed below, so only the stages listed here are
  // compared, and neither their order nor a repeat counts.
  std::set<std::string> del_host;
  for (const Etapa& e :
       {REVISANDO, LIMPIANDO_SUELTO, INSTALANDO, REINSTALANDO, ESPERANDO_CABLE, QUITANDO_VERSION, HACIENDO_DUENO,
        ESPERANDO_CABLE_AL_FINAL, DESHACIENDO, VERIFICANDO, ENTREGANDO_BOLETO, AHORRO_DE_ENERGIA})
    del_host.emplace(e.etapa);
  // union_tras gives nothing for an empty union as well as for a missing one, so the assertion
  // below stops the test before an empty set could be compared.
  auto etapas = union_tras(de_la_interfaz(TELEFONOS_TS), "type EtapaDelHost =");
  ASSERT_TRUE(etapas) << "EtapaDelHost not found or not read in interfaz/src/" << TELEFONOS_TS;
  // Both sides are sets, so the TypeScript union may list its members in any order; a member
  // missing or extra on either side fails.
  EXPECT_EQ(std::set<std::string>(etapas->begin(), etapas->end()), del_host)
      << "the stages: " << desacuerdo(TELEFONOS_TS, ALTA_HPP);
}

TEST(DerivaDelAlta, ElTextoDelAhorroDeEnergiaEsElDelHost) {
  auto texto = texto_tras(de_la_interfaz(TELEFONOS_TS), "const TEXTO_AHORRO_DE_ENERGIA =");
  ASSERT_TRUE(texto) << "TEXTO_AHORRO_DE_ENERGIA not found or not read in interfaz/src/" << TELEFONOS_TS;
  EXPECT_EQ(*texto, alta::AHORRO_DE_ENERGIA.texto) << desacuerdo(TELEFONOS_TS, ALTA_HPP);
}

TEST(DerivaDelAlta, ElAvisoSinEnlazarEsElDelHost) {
  const std::string correr_alta = "telefonos/alta/correrAlta.ts";
  auto aviso = texto_tras(de_la_interfaz(correr_alta), "const AVISO_DEL_HOST_SIN_ENLAZAR =");
  ASSERT_TRUE(aviso) << "AVISO_DEL_HOST_SIN_ENLAZAR not found or not read in interfaz/src/" << correr_alta;
  EXPECT_EQ(*aviso, alta::AVISO_SIN_ENLAZAR) << desacuerdo(correr_alta, ALTA_HPP);
}

// The interface tells from these words whether a failed run left the phone
// as it was.
TEST(DerivaDelAlta, LasFrasesQueBuscaLaInterfazSonLasDelHost) {
  const std::string reglas_ts = "telefonos/alta/reglas.ts";
  // Read once, so both phrases come from the same text of reglas.ts.
  const std::string reglas = de_la_interfaz(reglas_ts);
  auto quedo_instalada = texto_tras(reglas, "const QUEDO_INSTALADA =");
  auto como_estaba = texto_tras(reglas, "const COMO_ESTABA =");
  ASSERT_TRUE(quedo_instalada && como_estaba)
      << "QUEDO_INSTALADA or COMO_ESTABA not read in interfaz/src/" << reglas_ts;
  // Only containment is asked: the interface's phrase must appear somewhere inside the host's
  // failure message, which may say more around it.
  EXPECT_NE(alta::FALLO_QUEDO_INSTALADA.find(*quedo_instalada), std::string::npos)
      << "QUEDO_INSTALADA: " << desacuerdo(reglas_ts, ALTA_HPP);
  // With true the message must hold COMO_ESTABA and with false it must not, so that phrase alone
  // tells the interface which of the two outcomes happened.
  EXPECT_NE(alta::fallo_sin_candado(true).find(*como_estaba), std::string::npos)
      << "COMO_ESTABA: " << desacuerdo(reglas_ts, "src/adb/alta/alta.cpp");
  EXPECT_EQ(alta::fallo_sin_candado(false).find(*como_estaba), std::string::npos)
      << "COMO_ESTABA: " << desacuerdo(reglas_ts, "src/adb/alta/alta.cpp");
}

TEST(DerivaDelAlta, LasEntregasDelBoletoSonLasDelHost) {
  std::vector<std::string> del_host;
  // Unlike the stages, order counts here: the vector follows the enum values in the order listed,
  // and it is compared element by element with the ENTREGAS array.
  for (ResultadoEntrega r : {ResultadoEntrega::entregado, ResultadoEntrega::ya_registrado,
                             ResultadoEntrega::boleto_invalido, ResultadoEntrega::sin_respuesta})
    del_host.emplace_back(texto_de_entrega(r));
  // lista_tras accepts an empty array, so an empty ENTREGAS fails only on the comparison below.
  auto entregas = lista_tras(de_la_interfaz(TELEFONOS_TS), "const ENTREGAS = [");
  ASSERT_TRUE(entregas) << "ENTREGAS not found or not read in interfaz/src/" << TELEFONOS_TS;
  EXPECT_EQ(*entregas, del_host) << desacuerdo(TELEFONOS_TS, "src/adb/alta/entrega.cpp");
}

TEST(DerivaDelAlta, UnTelefonoSinNombreSeLlamaComoEnLaInterfaz) {
  const std::string nombre_ts = "peticiones/nombreDelTelefono.ts";
  auto nombre = texto_tras(de_la_interfaz(nombre_ts), "const SIN_IDENTIFICAR =");
  ASSERT_TRUE(nombre) << "SIN_IDENTIFICAR not found or not read in interfaz/src/" << nombre_ts;
  // Only the serial is set, so the Telefono carries no name of its own and fallo_varios must fall
  // back on the interface's SIN_IDENTIFICAR name.
  Telefono sin_nombre;
  sin_nombre.serial = "R58N70X1";
  const std::string fallo = alta::fallo_varios({sin_nombre});
  // The expected piece is "· ", the interface's name, then " (serie R58N70X1)"; with a name "X"
  // the message must contain "· X (serie R58N70X1)", and the whole message is printed when it does
  // not.
  EXPECT_NE(fallo.find("· " + *nombre + " (serie R58N70X1)"), std::string::npos)
      << desacuerdo(nombre_ts, "src/adb/alta/alta.cpp") << ":\n"
      << fallo;
}

}  // namespace
