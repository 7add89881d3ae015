/*
 * Turns command arguments into typed structs, reading fields in order and returning the first
 * field's error unchanged; "permitirVarios" is read with false as its fallback.
 */
#include "adb.hpp"

Resultado<ArgsSerial> leer_serial(const Argumentos& a) {
  auto serial = a.texto("serial");
  if (!serial) return fallo(serial.error());
  return ArgsSerial{*serial};
}

Resultado<ArgsDarDeAlta> leer_dar_de_alta(const Argumentos& a) {
  auto serial = a.texto("serial");
  if (!serial) return fallo(serial.error());
  auto varios = a.booleano_o("permitirVarios", false);
  if (!varios) return fallo(varios.error());
  auto boleto = a.texto("boleto");
  if (!boleto) return fallo(boleto.error());
  return ArgsDarDeAlta{*serial, *varios, *boleto};
}
