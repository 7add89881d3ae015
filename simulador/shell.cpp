// The phone's shell: enough of mksh to run the lines the program sends
// (lists with ";", "&&" and "||", a pipe into grep, quotes, redirections
// to /dev/null), dispatching each command to the phone model.
#include <algorithm>
#include <optional>

#include "shell.hpp"

namespace simulador::detalle {
namespace {

// Token kinds: palabra is a word; lista is ";" or a lone "&"; y and o are "&&" and "||"; tuberia
// is a lone "|"; entrada is "<"; salida is ">" or ">>"; error is "2>".
enum class Tipo { palabra, lista, y, o, tuberia, entrada, salida, error };

// A token produced by piezas; only words carry texto, and operators carry "".
struct Pieza {
  Tipo tipo;
  std::string texto;
};

bool es_espacio(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Splits a line into words and operators; nullopt on an unbalanced quote.
std::optional<std::vector<Pieza>> piezas(std::string_view linea) {
  std::vector<Pieza> r;
  std::string palabra;
  bool hay_palabra = false;
  // cerrar pushes the pending word only when hay_palabra is set, so a quoted empty word like ''
  // still yields an empty argument, while runs of spaces yield nothing.
  auto cerrar = [&] {
    if (hay_palabra) r.push_back({Tipo::palabra, palabra});
    palabra.clear();
    hay_palabra = false;
  };
  for (std::size_t i = 0; i < linea.size(); ++i) {
    char c = linea[i];
    // sig is the following character, or '\0' past the end, and is used to tell "&&", "||" and
    // ">>" from their single forms.
    char sig = i + 1 < linea.size() ? linea[i + 1] : '\0';
    if (es_espacio(c)) {
      cerrar();
    } else if (c == '\'') {
      // Single quotes take everything literally up to the next quote. i lands on the closing quote
      // so the loop's ++i steps past it; a'b c'd becomes the one word "ab cd".
      auto fin = linea.find('\'', i + 1);
      if (fin == std::string_view::npos) return std::nullopt;
      palabra.append(linea.substr(i + 1, fin - i - 1));
      hay_palabra = true;
      i = fin;
    } else if (c == '"') {
      hay_palabra = true;
      // Inside double quotes a backslash escapes only ", \, $ or `, and is kept otherwise, so
      // "a\"b\x" gives a"b\x.
      for (++i; i < linea.size() && linea[i] != '"'; ++i) {
        if (linea[i] == '\\' && i + 1 < linea.size() &&
            std::string_view("\"\\$`").find(linea[i + 1]) != std::string_view::npos)
          ++i;
        palabra += linea[i];
      }
      // The loop ran off the end without meeting the closing quote.
      if (i >= linea.size()) return std::nullopt;
    } else if (c == '\\' && i + 1 < linea.size()) {
      // Outside quotes a backslash takes the next character literally; a backslash that is the
      // last character falls through to the plain-character branch and is kept.
      palabra += linea[++i];
      hay_palabra = true;
    } else if (c == ';' || c == '&' || c == '|') {
      cerrar();
      // The comma operator records the token and, with ++i, consumes the second character of the
      // pair.
      if (c == '&' && sig == '&') r.push_back({Tipo::y, ""}), ++i;
      else if (c == '|' && sig == '|') r.push_back({Tipo::o, ""}), ++i;
      else if (c == '|') r.push_back({Tipo::tuberia, ""});
      else r.push_back({Tipo::lista, ""});
    } else if (c == '<' || c == '>') {
      Tipo t = c == '<' ? Tipo::entrada : Tipo::salida;
      // "2>" is recognised only when the word gathered so far is exactly "2" right before ">". The
      // 2 is dropped so it does not become an argument, while "a2>x" stays the word "a2" followed
      // by a plain ">".
      if (c == '>' && hay_palabra && palabra == "2") t = Tipo::error, palabra.clear(), hay_palabra = false;
      cerrar();
      // ">>" is read the same as ">".
      if (c == '>' && sig == '>') ++i;
      r.push_back({t, ""});
    } else {
      palabra += c;
      hay_palabra = true;
    }
  }
  cerrar();
  return r;
}

// One command of a pipeline: its words and what its redirections discard or merge.
struct Orden {
  Argumentos args;
  // Set by analizar: sin_salida for ">/dev/null", error_a_salida for "2>&1", and sin_error for
  // "2>" to any other target.
  bool sin_salida = false, sin_error = false, error_a_salida = false;
};

struct Tramo {
  Tipo enlace = Tipo::lista;  // how it joins the previous one: lista, y, o
  std::vector<Orden> tuberia;
};

std::vector<Tramo> analizar(const std::vector<Pieza>& ps) {
  // Parsing starts with one tramo holding one empty command, so every word has a command to join.
  // A leading, trailing or doubled operator leaves an empty Orden, which correr_tuberia runs as a
  // silent success.
  std::vector<Tramo> tramos(1);
  tramos.back().tuberia.emplace_back();
  for (std::size_t i = 0; i < ps.size(); ++i) {
    const Pieza& p = ps[i];
    Orden& orden = tramos.back().tuberia.back();
    if (p.tipo == Tipo::palabra) {
      orden.args.push_back(p.texto);
    } else if (p.tipo == Tipo::tuberia) {
      tramos.back().tuberia.emplace_back();
    } else if (p.tipo == Tipo::lista || p.tipo == Tipo::y || p.tipo == Tipo::o) {
      // The new tramo records the operator that joins it to the one before.
      tramos.push_back({p.tipo, {Orden{}}});
    } else {
      // The redirection target is the next token if it is a word, consumed with ++i; otherwise the
      // target is "". A "<" target is consumed and then ignored.
      std::string destino = i + 1 < ps.size() && ps[i + 1].tipo == Tipo::palabra ? ps[++i].texto : "";
      // Only "/dev/null" discards output; a later ">" to another target clears the flag again, and
      // nothing is ever written to a file.
      if (p.tipo == Tipo::salida) orden.sin_salida = destino == "/dev/null";
      if (p.tipo == Tipo::error) (destino == "&1" ? orden.error_a_salida : orden.sin_error) = true;
    }
  }
  return tramos;
}

// Every argument other than -c replaces the pattern, so the last one wins. Matching is a plain
// substring search, and an empty pattern matches every line.
Respuesta cmd_grep(const Argumentos& args, const std::string& entrada) {
  bool contar = false;
  std::string patron;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "-c") contar = true;
    else patron = args[i];
  }
  std::string salida;
  int cuenta = 0;
  std::size_t inicio = 0;
  // Splits the input on '\n'. A final line without a newline is still tested, and each matched
  // line is emitted with '\n': input "a\nb" with pattern "a" gives "a\n" and a count of 1.
  while (inicio < entrada.size()) {
    auto fin = entrada.find('\n', inicio);
    if (fin == std::string::npos) fin = entrada.size();
    std::string_view linea(entrada.data() + inicio, fin - inicio);
    if (linea.find(patron) != std::string_view::npos) {
      ++cuenta;
      salida.append(linea).push_back('\n');
    }
    inicio = fin + 1;
  }
  // Like toybox: no matching line is exit status 1, also with -c.
  return con_salida(contar ? std::to_string(cuenta) + "\n" : salida, cuenta ? 0 : 1);
}

// Arguments starting with "-" are skipped. Each name not in archivos adds its own error line and
// sets code 1, but the remaining names are still removed.
Respuesta cmd_rm(Contexto& c, const Argumentos& args) {
  Respuesta r;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].starts_with("-")) continue;
    if (c.telefono.archivos.erase(args[i]) == 0) {
      r.error += "rm: " + args[i] + ": No such file or directory\n";
      r.codigo = 1;
    }
  }
  return r;
}

