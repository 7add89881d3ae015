// Tests only: the enrolment broadcast as the program sends it, and the
// line the real client prints before its result.
#pragma once
#include <string>
#include <vector>

#include "con_simulador.hpp"

namespace prueba {

inline const std::string BOLETO = "Zx8_Qm2-Lp5vRt9yWb3nHc7kJd1fGs4aUe6iOo0qPz-";
inline const std::string INTENTO =
    "Broadcasting: Intent { act=work.brenik.morvasta.ALTA flg=0x400020 "
    "cmp=work.brenik.morvasta/com.brenik.lock.alta.AltaReceiver (has extras) }\n";
inline const std::vector<std::string> CONSULTA{"--ez", "consulta", "true"};
inline const std::vector<std::string> ENTREGA{"--es", "boleto", BOLETO};

// The arguments of a broadcast to the agent of phone S with `extras`.
inline std::vector<std::string> difusion(const std::vector<std::string>& extras) {
  std::vector<std::string> a{"-s",
                             S,
                             "shell",
                             "am",
                             "broadcast",
                             "-a",
                             simulador::ACCION_ALTA,
                             "-n",
                             simulador::RECEPTOR_ALTA,
                             "--include-stopped-packages"};
  a.insert(a.end(), extras.begin(), extras.end());
  return a;
}

}  // namespace prueba
