// Dimension vectors as the editors handle them: the nine exponents of a
// class, and the stored class of a vector.
#pragma once

#include <array>
#include <cstdint>

#include "base.h"

namespace tessarin {

using Exponents = std::array<int8_t, 9>;

// The exponents of `dimension`; all 0 for nil.
Exponents exponentsOf(const DimensionClass *dimension);

// The base's key text of a vector (character i is 48 + exponent i).
std::array<char, 10> dimensionKey(const Exponents &exponents);

// The stored class of the vector, or nil.  An exponent of -48 puts a zero
// byte into the key text, which would end it early; such a vector is found
// by its exponents instead.
DimensionClass *findDimensionClass(const Exponents &exponents);

}  // namespace tessarin
