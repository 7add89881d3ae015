// The few socket calls the test peers make, one implementation per system
// (servidor_de_prueba_posix.cpp, servidor_de_prueba_windows.cpp). Internal
// to the test servers here. A socket is its system handle; -1 is none.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <thread>

namespace apoyo::enchufes {

// A listener on 127.0.0.1 at a port the system picks, written to `puerto`.
// Throws when the system refuses.
std::intptr_t escuchar(std::uint16_t& puerto);
// Closes a listener whose accept may still wait on `hilo`, and waits for
// that thread to end.
void cerrar_escucha(std::intptr_t oyente, std::thread& hilo);
// The next connection; -1 once the listener is closed.
std::intptr_t aceptar(std::intptr_t oyente);
// Bytes read into `destino`: 0 at the end of the stream, negative on error.
long recibir(std::intptr_t conexion, char* destino, std::size_t largo);
// Writes `bytes`; a peer that is gone is ignored.
void enviar(std::intptr_t conexion, std::string_view bytes);
void cerrar(std::intptr_t conexion);

}  // namespace apoyo::enchufes
