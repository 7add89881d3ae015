#pragma once
#include <array>
#include <string_view>

// Host-to-page event names; mirrored in interfaz/src/peticiones/eventos.ts.
namespace eventos {
inline constexpr std::string_view TELEFONOS_CAMBIARON = "telefonos-cambiaron";
inline constexpr std::string_view ADB_OK = "adb-ok";
inline constexpr std::string_view ADB_FALLO = "adb-fallo";
inline constexpr std::string_view AGENTE_ACTUALIZACION = "agente-actualizacion";
inline constexpr std::string_view ALTA_PROGRESO = "alta-progreso";
inline constexpr std::string_view ACTUALIZACION_PROGRESO = "actualizacion-progreso";
inline constexpr std::string_view SESION_VENCIDA = "sesion-vencida";

inline constexpr std::array<std::string_view, 7> TODOS = {TELEFONOS_CAMBIARON,  ADB_OK,        ADB_FALLO,
                                                          AGENTE_ACTUALIZACION, ALTA_PROGRESO, ACTUALIZACION_PROGRESO,
                                                          SESION_VENCIDA};
}  // namespace eventos
