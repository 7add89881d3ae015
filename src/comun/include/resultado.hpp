#pragma once
#include <expected>
#include <string>

// A value or the error text that a host command hands to the page unchanged.
template <class T>
using Resultado = std::expected<T, std::string>;

inline std::unexpected<std::string> fallo(std::string texto) { return std::unexpected<std::string>(std::move(texto)); }
