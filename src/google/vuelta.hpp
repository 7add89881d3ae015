// Inside the google module: the parts of the browser's request line.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct DatosDeVuelta {
  std::optional<std::string> code, state, error;
};

// "code", "state" and "error" from the query of the line's target (the
// second word), each value percent-decoded; a later repeat of a key wins;
// keys are matched as they came, so other keys, keys in another letter
// case and escaped keys are ignored.
DatosDeVuelta datos_de_la_linea(std::string_view linea);

// Said both by the listener and by the attempt when the wait runs out.
inline constexpr std::string_view SE_AGOTO_EL_TIEMPO =
    "Se agoto el tiempo esperando que entres con tu cuenta de Google.";
