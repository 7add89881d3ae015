// Tests only: a simulator on a port of its own, with the package fixtures
// loaded and a fake clock for absences, and the real client to drive it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apoyo.hpp"
#include "cliente_adb.hpp"
#include "simulador.hpp"

namespace prueba {

inline const std::string S = "R58N123ABC";
inline const std::string P = simulador::PAQUETE_AGENTE;
inline const std::string APK_INCLUIDO = std::string(RECURSOS_DE_PRUEBA) + "/agente.apk";
inline const std::string APK_NUEVO = std::string(RECURSOS_DE_PRUEBA) + "/pruebas/agente-nuevo/agente.apk";

class ConSimulador : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sim.cargar_paquetes(RECURSOS_DE_PRUEBA).value_or(0), 2);
    auto p = sim.iniciar();
    ASSERT_TRUE(p.has_value()) << p.error();
    puerto = *p;
  }

  Corrida adb(const std::vector<std::string>& argumentos) { return correr_adb(puerto, argumentos); }

  // What the client asked for, in order.
  std::vector<simulador::Peticion> pedidos() { return sim.transcripcion(); }

  // The requests of one shell-like command line on the phone S.
  static std::vector<std::pair<std::string, std::string>> pedidos_de_un_comando(const std::string& servicio) {
    return {
        {"", "host:version"}, {"", "host-serial:" + S + ":features"}, {"", "host:tport:serial:" + S}, {S, servicio}};
  }

  std::vector<std::pair<std::string, std::string>> pares() {
    std::vector<std::pair<std::string, std::string>> r;
    for (const auto& p : sim.transcripcion()) r.emplace_back(p.serial, p.servicio);
    return r;
  }

  apoyo::RelojFalso reloj;
  simulador::Simulador sim{reloj};
  std::uint16_t puerto = 0;
};

}  // namespace prueba
