#include "editors/quantity_props.h"

#include <algorithm>

#include "platform/text.h"

namespace tessarin {

QuantityProps::QuantityProps() : working_(newRecord<Quantity>()) {}

void QuantityProps::Load(const Quantity &quantity) {
    *working_ = quantity;
    dimension_ = exponentsOf(quantity.DimensionClass);
}

QString QuantityProps::name() const {
    return fromBase(working_->Name, sizeof working_->Name);
}

void QuantityProps::setName(const QString &name) {
    toField(name, working_->Name, sizeof working_->Name);
}

void QuantityProps::setExponent(int index, int value) {
    if (index < 0 || index >= static_cast<int>(dimension_.size())) return;
    dimension_[static_cast<size_t>(index)] =
        static_cast<int8_t>(std::clamp(value, kMinExponent, kMaxExponent));
}

bool QuantityProps::OKEnabled() const {
    return working_->Name[0] != '\0';
}

}  // namespace tessarin
