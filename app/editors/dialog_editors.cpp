#include "editors/dialog_editors.h"

#include <QDialog>
#include <algorithm>

#include "editors/constant_props_form.h"
#include "editors/edit_loop.h"
#include "editors/formula_entries.h"
#include "editors/group_props_form.h"
#include "editors/object_type_form.h"
#include "editors/unit_entries.h"
#include "editors/var_props_form.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace tessarin {

namespace {

QString constantRefusal(const Constant &constant) {
    return QStringLiteral("Константа с обозначением \"%1\" или наименованием \"%2\" уже существует")
        .arg(fieldText(constant.Mark), fieldText(constant.Name));
}

QString groupRefusal(const Group &group) {
    return QStringLiteral("Группа с названием \"%1\" уже существует").arg(fieldText(group.Name));
}

template <size_t N>
void copyField(char (&target)[N], const char (&source)[N]) {
    std::copy(std::begin(source), std::end(source), target);
}

}  // namespace

bool DialogEditors::EditQuantity(EditMode mode, Quantity *&quantity) {
    return editQuantity(mode, quantity);
}

bool DialogEditors::EditMeasure(EditMode mode, Quantity *&quantity, Measure *&measure) {
    return editMeasure(mode, quantity, measure);
}

bool DialogEditors::EditConstant(EditMode mode, Constant *&constant) {
    if (!constant) return false;
    if (mode == EditMode::Delete) {
        if (!confirmDelete(EditedKind::Constant, fieldText(constant->Name))) return false;
        removeAndFree(okConstant, constant);
        return true;
    }
    TConstantPropsForm form;
    form.setWindowTitle(editCaption(mode, EditedKind::Constant));
    form.load(*constant);
    return runEditLoop(form, [&] {
        const Constant &working = form.workingCopy();
        copyField(constant->Mark, working.Mark);
        copyField(constant->Name, working.Name);
        constant->Value = working.Value;
        constant->Tie = form.selectedTie();
        if (mode == EditMode::Change || addToBase(okConstant, constant)) return true;
        refuse(constantRefusal(*constant));
        return false;
    });
}

bool DialogEditors::EditGroup(EditMode mode, Group *&group) {
    if (!group) return false;
    if (mode == EditMode::Delete) {
        if (!confirmDelete(EditedKind::Group, fieldText(group->Name))) return false;
        removeAndFree(okGroup, group);
        return true;
    }
    TGroupPropsForm form;
    form.setWindowTitle(editCaption(mode, EditedKind::Group));
    form.load(*group);
    return runEditLoop(form, [&] {
        const Group &working = form.workingCopy();
        copyField(group->Name, working.Name);
        group->Parent = working.Parent;
        if (mode == EditMode::Change || addToBase(okGroup, group)) return true;
        refuse(groupRefusal(*group));
        return false;
    });
}

bool DialogEditors::EditFormula(EditMode mode, Formula *&formula, ObjectList *variables) {
    return editFormula(mode, formula, variables);
}

bool DialogEditors::EditComplex(EditMode mode, Complex *&complex, ObjectList *formulas,
                                ObjectList *variables) {
    return editComplex(mode, complex, formulas, variables);
}

bool DialogEditors::EditVariable(EditMode mode, Variable *&variable) {
    // Variables are described in place, in a list; they are stored by the
    // formula and complex entries.
    if (mode != EditMode::Change && mode != EditMode::Add) return false;
    return runVariableDialog(mode, variable);
}

bool DialogEditors::ChooseObjectType(ObjectKind &kind) {
    TObjectTypeForm form;
    if (platform().runModal(form) != QDialog::Accepted || form.choice().kind() == okNone) return false;
    kind = form.choice().kind();
    return true;
}

}  // namespace tessarin
