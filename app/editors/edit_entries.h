// The edit entries the dialogs call back: a variable's properties from the
// variable list, and a quantity and a measure in add mode when a deduced
// dimension has no quantity.  The program answers with its dialogs; tests
// answer as the user would.
#pragma once

#include <cstdint>

#include "base.h"

namespace tessarin {

enum class EditMode : uint8_t { Create = 0, Duplicate = 1, Change = 2, Add = 3, Delete = 4 };

class EditEntries {
  public:
    virtual ~EditEntries() = default;

    // Add mode: `quantity` is a new record whose DimensionClass gives the
    // exponents; true when it was named and stored (its class is then a
    // stored one).
    virtual bool EditQuantity(EditMode mode, Quantity *&quantity) = 0;
    // Add mode: `measure` is a new record with the quantity's class; true
    // when it was stored and tied to `quantity`.
    virtual bool EditMeasure(EditMode mode, Quantity *quantity, Measure *&measure) = 0;
    // Change (2) or the restricted change of the calculation (3): the
    // record's description and tie, edited in place; true on OK.
    virtual bool EditVariable(EditMode mode, Variable *variable) = 0;
};

}  // namespace tessarin
