#include "editors/dimensions.h"

#include <algorithm>

#include "main/base_lists.h"

namespace tessarin {

Exponents exponentsOf(const DimensionClass *dimension) {
    Exponents exponents{};
    if (dimension) std::copy(dimension->Exponent, dimension->Exponent + 9, exponents.begin());
    return exponents;
}

std::array<char, 10> dimensionKey(const Exponents &exponents) {
    std::array<char, 10> key{};
    for (size_t i = 0; i < exponents.size(); ++i) key[i] = static_cast<char>(48 + exponents[i]);
    return key;
}

DimensionClass *findDimensionClass(const Exponents &exponents) {
    const auto key = dimensionKey(exponents);
    if (std::find(key.begin(), key.begin() + 9, '\0') == key.begin() + 9)
        return static_cast<DimensionClass *>(
            FindUniqueObject(okDimensionClass, key.data(), nullptr, nullptr));
    for (void *object : selectAll(okDimensionClass)) {
        auto *dimension = static_cast<DimensionClass *>(object);
        if (exponentsOf(dimension) == exponents) return dimension;
    }
    return nullptr;
}

}  // namespace tessarin
