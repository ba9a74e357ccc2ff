// The editors of the program: every entry runs its kind's dialog through
// the platform until the base accepts the result or the user gives up, and
// stores the result with what hangs on it (dimension classes, ties,
// pictures, variable descriptions, a complex's formulas).  Delete asks
// first and releases what the object alone used.
//
// Ownership: the entries store what the caller passes, and what they store
// belongs to the base.  They free nothing of the caller's but
//   - the object of a delete (the caller's variable is set to null);
//   - the picture copy that a new formula or complex carries in, once the
//     entry has stored a copy of its own (after false it is still there, for
//     the caller to free);
//   - the variable copies of a duplicate, which pass to the dialog (the
//     caller's list is emptied).
// A duplicated measure is a record the entry makes; on true `measure` is
// that record.  After false nothing of the attempt is in the base.
#pragma once

#include "editors/editors.h"

namespace tessarin {

class DialogEditors : public Editors {
  public:
    bool EditQuantity(EditMode mode, Quantity *&quantity) override;
    bool EditMeasure(EditMode mode, Quantity *&quantity, Measure *&measure) override;
    bool EditConstant(EditMode mode, Constant *&constant) override;
    bool EditGroup(EditMode mode, Group *&group) override;
    bool EditFormula(EditMode mode, Formula *&formula, ObjectList *variables) override;
    bool EditComplex(EditMode mode, Complex *&complex, ObjectList *formulas, ObjectList *variables) override;
    bool EditVariable(EditMode mode, Variable *&variable) override;
    bool ChooseObjectType(ObjectKind &kind) override;
};

}  // namespace tessarin
