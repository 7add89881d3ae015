// Host commands of an enrolment: the enrolment itself, the agent query,
// the assistant's poll, the pre-checks and the exemption retry.
#include "adb.hpp"

// The allow-several flag and the ticket go through as read. A failed enrolment fails the command;
// otherwise its result becomes the record.
Resultado<registro> cuerpo_dar_de_alta(Entorno& e, const ArgsDarDeAlta& args) {
  auto resultado = ejecutar_alta(ContextoAdb{}, e, args.serial, args.permitir_varios, args.boleto);
  if (!resultado) return fallo(resultado.error());
  return registro_de(*resultado);
}

Resultado<registro> cuerpo_consultar_alta(Entorno&, const ArgsSerial& args) {
  auto consulta = consultar_alta(ContextoAdb{}, args.serial);
  if (!consulta) return fallo(consulta.error());
  return registro_de(*consulta);
}

// This command and the pre-check have no failure path here: the probe's result always becomes the
// record, with unknown answers written as null.
Resultado<registro> cuerpo_estado_asistente(Entorno&, const ArgsSerial& args) {
  return registro_de(estado_asistente(ContextoAdb{}, args.serial));
}

Resultado<registro> cuerpo_revisar_antes_del_alta(Entorno&, const ArgsSerial& args) {
  return registro_de(revisar_antes_del_alta(ContextoAdb{}, args.serial));
}

// A failed retry fails the command; otherwise the record is the bare exemption result.
Resultado<registro> cuerpo_reintentar_exencion_de_ahorro(Entorno&, const ArgsSerial& args) {
  auto exento = reintentar_exencion_de_ahorro(ContextoAdb{}, args.serial);
  if (!exento) return fallo(exento.error());
  return registro(*exento);
}
