// lib: the program's entry (ejecutar), its one-time setup (arranque_app),
// the application context and the host-command dispatcher (despacho.hpp).
// ejecutar runs on the main thread; the rest says so where it matters.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "comun.hpp"
#include "despacho.hpp"
#include "ventana.hpp"

// The compiled-in description of the program and its window. Throws only
// if a compiled-in constant is broken (the caller ends the process).
ventana::Contexto contexto_generado();

// The page security policy: the fixed directives and the default back end.
std::string politica_de_seguridad();

// What ejecutar needs from outside; the program's own and the tests' differ.
struct Fabrica {
  std::function<ventana::Contexto()> construir_contexto;
  std::function<Resultado<std::unique_ptr<ventana::Aplicacion>>(ventana::Contexto, ventana::Ganchos)>
      construir_aplicacion;
  std::function<void(std::string_view)> mostrar_error;
  std::function<void(Entorno&)> arranque;
  std::function<bool(Entorno&, Llamada)> manejar;
  std::FILE* errores = stderr;
};

// The program's own pieces. `opciones` carries the window's test hooks
// (WebKitWebDriver driving it, the file told of the first painted screen,
// the folder that gets prints, a test's script in the page; test builds
// only, all off by default); the website-data folder is filled in here.
Fabrica fabrica_del_programa(ventana::Opciones opciones = {});

// The start-up failure text shown on stderr and in the message box.
std::string mensaje_de_arranque_fallido(std::string_view error);

// Builds the context (exit 101 when that fails), builds the application
// (exit 1 with the failure message when that fails), then runs the event
// loop. Returns the process's exit code; the caller ends the process.
int ejecutar(const Fabrica& fabrica);

// The setup steps in the order they run; each later subsystem provides its
// own. Steps left empty do nothing.
struct PasosDeArranque {
  std::function<void()> preparar_aviso_de_envio;
  std::function<void()> calcular_info_programa;
  std::function<void()> anotar_arranque;
  std::function<void()> instalar_gancho_de_fallo;
  std::function<void()> iniciar_envio_del_diario;
  std::function<void()> iniciar_vigilante;
};

PasosDeArranque pasos_del_programa(Entorno& entorno);

// Setup, once, when the window exists: with a journal-upload credential
// (trimmed, not empty) the journal steps run; without one the journal is
// switched off. The device watcher starts in both cases.
void arranque_app(std::string_view credencial, const PasosDeArranque& pasos);
