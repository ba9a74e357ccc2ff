// Editors that never open a dialog: every entry changes nothing and answers
// false, as a cancelled dialog does.
#pragma once

#include "editors/editors.h"

namespace tessarin {

class NoEditors : public Editors {
  public:
    bool EditQuantity(EditMode, Quantity *&) override { return false; }
    bool EditMeasure(EditMode, Quantity *&, Measure *&) override { return false; }
    bool EditConstant(EditMode, Constant *&) override { return false; }
    bool EditGroup(EditMode, Group *&) override { return false; }
    bool EditFormula(EditMode, Formula *&, ObjectList *) override { return false; }
    bool EditComplex(EditMode, Complex *&, ObjectList *, ObjectList *) override { return false; }
    bool EditVariable(EditMode, Variable *&) override { return false; }
    bool ChooseObjectType(ObjectKind &) override { return false; }
};

}  // namespace tessarin
