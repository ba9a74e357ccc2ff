// The edit entries of quantities and measures, with what hangs on them:
// the dimension classes a quantity is filed under, and the ties that say
// which quantities a measure serves.
#pragma once

#include "editors/editors.h"

namespace tessarin {

bool editQuantity(EditMode mode, Quantity *&quantity);
bool editMeasure(EditMode mode, Quantity *&quantity, Measure *&measure);

}  // namespace tessarin
