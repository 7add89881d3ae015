// base: the stand-in's one SQLite connection. Every statement that carries
// a value is prepared and bound; SQL text never holds outside input.
// Not thread-safe: the core serialises every use under its lock.
// A failing statement throws ErrorDeBase, which the core turns into a 500.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "comun.hpp"

struct sqlite3;
struct sqlite3_stmt;

class ErrorDeBase : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Valor = std::variant<std::nullptr_t, std::int64_t, std::string_view, bool>;

inline Valor a_valor(const std::optional<std::string>& v) { return v ? Valor(std::string_view(*v)) : Valor(nullptr); }
inline Valor a_valor(const std::optional<std::int64_t>& v) { return v ? Valor(*v) : Valor(nullptr); }
template <class T>
Valor a_valor(const T& v) {
  return Valor(v);
}

class Base;

class Sentencia {
 public:
  Sentencia(Base& base, std::string_view sql);
  ~Sentencia();
  Sentencia(const Sentencia&) = delete;
  Sentencia& operator=(const Sentencia&) = delete;
  Sentencia(Sentencia&& otra) noexcept;

  void enlazar(int indice, const Valor& valor);
  // Next row: true while there is one.
  bool paso();
  std::string texto(int columna) const;
  std::optional<std::string> texto_opcional(int columna) const;
  std::int64_t entero(int columna) const;
  bool es_nulo(int columna) const;

 private:
  Base* base_;
  std::string sql_;
  sqlite3_stmt* st_ = nullptr;
};

class Base {
 public:
  // Opens (creating) the file, or a private in-memory database for ":memory:".
  static Resultado<std::unique_ptr<Base>> abrir(const std::string& ruta);
  ~Base();

  // Prepares `sql` and binds the values to ?1, ?2, ...
  template <class... V>
  Sentencia consulta(std::string_view sql, const V&... valores) {
    Sentencia s(*this, sql);
    int i = 1;
    (s.enlazar(i++, a_valor(valores)), ...);
    return s;
  }
  // Runs a statement that returns no rows; answers the rows changed.
  template <class... V>
  std::int64_t cambiar(std::string_view sql, const V&... valores) {
    auto s = consulta(sql, valores...);
    while (s.paso()) {
    }
    return cambios();
  }
  // Fixed SQL of the schema only (several statements, no values).
  void guion(std::string_view sql);
  std::int64_t cambios() const;
  // Whether a transaction is open on the connection.
  bool en_transaccion() const;

 private:
  friend class Sentencia;
  explicit Base(sqlite3* db) : db_(db) {}
  // A statement for `sql`: a kept one when there is one free, else a new one.
  sqlite3_stmt* preparar(std::string_view sql);
  // Takes a statement back, reset, to be used again by the next of its SQL.
  void devolver(std::string sql, sqlite3_stmt* st);

  struct HashDeTexto {
    using is_transparent = void;
    std::size_t operator()(std::string_view t) const { return std::hash<std::string_view>{}(t); }
  };
  sqlite3* db_;
  // Parsing is most of what a small statement costs; the same few hundred
  // run again and again (a seed runs thousands).
  std::unordered_map<std::string, sqlite3_stmt*, HashDeTexto, std::equal_to<>> guardadas_;
};

// BEGIN IMMEDIATE ... COMMIT, rolled back when left without confirmar().
class Transaccion {
 public:
  explicit Transaccion(Base& base);
  ~Transaccion();
  void confirmar();

 private:
  Base& base_;
  bool hecha_ = false;
};
