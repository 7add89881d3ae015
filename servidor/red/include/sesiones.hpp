// sesiones: sessions stored as token digests, and the session answer
// {usuario, negocio, permisos, negocios} that sign-in and /api/auth/yo give.
// Used under the core's lock.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nucleo.hpp"

struct Membresia {
  std::string negocio_id, nombre, rol;
};
// The user's businesses where the membership is active, by name.
std::vector<Membresia> membresias_activas(Base& base, const std::string& usuario_id);

// The session of a token, when it exists, was used in the last 30 days, is
// of the kind given ("escritorio" for bearer tokens, "web" for cookies) and
// its membership is still active. Marks it used now.
std::optional<SesionActiva> sesion_de_token(Base& base, std::string_view token, std::string_view tipo,
                                            std::int64_t ahora_ms);
void revocar_sesion(Base& base, const std::string& id);
// Every session of the user but `excepto`; answers how many.
std::int64_t revocar_sesiones_de(Base& base, const std::string& usuario_id, const std::string& excepto = {});

json respuesta_de_sesion(Base& base, const std::string& usuario_id, const std::string& negocio_id,
                         std::int64_t ahora_ms);

// A new session and its answer: a desktop sign-in gets `token` in the body,
// a browser one gets the cookie instead. `estado` is 200 or 201.
Respuesta abrir_sesion(Estado& e, int estado, const std::string& usuario_id, const std::string& negocio_id,
                       const std::string& tipo, std::string_view etiqueta, bool tls);

// The label shown in the sessions list: no control characters, 60 at most.
std::string etiqueta_limpia(std::string_view texto);
