#include "base.hpp"

#include <sqlite3.h>

namespace {
// Adds SQLite's last message for this connection to the label and throws it as ErrorDeBase; it
// never returns, which is why paso needs no return after calling it.
[[noreturn]] void fallar(sqlite3* db, std::string_view que) {
  throw ErrorDeBase(std::string(que) + ": " + sqlite3_errmsg(db));
}
}  // namespace

Sentencia::Sentencia(Base& base, std::string_view sql) : base_(&base), sql_(sql), st_(base.preparar(sql)) {}

Sentencia::~Sentencia() {
  // A moved-from Sentencia has st_ null, so only the object that still owns the statement hands it
  // back.
  if (st_ != nullptr) base_->devolver(std::move(sql_), st_);
}

Sentencia::Sentencia(Sentencia&& otra) noexcept : base_(otra.base_), sql_(std::move(otra.sql_)), st_(otra.st_) {
  otra.st_ = nullptr;
}

void Sentencia::enlazar(int indice, const Valor& valor) {
  int r = SQLITE_OK;
  if (std::holds_alternative<std::nullptr_t>(valor)) {
    r = sqlite3_bind_null(st_, indice);
  } else if (auto* n = std::get_if<std::int64_t>(&valor)) {
    r = sqlite3_bind_int64(st_, indice, *n);
  } else if (auto* b = std::get_if<bool>(&valor)) {
    // SQLite has no boolean type, so a bool is stored as the integer 1 or 0.
    r = sqlite3_bind_int64(st_, indice, *b ? 1 : 0);
  } else {
    auto t = std::get<std::string_view>(valor);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string_view only has to live until this
    // call returns.
    r = sqlite3_bind_text64(st_, indice, t.data(), t.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  if (r != SQLITE_OK) fallar(base_->db_, "enlazar");
}

bool Sentencia::paso() {
  int r = sqlite3_step(st_);
  if (r == SQLITE_ROW) return true;
  if (r == SQLITE_DONE) return false;
  fallar(base_->db_, "paso");
}

std::string Sentencia::texto(int columna) const {
  // A NULL column and an empty blob both give a null pointer here, and both come back as an empty
  // string; use texto_opcional to tell them apart.
  auto* p = reinterpret_cast<const char*>(sqlite3_column_blob(st_, columna));
  int n = sqlite3_column_bytes(st_, columna);
  return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

std::optional<std::string> Sentencia::texto_opcional(int columna) const {
  if (es_nulo(columna)) return std::nullopt;
  return texto(columna);
}

std::int64_t Sentencia::entero(int columna) const { return sqlite3_column_int64(st_, columna); }

bool Sentencia::es_nulo(int columna) const { return sqlite3_column_type(st_, columna) == SQLITE_NULL; }

Resultado<std::unique_ptr<Base>> Base::abrir(const std::string& ruta) {
  sqlite3* db = nullptr;
  // With NOMUTEX SQLite does not lock the connection itself, so each Base must be used by only one
  // thread at a time.
  int banderas = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(ruta.c_str(), &db, banderas, nullptr) != SQLITE_OK) {
    // If the open fails, db may still hold a handle that carries the message; it is closed either
    // way, and closing a null handle does nothing.
    std::string error = db ? sqlite3_errmsg(db) : "sin memoria";
    sqlite3_close(db);
    return fallo("no se pudo abrir la base " + ruta + ": " + error);
  }
  std::unique_ptr<Base> base(new Base(db));
  try {
    // Turns on foreign keys and WAL mode, and makes a locked database be retried for up to 2000 ms
    // before the call fails with busy.
    base->guion("PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL; PRAGMA busy_timeout = 2000;");
  } catch (const ErrorDeBase& e) {
    return fallo(e.what());
  }
  return base;
}

Base::~Base() {
  for (auto& [sql, st] : guardadas_) sqlite3_finalize(st);
  sqlite3_close(db_);
}

sqlite3_stmt* Base::preparar(std::string_view sql) {
  if (auto kept = guardadas_.find(sql); kept != guardadas_.end()) {
    sqlite3_stmt* st = kept->second;
    // Erasing the entry keeps two open Sentencia objects from sharing one statement: a nested use
    // of the same SQL misses the map and prepares a fresh copy.
    guardadas_.erase(kept);
    return st;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
    fallar(db_, "preparar");
  return st;
}

void Base::devolver(std::string sql, sqlite3_stmt* st) {
  // Reset ends a read left half done, so no statement kept here holds the
  // database open; one that failed reports it again, which is not news.
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  // Bounded: SQL built at run time (a list of N values) would otherwise grow it.
  constexpr std::size_t tope = 512;
  // try_emplace fails when an entry for this SQL is already kept, as when a nested copy came back
  // first; the extra statement is then finalized rather than kept.
  if (guardadas_.size() >= tope || !guardadas_.try_emplace(std::move(sql), st).second) sqlite3_finalize(st);
}

void Base::guion(std::string_view sql) {
  std::string texto(sql);
  char* error = nullptr;
  if (sqlite3_exec(db_, texto.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string mensaje = error ? error : "?";
    sqlite3_free(error);
    throw ErrorDeBase("guion: " + mensaje);
  }
}

std::int64_t Base::cambios() const { return sqlite3_changes64(db_); }

bool Base::en_transaccion() const { return sqlite3_get_autocommit(db_) == 0; }

// IMMEDIATE takes the write lock at BEGIN, so a busy database fails here and not at the first
// write.
Transaccion::Transaccion(Base& base) : base_(base) { base_.guion("BEGIN IMMEDIATE"); }

Transaccion::~Transaccion() {
  if (!hecha_) {
    try {
      // Errors from ROLLBACK are dropped so that the destructor never throws, even while the stack
      // is unwinding.
      base_.guion("ROLLBACK");
    } catch (const ErrorDeBase&) {
    }
  }
}

void Transaccion::confirmar() {
  // If COMMIT throws, hecha_ stays false and the destructor rolls back.
  base_.guion("COMMIT");
  hecha_ = true;
}
