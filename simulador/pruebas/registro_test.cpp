// The agent with a back end behind it: a ticket handed over by broadcast
// goes to the back end first, and the broadcast ends as the back end
// decided. Then the HTTP registrar against a real server on loopback.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "difusion.hpp"

namespace registro_test {

using namespace prueba;
using simulador::Registro;
using simulador::Telefono;

namespace {

struct CasoRegistro {
  std::string nombre;
  Registro registro;     // what the back end says
  std::string entrega;   // the delivery's result line
  std::string consulta;  // the next query's result line
  bool registrado;
  std::string ultimo_boleto;
  friend void PrintTo(const CasoRegistro& c, std::ostream* os) { *os << c.nombre; }
};

const CasoRegistro CASOS[] = {
    {"registrado", {Registro::Fin::registrado, ""}, "result=1", "result=2", true, BOLETO},
    // The ticket was good: the agent took it, and the refusal is the
    // back end's word on the enrolment, told again to the next query.
    {"registro_rechazado",
     {Registro::Fin::rechazado, "equipo_ya_registrado"},
     "result=1",
     "result=4, data=\"rechazado:equipo_ya_registrado\"",
     false,
     BOLETO},
    {"boleto_rechazado",
     {Registro::Fin::boleto_rechazado, "boleto_vencido"},
     "result=3",
     "result=4, data=\"rechazado:boleto_vencido\"",
     false,
     ""},
    {"sin_respuesta", {Registro::Fin::sin_respuesta, ""}, "result=0", "result=4", false, ""},
};

class ConRegistrador : public ConSimulador, public ::testing::WithParamInterface<CasoRegistro> {};

TEST_P(ConRegistrador, LaDifusionTerminaComoDecidioElServidor) {
  const auto& c = GetParam();
  Telefono t = simulador::telefono_de_muestra(S);
  t.version_agente = 140;
  t.fabricante = "motorola";
  t.modelo = "moto g24";
  t.version_android = "14";
  sim.agregar(t);
  std::vector<std::pair<std::string, simulador::Identidad>> presentados;
  std::string en_camino;
  sim.fijar_registrador([&](const std::string& boleto, const simulador::Identidad& yo) {
    presentados.emplace_back(boleto, yo);
    // Asked without the simulator's lock: reading the phone here would
    // otherwise never return.
    en_camino = sim.telefono(S)->agente.boleto_en_camino;
    return c.registro;
  });

  EXPECT_EQ(adb(difusion(ENTREGA)).salida, INTENTO + "Broadcast completed: " + c.entrega + "\n");
  ASSERT_EQ(presentados.size(), 1u);
  EXPECT_EQ(presentados[0].first, BOLETO);
  EXPECT_EQ(presentados[0].second.serial, S);
  EXPECT_EQ(presentados[0].second.fabricante, "motorola");
  EXPECT_EQ(presentados[0].second.modelo, "moto g24");
  EXPECT_EQ(presentados[0].second.version_android, "14");
  EXPECT_EQ(en_camino, BOLETO);
  EXPECT_EQ(adb(difusion(CONSULTA)).salida, INTENTO + "Broadcast completed: " + c.consulta + "\n");
  auto despues = sim.telefono(S)->agente;
  EXPECT_EQ(despues.registrado, c.registrado);
  EXPECT_EQ(despues.ultimo_boleto, c.ultimo_boleto);
  EXPECT_EQ(despues.boleto_en_camino, "");
}

INSTANTIATE_TEST_SUITE_P(Agente, ConRegistrador, ::testing::ValuesIn(CASOS),
                         [](const auto& info) { return info.param.nombre; });

TEST_F(ConSimulador, UnTelefonoYaRegistradoNoLePresentaNadaAlServidor) {
  Telefono t = simulador::telefono_de_muestra(S);
  t.version_agente = 140;
  t.agente.registrado = true;
  sim.agregar(t);
  int llamadas = 0;
  sim.fijar_registrador([&](const std::string&, const simulador::Identidad&) {
    ++llamadas;
    return Registro{Registro::Fin::registrado, ""};
  });
  EXPECT_EQ(adb(difusion(ENTREGA)).salida, INTENTO + "Broadcast completed: result=2\n");
  EXPECT_EQ(llamadas, 0);
}

// The cable pulled while the agent waits for the back end: the agent keeps
// what the back end said (it has internet of its own); only the answer to
// the broadcast is lost. Handed the same ticket again once the phone is
// back, it answers that it took it, and asks the back end nothing more.
TEST_F(ConSimulador, UnRegistroHechoConElCableAfueraNoSeOlvida) {
  Telefono t = simulador::telefono_de_muestra(S);
  t.version_agente = 140;
  sim.agregar(t);
  int llamadas = 0;
  sim.fijar_registrador([&](const std::string&, const simulador::Identidad&) {
    if (++llamadas == 1) sim.ausentar(S, std::chrono::seconds(5));
    return Registro{Registro::Fin::registrado, ""};
  });

  Corrida cortada = adb(difusion(ENTREGA));
  EXPECT_EQ(cortada.codigo, 0);
  EXPECT_EQ(cortada.salida, INTENTO);  // no result line: the stream just ended
  auto agente = sim.telefono(S)->agente;
  EXPECT_TRUE(agente.registrado);
  EXPECT_EQ(agente.ultimo_boleto, BOLETO);

  reloj.avanzar(std::chrono::seconds(5));
  EXPECT_EQ(adb(difusion(ENTREGA)).salida, INTENTO + "Broadcast completed: result=1\n");
  EXPECT_EQ(llamadas, 1);
  // Another ticket finds the phone registered.
  std::vector<std::string> otro = ENTREGA;
  otro.back() = std::string(43, 'Q');
  EXPECT_EQ(adb(difusion(otro)).salida, INTENTO + "Broadcast completed: result=2\n");
}

// ---- the HTTP registrar against a server on loopback ----

struct CasoHttp {
  std::string nombre;
  int estado;
  std::string cuerpo;
  Registro::Fin fin;
  std::string motivo;
  friend void PrintTo(const CasoHttp& c, std::ostream* os) { *os << c.nombre; }
};

const CasoHttp CASOS_HTTP[] = {
    {"registrado", 200, R"({"deviceId":"d1"})", Registro::Fin::registrado, ""},
    {"rechazado_con_boleto_tomado", 409, R"({"error":"equipo_ya_registrado","mensaje":"ya está","boletoTomado":true})",
     Registro::Fin::rechazado, "equipo_ya_registrado"},
    {"boleto_vencido", 410, R"({"error":"boleto_vencido","mensaje":"venció"})", Registro::Fin::boleto_rechazado,
     "boleto_vencido"},
    {"codigo_ilegible", 400, R"({"error":"con espacio"})", Registro::Fin::boleto_rechazado,
     "rechazado_por_el_servidor"},
    {"cuerpo_que_no_es_json", 404, "<html>", Registro::Fin::boleto_rechazado, "rechazado_por_el_servidor"},
    {"servidor_en_problemas", 503, R"({"error":"interno"})", Registro::Fin::sin_respuesta, ""},
    {"redireccion", 302, "", Registro::Fin::sin_respuesta, ""},
};

class RegistradorHttp : public ::testing::TestWithParam<CasoHttp> {
 protected:
  void SetUp() override {
    const auto& c = GetParam();
    servidor.Post("/api/agente/registro", [this, c](const httplib::Request& req, httplib::Response& res) {
      recibido = leer_json(req.body).value_or(nullptr);
      res.status = c.estado;
      res.set_content(c.cuerpo, "application/json");
    });
    puerto = servidor.bind_to_any_port("127.0.0.1");
    // The socket listens already: a request waits in its queue until the
    // loop below accepts it.
    hilo = std::thread([this] { servidor.listen_after_bind(); });
  }
  void TearDown() override {
    // A stop before the loop runs would be lost.
    while (!servidor.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    servidor.stop();
    hilo.join();
  }
  httplib::Server servidor;
  std::thread hilo;
  int puerto = 0;
  json recibido;
};

TEST_P(RegistradorHttp, LeeLaRespuestaDelServidor) {
  const auto& c = GetParam();
  auto registrar = simulador::registrador_http("http://127.0.0.1:" + std::to_string(puerto));
  Registro r = registrar(BOLETO, {"R58N123ABC", "samsung", "SM-A525M", "13"});
  EXPECT_EQ(r.fin, c.fin);
  EXPECT_EQ(r.motivo, c.motivo);
  EXPECT_EQ(recibido, (json{{"boleto", BOLETO},
                            {"serial", "R58N123ABC"},
                            {"manufacturer", "samsung"},
                            {"model", "SM-A525M"},
                            {"androidVersion", "13"}}));
}

INSTANTIATE_TEST_SUITE_P(Agente, RegistradorHttp, ::testing::ValuesIn(CASOS_HTTP),
                         [](const auto& info) { return info.param.nombre; });

// A loopback port that was just free, closed again: nobody listens there.
int puerto_cerrado() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t largo = sizeof dir;
  ::bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo);
  ::close(fd);
  return ntohs(dir.sin_port);
}

TEST(RegistradorHttpSinServidor, NadieEscuchando) {
  const int puerto = puerto_cerrado();
  Registro r = simulador::registrador_http("http://127.0.0.1:" + std::to_string(puerto))(BOLETO, {"S", "", "", ""});
  EXPECT_EQ(r.fin, Registro::Fin::sin_respuesta);
}

}  // namespace

}  // namespace registro_test
