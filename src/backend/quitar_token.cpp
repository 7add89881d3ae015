// The session token never reaches the page, whatever route answered it.
#include "pedido_backend.hpp"

namespace {

// Streams through the whole text without building it: whether it is one
// JSON value, and whether its top-level object has a member named "token".
// The reading keeps no stack of its own, so any depth is read.
class BuscaToken final : public nlohmann::json_sax<json> {
 public:
  bool hallado = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return entrar(); }
  bool start_array(std::size_t) override { return entrar(); }
  bool end_object() override { return salir(); }
  bool end_array() override { return salir(); }
  bool key(string_t& nombre) override {
    hallado = hallado || (profundidad_ == 1 && nombre == "token");
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool entrar() {
    ++profundidad_;
    return true;
  }
  bool salir() {
    --profundidad_;
    return true;
  }
  std::size_t profundidad_ = 0;
};

}  // namespace

std::optional<std::string> quitar_token(std::string_view cuerpo) {
  // A member is named "token" only where those letters stand in the text or
  // are written as \u escapes; without either there is nothing to read for.
  if (cuerpo.find("token") == std::string_view::npos && cuerpo.find("\\u") == std::string_view::npos)
    return std::string(cuerpo);
  BuscaToken busca;
  const bool es_json =
      json::sax_parse(cuerpo.begin(), cuerpo.end(), &busca, nlohmann::detail::input_format_t::json, true);
  if (!es_json || !busca.hallado) return std::string(cuerpo);
  auto valor = leer_json(cuerpo);
  if (!valor) return std::nullopt;
  valor->erase("token");
  return volcar(*valor);
}
