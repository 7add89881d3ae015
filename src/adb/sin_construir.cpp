#include "adb.hpp"

Resultado<registro> cuerpo_dar_de_alta(Entorno&, const ArgsDarDeAlta&) {
  return fallo(error_sin_construir("dar_de_alta"));
}
Resultado<registro> cuerpo_consultar_alta(Entorno&, const ArgsSerial&) {
  return fallo(error_sin_construir("consultar_alta"));
}
Resultado<registro> cuerpo_estado_asistente(Entorno&, const ArgsSerial&) {
  return fallo(error_sin_construir("estado_asistente"));
}
Resultado<registro> cuerpo_revisar_antes_del_alta(Entorno&, const ArgsSerial&) {
  return fallo(error_sin_construir("revisar_antes_del_alta"));
}
Resultado<registro> cuerpo_reintentar_exencion_de_ahorro(Entorno&, const ArgsSerial&) {
  return fallo(error_sin_construir("reintentar_exencion_de_ahorro"));
}
