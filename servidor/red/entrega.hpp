// entrega: writes an answer into cpp-httplib, with the transport faults
// (slow body, body cut after some bytes, connection closed unanswered).
#pragma once
#include "fallas.hpp"
#include "nucleo.hpp"

// The answer a replacing fault gives.
Respuesta respuesta_de_falla(const Falla& falla);

// Copies `r` into `res`; with a fault, the body goes through a provider that
// honours its pace and cut.
void entregar(Respuesta r, const Falla* falla, httplib::Response& res);

// Closes the request's connection at once, so the client gets no answer.
void cortar_conexion(const httplib::Request& req);
