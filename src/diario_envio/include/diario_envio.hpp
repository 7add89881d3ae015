// diario_envio: the journal's upload to the back end, a request of its own
// above both the journal and the HTTP client (which themselves write the
// journal): one pass, the upload thread, and the fatal-error hook that
// sends what it wrote at once.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "diario.hpp"

// carpeta_diario() + "diario-enviando.ndjson": the spool moved aside, whose
// entries are sent in batches; nullopt without a log folder.
std::optional<std::filesystem::path> ruta_enviando();

enum class ResultadoEnvio { nada = 0, aceptado = 1, fallido = 2 };

inline constexpr std::size_t ENTRADAS_POR_LOTE = 200;

// One upload pass with the journal-upload credential: the newest 200
// entries of the batch file (made from the spool when none waits) are
// POSTed to "/api/diario" on the configured server; the rest wait for the
// next passes. A batch leaves only once accepted (2xx); after any other
// answer it stays as it was for the next pass. 401 or 403 switch the
// journal off and delete both files. Passes run one at a time; never
// throws and writes nothing to the journal.
ResultadoEnvio enviar_diario(std::string_view credencial);

// Waits of the upload thread: 30 s, doubled after each failed pass up to
// 900 s, back to 30 s after any other.
inline constexpr std::chrono::seconds ESPERA_DE_ENVIO{30};
inline constexpr std::chrono::seconds ESPERA_MAXIMA_DE_ENVIO{900};
// Waits `espera` (ended early by a notice; each notice ends one wait),
// answering false only to end the loop, which the program never does.
using EsperarEnvio = std::function<bool(std::chrono::seconds espera)>;
using PasadaDeEnvio = std::function<ResultadoEnvio()>;
void bucle_de_envio_del_diario(const EsperarEnvio& esperar, const PasadaDeEnvio& pasar);

// Starts the upload thread, woken early by aviso_de_envio() (created here
// when setup has not made it). The thread lives as long as the process.
void iniciar_envio_del_diario(std::string_view credencial);

// The fatal-error hook: journals "panico" {donde, que}, runs one pass on
// this thread (unless this thread holds the journal's lock or is inside a
// pass; it waits at most 20 s for another thread's pass), then hands the
// failure to the hook that was installed before.
void registrar_panico(const DescripcionDeFallo& fallo);
// Installs registrar_panico as the fatal-error hook and chains it before
// the terminate handler. Once per process; later calls do nothing.
void instalar_registro_de_panico(std::string_view credencial);