// args must not be empty; correr_tuberia skips empty commands before calling here.
Respuesta correr(Contexto& c, const Argumentos& args, const std::string& entrada) {
  const std::string& n = args[0];
  if (n == "echo") {
    std::string s;
    // echo joins its arguments with single spaces and treats no argument as an option.
    for (std::size_t i = 1; i < args.size(); ++i) s += (i > 1 ? " " : "") + args[i];
    return con_salida(s + "\n");
  }
  if (n == "getprop") return cmd_getprop(c, args);
  if (n == "settings") return cmd_settings(c, args);
  if (n == "dumpsys") return cmd_dumpsys(c, args);
  if (n == "pm") return cmd_paquetes(c, args);
  if (n == "dpm") return cmd_dpm(c, args);
  if (n == "am") return cmd_am(c, args);
  if (n == "grep") return cmd_grep(args, entrada);
  if (n == "rm") return cmd_rm(c, args);
  // "cmd" exists only on phones without protocolo_antiguo and otherwise falls through to
  // no_encontrado. "cmd package X…" is rewritten as "pm X…" so both reach the same handler.
  if (n == "cmd" && !c.telefono.protocolo_antiguo) {
    if (args.size() > 1 && args[1] == "package") {
      Argumentos pm{"pm"};
      pm.insert(pm.end(), args.begin() + 2, args.end());
      return cmd_paquetes(c, pm);
    }
    // Any other service name, or none at all, fails with exit code 20.
    return {"", "cmd: Can't find service: " + (args.size() > 1 ? args[1] : "") + "\n", 20};
  }
  return no_encontrado(n);
}

