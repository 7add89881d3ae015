// redondeo: the only place where money is divided. Pure.
#pragma once
#include <cstdint>

namespace credito {

// numerador / denominador to the nearest whole minor unit, halves up
// (both non-negative, denominador above 0). Used for every rate and
// percentage: the financing rate and a late fee in percent.
std::int64_t redondear(std::int64_t numerador, std::int64_t multiplicador, std::int64_t denominador);

// floor(numerador * multiplicador / denominador) for non-negative values:
// splitting an amount into equal parts or in proportion, where the
// remainder is placed explicitly by the caller.
std::int64_t parte_entera(std::int64_t numerador, std::int64_t multiplicador, std::int64_t denominador);

}  // namespace credito
