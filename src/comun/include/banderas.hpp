#pragma once
#include <atomic>

// The process-wide flags. Atomics: they are written and read by different
// threads without a lock.
extern std::atomic<bool> ALTA_EN_CURSO;             // an enrolment is running
extern std::atomic<bool> VIGILANTE_ACTIVO;          // the window is visible and focused
extern std::atomic<bool> DIARIO_ACTIVO;             // the journal is on
extern std::atomic<bool> INSTALANDO_ACTUALIZACION;  // the program's own update runs
