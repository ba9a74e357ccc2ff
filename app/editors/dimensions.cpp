#include "editors/dimensions.h"

#include <algorithm>

#include "editors/records.h"

namespace tessarin {

Exponents exponentsOf(const DimensionClass *dimension) {
    Exponents exponents{};
    if (dimension) std::copy(dimension->Exponent, dimension->Exponent + 9, exponents.begin());
    return exponents;
}

DimensionClass *findDimensionClass(const Exponents &exponents) {
    Dimension dimension{};
    std::copy(exponents.begin(), exponents.end(), dimension.Exponent);
    return findDimensionClass(dimension);
}

}  // namespace tessarin
