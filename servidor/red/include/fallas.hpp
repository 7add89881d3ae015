// fallas: faults injected by tests for the next matching requests. A fault
// either replaces the answer (estado, cuerpo, bytes, utf8Invalido,
// redirigir) or leaves the real route to answer; in both cases it can then
// delay the headers, send the body slowly or without announcing its length,
// cut it after some bytes, or close the connection without any answer.
// Not thread-safe: kept under the lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comun.hpp"

struct Falla {
  std::string metodo;  // empty: any method
  std::string ruta;    // raw path without query; a final "*" makes it a prefix; empty: any
  int veces = 1;
  std::optional<int> estado;
  std::optional<std::string> cuerpo;
  std::vector<std::pair<std::string, std::string>> cabeceras;
  std::optional<std::size_t> bytes;
  bool utf8_invalido = false;
  std::optional<std::string> redirigir;
  std::int64_t demora_ms = 0;         // before the headers
  std::int64_t demora_cuerpo_ms = 0;  // between pieces of the body
  std::size_t trozo = 64;             // bytes per piece when the body is slow
  std::optional<std::size_t> cortar_tras_bytes;
  bool sin_largo = false;  // the body goes chunked, its length never announced
  bool cortar = false;     // close without answering
  bool retener = false;    // wait, before anything else, until the control route lets it go

  bool reemplaza_respuesta() const;
  bool toca(std::string_view metodo_pedido, std::string_view ruta_pedida) const;
};

// The body of an invalid-UTF-8 fault: a JSON object whose text holds
// "caf" + 0xE9 + " " + 0xFF 0xFE.
extern const std::string CUERPO_UTF8_INVALIDO;

// Reads {metodo, ruta, veces, estado, cuerpo, cabeceras, bytes, utf8Invalido,
// redirigir, demoraMs, demoraCuerpoMs, trozoBytes, cortarTrasBytes, sinLargo,
// cortar, retener}.
Resultado<Falla> leer_falla(const json& datos);
json falla_a_json(const Falla& falla);

class Fallas {
 public:
  void agregar(Falla falla);
  // The first pending fault that matches, counted as used once.
  std::optional<Falla> tomar(std::string_view metodo, std::string_view ruta);
  json listar() const;
  void vaciar();

 private:
  std::deque<Falla> pendientes_;
};