// Each command's output becomes the next command's input. Error text accumulates from every
// command run, while the exit code and fin come from the last command run.
Respuesta correr_tuberia(Contexto& c, const std::vector<Orden>& tuberia) {
  Respuesta total;
  std::string entrada;
  for (std::size_t i = 0; i < tuberia.size(); ++i) {
    const Orden& o = tuberia[i];
    Respuesta r = o.args.empty() ? Respuesta{} : correr(c, o.args, entrada);
    // The order matters: "2>&1" merges first, so a following ">/dev/null" on the same command also
    // drops the merged error text.
    if (o.error_a_salida) r.salida += r.error, r.error.clear();
    if (o.sin_error) r.error.clear();
    if (o.sin_salida) r.salida.clear();
    total.error += r.error;
    total.codigo = r.codigo;
    total.fin = r.fin;
    // Only the last command's output, or the output of the command that stopped the pipeline,
    // reaches the caller.
    if (i + 1 == tuberia.size() || r.fin != Fin::completa) total.salida = r.salida;
    // A stream that was cut, hung or is waiting on a ticket stops the pipeline, and later commands
    // never run.
    if (r.fin != Fin::completa) break;
    entrada = r.salida;
  }
  return total;
}

}  // namespace

Respuesta no_encontrado(const std::string& programa) {
  return {"", "/system/bin/sh: " + programa + ": inaccessible or not found\n", 127};
}

Respuesta con_salida(std::string salida, int codigo) { return {std::move(salida), "", codigo}; }

// Same tokenizer as ejecutar_linea, but operators and redirections are dropped and only the words
// are kept.
std::optional<Argumentos> palabras(std::string_view linea) {
  auto ps = piezas(linea);
  if (!ps) return std::nullopt;
  Argumentos r;
  for (const Pieza& p : *ps)
    if (p.tipo == Tipo::palabra) r.push_back(p.texto);
  return r;
}

Respuesta ejecutar_linea(Contexto& c, std::string_view linea) {
  auto ps = piezas(linea);
  // An unbalanced quote fails the whole line with code 1 before anything runs.
  if (!ps) return {"", "/system/bin/sh: syntax error: unterminated quoted string\n", 1};
  Respuesta total;
  for (const Tramo& t : analizar(*ps)) {
    // A skipped tramo leaves total.codigo unchanged. So in "x && y || z" with x failing, y is
    // skipped and z runs because the code is still non-zero.
    if (t.enlace == Tipo::y && total.codigo != 0) continue;
    if (t.enlace == Tipo::o && total.codigo == 0) continue;
    Respuesta r = correr_tuberia(c, t.tuberia);
    total.salida += r.salida;
    total.error += r.error;
    total.codigo = r.codigo;
    total.fin = r.fin;
    // A pipeline that did not complete ends the line, and later tramos are not run.
    if (r.fin != Fin::completa) break;
  }
  return total;
}

}  // namespace simulador::detalle
