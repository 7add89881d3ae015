// respuestas: answers and the error bodies {error, mensaje, ...} in the
// system's voice, shared by every area.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "nucleo.hpp"
#include "textos.hpp"

inline constexpr std::string_view NOMBRE_COOKIE = "morvasta_sesion";
inline constexpr std::int64_t DURACION_SESION_MS = 30LL * 24 * 3600 * 1000;

Respuesta con_json(int estado, const json& cuerpo);
Respuesta sin_contenido();
// {error, mensaje} plus the members of `extra`.
Respuesta error_api(int estado, std::string_view codigo, std::string_view mensaje, const json& extra = json::object());

Respuesta error_sesion();
Respuesta error_cuerpo_invalido();
Respuesta error_datos(std::string_view campo, std::string_view mensaje);
Respuesta error_permiso();
Respuesta error_no_encontrado();
Respuesta error_espera(std::int64_t segundos);
Respuesta error_origen();
Respuesta error_interno_api();

// The session cookie: HttpOnly, SameSite=Strict, Path=/, Secure over TLS.
std::string cookie_de_sesion(std::string_view token, bool tls);
std::string cookie_borrada(bool tls);

// The body as a JSON object, or the error answer to give.
const json* objeto_del_cuerpo(const Pedido& p, Respuesta& error);

// The e-mail test of the entry screens: no blanks, one "@", and a dot after
// it with at least two characters behind.
bool correo_valido(std::string_view correo);

// Trimmed, every run of blanks made one space: names as they are stored.
std::string nombre_limpio(std::string_view texto);

// The forms' phone rule: 7 to 15 digits, and nothing but digits, spaces,
// parentheses, "+", "." and "-".
bool telefono_valido(std::string_view telefono);

// Trimmed and lower-cased, as addresses are stored.
std::string correo_normal(std::string_view correo);

// A sign-in style request names "escritorio" or "web"; a browser one must
// come from the page. nullopt with `error` set otherwise.
std::optional<std::string> tipo_de_sesion(const json& cuerpo, const Pedido& p, Respuesta& error);
