// claves: users' passwords checked and hashed with the core's lock released
// (Argon2id is slow on purpose; under the lock every other request would
// wait). Called by handlers, under the lock, outside any transaction.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "nucleo.hpp"

// The user's stored hash when `clave` matches it, else nullopt (an unknown
// user too). The hash is read again after the check: one changed meanwhile
// is checked in turn, so the answer holds for what is stored now.
std::optional<std::string> hash_que_coincide(Estado& e, const std::string& usuario_id, std::string_view clave);
// The id of the user with that (normalised) e-mail whose password is
// `clave`; an unknown e-mail spends a check's work all the same, so it
// answers as slowly.
std::optional<std::string> usuario_con_clave(Estado& e, const std::string& correo, std::string_view clave);
// A new hash of `clave`.
std::string hash_nuevo(Estado& e, std::string_view clave);
