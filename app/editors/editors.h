// The object editors as the main window sees them: one entry per object
// kind, each running its dialog until the base accepts the result or the
// user gives up.  The window calls editors(); the dialogs themselves live
// behind an implementation of this class, and tests install a recording one
// (tests/app/recording_editors.h) as they install a platform.
//
// Every entry returns true when the user confirmed and the last confirmation
// was stored (for delete: when the user answered yes), false when the user
// cancelled, also after a refused attempt, or answered no.  Objects are
// passed by reference so that an entry can replace or free them; after
// false from create, duplicate or add the caller disposes of what it made.
#pragma once

#include <cstdint>

#include "base.h"

namespace tessarin {

enum class EditMode : uint8_t {
    Create = 0,
    Duplicate = 1,
    Change = 2,
    Add = 3,
    Delete = 4,
};

class Editors {
  public:
    virtual ~Editors() = default;

    virtual bool EditQuantity(EditMode mode, Quantity *&quantity) = 0;
    // `quantity` is the current quantity, or for add the one the new unit
    // must serve.  For duplicate `measure` is the stored source and the
    // entry makes the new record.
    virtual bool EditMeasure(EditMode mode, Quantity *&quantity, Measure *&measure) = 0;
    virtual bool EditConstant(EditMode mode, Constant *&constant) = 0;
    virtual bool EditGroup(EditMode mode, Group *&group) = 0;
    // `variables`: for duplicate, new Variable copies that pass to the
    // dialog's variable list; null otherwise.
    virtual bool EditFormula(EditMode mode, Formula *&formula, ObjectList *variables) = 0;
    // `formulas` and `variables`: for duplicate, new copies (the formulas are
    // only read and stay the caller's); null otherwise.
    virtual bool EditComplex(EditMode mode, Complex *&complex, ObjectList *formulas,
                             ObjectList *variables) = 0;
    // Change (2) or, restricted to another unit of the same quantity, add (3).
    virtual bool EditVariable(EditMode mode, Variable *&variable) = 0;
    // "Тип объекта": okGroup, okComplex or okFormula into `kind` and true, or
    // false when cancelled.
    virtual bool ChooseObjectType(ObjectKind &kind) = 0;
};

// The editors in force: the program's own unless a test installed others.
Editors &editors();
// Installs `e` (not owned) in place of the program's own; null restores them.
void setEditors(Editors *e);

}  // namespace tessarin
