// Dimension vectors as values: the nine exponents of a class, compared and
// copied whole.
#pragma once

#include <array>
#include <cstdint>

#include "base.h"

namespace tessarin {

using Exponents = std::array<int8_t, 9>;

// The exponents of `dimension`; all 0 for nil.
Exponents exponentsOf(const DimensionClass *dimension);

// The stored class of the vector, or nil.
DimensionClass *findDimensionClass(const Exponents &exponents);

}  // namespace tessarin
