/*
 * Tests the journal. They cover the byte format of each NDJSON line against Python's serialiser,
 * sequence numbers, the on/off switch, the error notice, the per-thread re-entry guard, halving at
 * the cap, and entries from many threads and from forked processes. They also check how page
 * entries from diario_registrar are written. Each test runs in a fresh temporary home, so the
 * spool starts absent. The notice slot and SECUENCIA_DIARIO live for the whole process, so tests
 * compare against values read at their start.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include "apoyo.hpp"
#include "diario.hpp"

namespace fs = std::filesystem;

namespace {

// Each test's home gives a spool path, and carpeta_diario creates the folder when asked.
fs::path spool() { return *ruta_pendiente(); }

// Takes every notice earlier tests left, so the next wait sees only new ones.
Senal& aviso_vacio() {
  // The notice slot is filled once per process, so the same Senal may carry notices from earlier
  // tests; the loop drains them with zero-length waits.
  Senal& aviso = crear_aviso_de_envio();
  while (aviso.esperar(std::chrono::milliseconds(0))) {
  }
  return aviso;
}

std::vector<json> entradas() {
  std::vector<json> salida;
  std::string texto = apoyo::leer_archivo(spool());
  for (auto linea : dividir_en_lineas(texto)) {
    // A line that is not JSON fails the test but is skipped, so the rest can still be checked.
    auto v = leer_json(linea);
    EXPECT_TRUE(v) << linea;
    if (v) salida.push_back(*v);
  }
  return salida;
}

// A value of every JSON kind, with texts that need escaping and keys whose
// byte order differs from naive orders.
json valor_al_azar(std::mt19937& azar, int profundidad) {
  static const std::vector<std::string> textos = {"",       "a",        "ñandú", "日本",        "😀",    "tab\there",
                                                  "nl\nx",  "\x01\x1f", "\"q\"", "back\\slash", "\x7f", "/",
                                                  "\u2028", "Z",        "zz",    "é",           "a b"};
  auto elegir = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(azar); };
  // At depth 3 and below, only cases 0 to 4 can be drawn, so arrays and objects nest at most three
  // levels.
  switch (profundidad > 2 ? elegir(5) : elegir(7)) {
    case 0:
      return nullptr;
    case 1:
      return elegir(2) == 0;
    case 2:
      return std::uniform_int_distribution<std::int64_t>(-1'000'000'000'000, 1'000'000'000'000)(azar);
    case 3:
      // Values near the unsigned 64-bit maximum do not fit in a signed integer, so the unsigned
      // number path is exercised.
      return std::uint64_t{18'446'744'073'709'551'615u} - elegir(3);
    case 4:
      return textos[elegir(textos.size())];
    case 5: {
      json a = json::array();
      for (std::size_t i = elegir(4); i > 0; --i) a.push_back(valor_al_azar(azar, profundidad + 1));
      return a;
    }
    default: {
      json o = json::object();
      for (std::size_t i = elegir(5); i > 0; --i)
        o[textos[elegir(textos.size())]] = valor_al_azar(azar, profundidad + 1);
      return o;
    }
  }
}

// Python's serialiser is the reference for the line format.
TEST(Diario, CadaLineaEsLaQueEscribiriaPython) {
  apoyo::HogarTemporal hogar;
  std::mt19937 azar(20260304);
  // The fixed seed makes every run write the same 300 values.
  for (int i = 0; i < 300; ++i) registrar_en_diario(NivelDiario::info, "prueba.formato", valor_al_azar(azar, 0));
  registrar_en_diario(NivelDiario::warn, "prueba.orden", json{{"z", 1}, {"a", json{{"y", 2}, {"b", 3}}}});

  fs::path guion = hogar.ruta() / "oraculo.py";
  // The script re-serialises each line with sorted keys, no spaces and raw UTF-8, then prints
  // "igual" only when the result matches the line byte for byte.
  apoyo::escribir_archivo(guion,
                          "import json, sys\n"
                          "for linea in sys.stdin.buffer.read().decode('utf-8').split('\\n')[:-1]:\n"
                          "    otra = json.dumps(json.loads(linea), sort_keys=True, separators=(',', ':'),\n"
                          "                      ensure_ascii=False)\n"
                          "    print('igual' if otra == linea else 'distinta: ' + linea)\n");
  std::string salida = apoyo::salida_de("python3 " + guion.string() + " < " + spool().string());
  std::string esperado;
  // 300 random entries plus the ordered one make 301 lines.
  for (int i = 0; i < 301; ++i) esperado += "igual\n";
  EXPECT_EQ(salida, esperado);

  std::string texto = apoyo::leer_archivo(spool());
  std::string ultima(dividir_en_lineas(texto).back());
  // Keys come out sorted at every level: nested "b" before "y", then "datos", "evento", "nivel",
  // and "seq" after them.
  EXPECT_TRUE(ultima.starts_with(R"({"datos":{"a":{"b":3,"y":2},"z":1},"evento":"prueba.orden","nivel":"warn","seq":)"))
      << ultima;
}

TEST(Diario, NumerosSeguidosYHoraDelSistema) {
  apoyo::HogarTemporal hogar;
  std::int64_t antes = ahora_ms();
  for (int i = 0; i < 3; ++i) registrar_en_diario(NivelDiario::info, "prueba", nullptr);
  std::int64_t despues = ahora_ms();
  auto e = entradas();
  ASSERT_EQ(e.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Consecutive entries take consecutive numbers, and each time lies between the clock readings
    // taken before and after.
    EXPECT_EQ(e[i]["seq"].get<std::uint64_t>(), e[0]["seq"].get<std::uint64_t>() + i);
    EXPECT_GE(e[i]["t"].get<std::int64_t>(), antes);
    EXPECT_LE(e[i]["t"].get<std::int64_t>(), despues);
    EXPECT_TRUE(e[i]["datos"].is_null());
  }
}

TEST(Diario, ApagadoNoTomaNumeroNiEscribeNiAvisa) {
  apoyo::HogarTemporal hogar;
  Senal& aviso = aviso_vacio();
  std::uint64_t numero = SECUENCIA_DIARIO.load();
  // Switching off returns before a number is taken, so nothing is written and no notice is raised
  // even at error level.
  DIARIO_ACTIVO = false;
  registrar_en_diario(NivelDiario::error, "prueba", nullptr);
  DIARIO_ACTIVO = true;
  EXPECT_EQ(SECUENCIA_DIARIO.load(), numero);
  EXPECT_FALSE(fs::exists(spool()));
  EXPECT_FALSE(aviso.esperar(std::chrono::milliseconds(0)));
}

TEST(Diario, SoloElNivelErrorAvisaAunSinCarpeta) {
  apoyo::HogarTemporal hogar;
  Senal& aviso = aviso_vacio();
  // A second call returns the Senal already in the slot instead of making a new one.
  EXPECT_EQ(&crear_aviso_de_envio(), &aviso);  // the slot is filled once
  registrar_en_diario(NivelDiario::warn, "prueba", nullptr);
  EXPECT_FALSE(aviso.esperar(std::chrono::milliseconds(0)));

  apoyo::VariableDeEntorno sin_home("HOME", std::nullopt);
  apoyo::VariableDeEntorno sin_datos("XDG_DATA_HOME", std::nullopt);
  // With neither variable set, the folder cannot be found.
  ASSERT_FALSE(carpeta_diario());
  registrar_en_diario(NivelDiario::error, "prueba", nullptr);
  // The notice is raised after the write attempt, outside it, so an error still signals when
  // nothing could be written.
  EXPECT_TRUE(aviso.esperar(std::chrono::milliseconds(0)));
}

TEST(Diario, QuienYaTieneElCandadoNoSeEsperaASiMismo) {
  apoyo::HogarTemporal hogar;
  Senal& aviso = aviso_vacio();
  {
    CerrojoDiario cerrojo(*carpeta_diario());
    EXPECT_TRUE(CerrojoDiario::tomado_en_este_hilo());
    // Holding the lock in this thread makes the entry be dropped instead of waiting on itself, but
    // the error notice still fires.
    registrar_en_diario(NivelDiario::error, "panico", nullptr);
  }
  EXPECT_FALSE(CerrojoDiario::tomado_en_este_hilo());
  EXPECT_FALSE(fs::exists(spool()));
  EXPECT_TRUE(aviso.esperar(std::chrono::milliseconds(0)));
  // Once the guard is out of scope, the thread-local flag is clear and entries are written again,
  // so the spool holds only this one.
  registrar_en_diario(NivelDiario::info, "despues", nullptr);
  ASSERT_EQ(entradas().size(), 1u);
}

TEST(Diario, ElArchivoBorradoSeVuelveACrear) {
  apoyo::HogarTemporal hogar;
  registrar_en_diario(NivelDiario::info, "uno", nullptr);
  fs::remove(spool());
  // Each entry opens the spool in append mode, so a deleted file is simply created again.
  registrar_en_diario(NivelDiario::info, "dos", nullptr);
  auto e = entradas();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["evento"], "dos");
}

// ---- Halving at the cap ----------------------------------------------

struct CasoRecorte {
  const char* nombre;
  std::size_t lineas;        // lines in the spool before the entry
  std::uintmax_t tamano;     // its exact size in bytes
  const char* fin_de_linea;  // "\n" or "\r\n"
  std::size_t quedan;        // old lines left after the entry
};

class Recorte : public testing::TestWithParam<CasoRecorte> {};

// Lines "L<i>-xxx…" of equal length but the last, which takes the rest.
std::vector<std::string> lineas_de_relleno(const CasoRecorte& c) {
  std::size_t fin = std::string_view(c.fin_de_linea).size();
  std::size_t cada = c.tamano / c.lineas;
  std::vector<std::string> lineas;
  std::uintmax_t usado = 0;
  for (std::size_t i = 0; i < c.lineas; ++i) {
    std::size_t largo = (i + 1 == c.lineas ? c.tamano - usado : cada) - fin;
    std::string l = "L" + std::to_string(i) + "-";
    l.resize(largo, 'x');
    lineas.push_back(l);
    usado += largo + fin;
  }
  return lineas;
}

TEST_P(Recorte, GuardaLasLineasNuevas) {
  const CasoRecorte& c = GetParam();
  apoyo::HogarTemporal hogar;
  auto lineas = lineas_de_relleno(c);
  std::string contenido;
  for (const auto& l : lineas) contenido += l + c.fin_de_linea;
  // The spool's size must be exact, because the cases sit on either side of the cap.
  ASSERT_EQ(contenido.size(), c.tamano);
  apoyo::escribir_archivo(spool(), contenido);

  registrar_en_diario(NivelDiario::info, "nueva", nullptr);

  std::string despues = apoyo::leer_archivo(spool());
  auto quedan = dividir_en_lineas(despues);
  ASSERT_EQ(quedan.size(), c.quedan + 1);
  if (c.quedan == c.lineas) {
    EXPECT_TRUE(despues.starts_with(contenido)) << "a spool at or under the cap is left as it is";
  } else {
    // The kept lines must be the newest old ones, in order. The rewrite ends each line with "\n",
    // so no '\r' survives.
    for (std::size_t i = 0; i < c.quedan; ++i) EXPECT_EQ(quedan[i], lineas[c.lineas - c.quedan + i]);
    EXPECT_EQ(despues.find('\r'), std::string::npos);
  }
  EXPECT_TRUE(leer_json(quedan.back()));
  // The replacement's ".tmp" sibling must not be left behind.
  EXPECT_FALSE(fs::exists(fs::path(spool()) += ".tmp"));
}

// recortar_pendiente keeps lines from index n/2 onwards. So 10 lines keep 5, 5 keep 3, 11 keep 6,
// and a single line keeps itself, since it cannot be halved. The first case expects a spool of
// 524'288 bytes to be left untouched and the second, one byte larger, to be halved.
INSTANTIATE_TEST_SUITE_P(Tabla, Recorte,
                         testing::Values(CasoRecorte{"justo_en_el_tope", 10, 524'288, "\n", 10},
                                         CasoRecorte{"un_byte_mas", 10, 524'289, "\n", 5},
                                         CasoRecorte{"cinco_lineas_quedan_tres", 5, 524'289, "\n", 3},
                                         CasoRecorte{"impar_con_crlf", 11, 600'000, "\r\n", 6},
                                         CasoRecorte{"una_sola_linea_enorme", 1, 600 * 1024, "\n", 1}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(Diario, BytesQueNoSonUtf8NoFrenanElRecorte) {
  apoyo::HogarTemporal hogar;
  std::string contenido;
  // Four lines of about 140 000 bytes, each with two bytes that are not UTF-8, put the spool over
  // the cap. Halving keeps vieja2 and vieja3 with those bytes replaced, then the new entry.
  for (int i = 0; i < 4; ++i) contenido += "vieja" + std::to_string(i) + "\xff\xc3" + std::string(140'000, 'x') + "\n";
  apoyo::escribir_archivo(spool(), contenido);
  registrar_en_diario(NivelDiario::info, "nueva", nullptr);
  std::string despues = apoyo::leer_archivo(spool());
  auto lineas = dividir_en_lineas(despues);
  ASSERT_EQ(lineas.size(), 3u);
  EXPECT_TRUE(lineas[0].starts_with("vieja2\xEF\xBF\xBD\xEF\xBF\xBDx"));
  EXPECT_TRUE(utf8_valido(despues));
}

// ---- Concurrent writers ----------------------------------------------

TEST(Diario, HilosALaVezCadaNumeroUnaVez) {
  apoyo::HogarTemporal hogar;
  constexpr int HILOS = 8, CADA = 500;
  // Numbers are compared against the counter read first, since earlier tests in the process have
  // already used some.
  std::uint64_t primero = SECUENCIA_DIARIO.load();
  std::vector<std::thread> hilos;
  for (int h = 0; h < HILOS; ++h)
    hilos.emplace_back([h] {
      for (int i = 0; i < CADA; ++i) registrar_en_diario(NivelDiario::info, "hilo", json{{"h", h}, {"i", i}});
    });
  for (auto& h : hilos) h.join();
  std::set<std::uint64_t> numeros;
  auto e = entradas();
  // Every entry must be present with a distinct number, covering exactly the range from primero
  // onwards with no gaps.
  ASSERT_EQ(e.size(), std::size_t{HILOS * CADA});
  for (const auto& x : e) numeros.insert(x["seq"].get<std::uint64_t>());
  EXPECT_EQ(numeros.size(), std::size_t{HILOS * CADA});
  EXPECT_EQ(*numeros.begin(), primero);
  EXPECT_EQ(*numeros.rbegin(), primero + HILOS * CADA - 1);
}

// Two running copies of the program share the spool. Each round crosses
// the cap once while six processes append; halving drops a prefix of the
// file, so what is left of each writer's entries must be an unbroken run
// ending with its last one. A line appended while another process rewrote
// the file would be lost and break the run.
void escribir_a_la_vez(int procesos, int cada) {
  std::string relleno(500, 'r');
  int salida[2];
  // Each child blocks on a read from the pipe until both ends are closed in the parent, so all
  // children start appending together.
  ASSERT_EQ(pipe(salida), 0);
  std::vector<pid_t> hijos;
  for (int p = 0; p < procesos; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(salida[1]);
      char c;
      (void)!read(salida[0], &c, 1);  // all start together when the pipe closes
      for (int i = 0; i < cada; ++i)
        registrar_en_diario(NivelDiario::info, "proceso", json{{"p", p}, {"i", i}, {"r", relleno}});
      // _exit ends the child without running the test framework's exit handling inside the copy.
      _exit(0);
    }
    hijos.push_back(pid);
  }
  close(salida[0]);
  close(salida[1]);
  for (pid_t pid : hijos) {
    int estado = 0;
    waitpid(pid, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
  }
}

TEST(Diario, ProcesosALaVezNoPierdenNiRompenLineas) {
  apoyo::HogarTemporal hogar;
  constexpr int PROCESOS = 6, CADA = 200;
  for (int vuelta = 0; vuelta < 10; ++vuelta) {
    fs::remove(spool());
    escribir_a_la_vez(PROCESOS, CADA);
    std::string texto = apoyo::leer_archivo(spool());
    auto lineas = dividir_en_lineas(texto);
    // Fewer lines than were written show that halving happened at least once during the round.
    ASSERT_LT(lineas.size(), std::size_t{PROCESOS * CADA}) << "the round must cross the cap";
    std::map<int, std::vector<int>> vistos;
    for (auto linea : lineas) {
      auto v = leer_json(linea);
      ASSERT_TRUE(v) << linea.substr(0, 80);
      vistos[(*v)["datos"]["p"].get<int>()].push_back((*v)["datos"]["i"].get<int>());
    }
    ASSERT_FALSE(vistos.empty());
    for (const auto& [p, is] : vistos) {
      // Each writer's surviving entries must end with its last one and run on without a gap. A
      // line written while another process was rewriting the file would be lost and break the run.
      ASSERT_EQ(is.back(), CADA - 1) << "vuelta " << vuelta << ", proceso " << p;
      for (std::size_t k = 1; k < is.size(); ++k)
        ASSERT_EQ(is[k], is[k - 1] + 1) << "vuelta " << vuelta << ", proceso " << p;
    }
  }
}

// ---- The page's entries ----------------------------------------------

struct CasoNivel {
  const char* nivel;
  const char* escrito;
};

class NivelDeLaPagina : public testing::TestWithParam<CasoNivel> {};

TEST_P(NivelDeLaPagina, SeEscribeComoCorresponde) {
  apoyo::HogarTemporal hogar;
  apoyo::EntornoDePrueba entorno;
  auto r = cuerpo_diario_registrar(entorno, {GetParam().nivel, "ventana.error", nullptr});
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->is_null());
  auto e = entradas();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["nivel"], GetParam().escrito);
  EXPECT_EQ(e[0]["evento"], "ventana.error");
  EXPECT_TRUE(e[0]["datos"].is_null());
}

// Only the exact, case-sensitive texts "error" and "warn" or "aviso" map to those levels. Anything
// else, including "ERROR", "" and "error " with a space, is written as info.
INSTANTIATE_TEST_SUITE_P(Tabla, NivelDeLaPagina,
                         testing::Values(CasoNivel{"error", "error"}, CasoNivel{"ERROR", "info"},
                                         CasoNivel{"Error", "info"}, CasoNivel{"warn", "warn"},
                                         CasoNivel{"aviso", "warn"}, CasoNivel{"info", "info"}, CasoNivel{"", "info"},
                                         CasoNivel{"error ", "info"}));

class EventoDeLaPagina : public testing::TestWithParam<std::string> {};

// The page's event name reaches the journal exactly as it was given.
TEST_P(EventoDeLaPagina, SeEscribeTalCual) {
  apoyo::HogarTemporal hogar;
  apoyo::EntornoDePrueba entorno;
  ASSERT_TRUE(cuerpo_diario_registrar(entorno, {"warn", GetParam(), nullptr}));
  auto e = entradas();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0]["evento"], GetParam());
}

// The names include spaces, quotes, line breaks, non-ASCII text, an empty name and long names. All
// must come back exactly as given.
INSTANTIATE_TEST_SUITE_P(Tabla, EventoDeLaPagina,
                         testing::Values("ventana.promesa_sin_atrapar", "cable.reintento-2", "Ventana.Error",
                                         "a b\n\"c\"", "año", "", std::string(65, 'a'), std::string(300, 'z')));

// Data of any size reach the journal whole.
TEST(DatosDeLaPagina, PasanEnteros) {
  apoyo::HogarTemporal hogar;
  apoyo::EntornoDePrueba entorno;
  // Payloads of 16 KiB and 200 000 bytes must arrive unchanged, not cut the way cable log lines
  // are.
  const json datos[] = {nullptr, {{"t", std::string(16 * 1024 - 7, 'x')}}, {{"pila", std::string(200'000, 'p')}}};
  for (const auto& d : datos) ASSERT_TRUE(cuerpo_diario_registrar(entorno, {"error", "ventana.error", d}));
  auto e = entradas();
  ASSERT_EQ(e.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(e[i]["datos"], datos[i]);
}

TEST(DatosDeLaPagina, ElAnidamientoMasHondoQueSeLeeSeEscribe) {
  apoyo::HogarTemporal hogar;
  // The payload nests PROFUNDIDAD_MAXIMA_JSON - 1 arrays, and the outer arguments object adds one
  // more level. Together they reach the deepest nesting the reader accepts, which must then be
  // written back the same.
  std::string hondo(PROFUNDIDAD_MAXIMA_JSON - 1, '[');
  hondo += std::string(PROFUNDIDAD_MAXIMA_JSON - 1, ']');
  auto args = leer_json(R"({"nivel":"info","evento":"x","datos":)" + hondo + "}");
  ASSERT_TRUE(args);
  auto leidos = leer_diario_registrar(Argumentos("diario_registrar", *args));
  ASSERT_TRUE(leidos);
  apoyo::EntornoDePrueba entorno;
  ASSERT_TRUE(cuerpo_diario_registrar(entorno, *leidos));
  auto e = entradas();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(volcar(e[0]["datos"]), hondo);
}

TEST(Archivos, ReemplazarDejaElNuevoEnteroOElViejo) {
  apoyo::CarpetaTemporal carpeta;
  fs::path archivo = carpeta.ruta() / "a.ndjson";
  fs::path temporal = carpeta.ruta() / "a.ndjson.tmp";
  apoyo::escribir_archivo(archivo, "viejo\n");
  ASSERT_TRUE(reemplazar_archivo(archivo, "nuevo\n"));
  EXPECT_EQ(apoyo::leer_archivo(archivo), "nuevo\n");
  EXPECT_FALSE(fs::exists(temporal));
  // A directory at the ".tmp" path makes the write fail, so the call returns false and the old
  // content stays.
  fs::create_directory(temporal);  // the sibling cannot be written
  EXPECT_FALSE(reemplazar_archivo(archivo, "perdido\n"));
  EXPECT_EQ(apoyo::leer_archivo(archivo), "nuevo\n");
}

TEST(Lineas, SeCortanComoEnElArchivo) {
  using V = std::vector<std::string_view>;
  EXPECT_EQ(dividir_en_lineas(""), V{});
  EXPECT_EQ(dividir_en_lineas("\n"), V{""});
  EXPECT_EQ(dividir_en_lineas("a\r\nb"), (V{"a", "b"}));
  EXPECT_EQ(dividir_en_lineas("a\n\nb\n"), (V{"a", "", "b"}));
  // A lone '\r' is not a line end, and on a last line with no '\n' it is kept.
  EXPECT_EQ(dividir_en_lineas("a\rb\r"), V{"a\rb\r"});
}

}  // namespace
