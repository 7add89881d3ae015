// opciones: the command line of morvasta-servidor.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "comun.hpp"

struct Opciones {
  int puerto = 0;                                         // 0: the system chooses; printed first on stdout
  std::string base = ":memory:";                          // SQLite file, or ":memory:"
  std::optional<std::string> semilla;                     // seed file; the built-in demo seed when absent
  std::string web;                                        // folder served at "/"
  std::optional<std::string> certificado, clave_privada;  // TLS when both are given
  bool prueba = false;                                    // control routes under /__prueba/; cheap password hashes
  std::optional<std::string> version_minima;              // older programs get 426
  std::string url_descarga;                               // where a required version is downloaded
  std::string credencial_diario;                          // bearer of journal uploads; empty refuses them all
  // Google ID tokens: the program's OAuth client (their audience) and the
  // file of the keys that sign them. Without both no rescue account is taken.
  std::string google_cliente;
  std::optional<std::string> google_claves;
  json claves_google;  // the file's key set, read at start
};

// Reads argv (without the program name); the error names the bad option.
Resultado<Opciones> leer_opciones(const std::vector<std::string>& argumentos);

extern const char* const AYUDA_OPCIONES;
