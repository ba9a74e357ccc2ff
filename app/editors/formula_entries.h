// The edit entries of formulas and complexes, with what hangs on them: the
// illustration, the described variables and a complex's formulas.
#pragma once

#include "editors/editors.h"

namespace tessarin {

bool editFormula(EditMode mode, Formula *&formula, ObjectList *variables);
bool editComplex(EditMode mode, Complex *&complex, ObjectList *formulas, ObjectList *variables);

}  // namespace tessarin
