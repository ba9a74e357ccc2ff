// The quantity dialog's model: a working copy of the quantity (its name) and
// a working dimension, private to the dialog until the edit entry takes them.
#pragma once

#include <QString>

#include "base.h"
#include "editors/dimensions.h"
#include "editors/records.h"

namespace tessarin {

class QuantityProps {
  public:
    static constexpr int kMinExponent = -128;
    static constexpr int kMaxExponent = 127;

    QuantityProps();

    // Copies the quantity and the exponents of its class.
    void Load(const Quantity &quantity);
    // Add mode: the dimension is fixed and the user cannot back out; only the
    // name is asked for.
    void setAddMode(bool addMode) { addMode_ = addMode; }

    QString name() const;
    // Cut to the field's 127 characters.
    void setName(const QString &name);
    int exponent(int index) const { return dimension_.at(static_cast<size_t>(index)); }
    // Kept within -128..127.
    void setExponent(int index, int value);

    bool OKEnabled() const;
    bool ExponentsEnabled() const { return !addMode_; }
    bool CancelEnabled() const { return !addMode_; }

    // What the edit entry stores: the name (in the working copy) and the
    // exponents, whose class it finds or creates.
    const Quantity &workingCopy() const { return *working_; }
    const Exponents &dimension() const { return dimension_; }

  private:
    Owned<Quantity> working_;
    Exponents dimension_{};
    bool addMode_ = false;
};

}  // namespace tessarin
