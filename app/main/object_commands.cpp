// The main window's commands that change the base — create, duplicate,
// change, delete — and its clipboard.  Each command looks at the tab and, on
// the formulas tab, at the focused list, makes what the kind's entry needs,
// calls the entry through editors() and lists the result anew.  The entries
// store; the commands free what they made and the base did not take
// (object_copies.h), and never free what is in the base.
#include <QString>

#include "editors/editors.h"
#include "main/main_form.h"
#include "main/object_copies.h"
#include "platform/platform.h"

namespace tessarin {

namespace {

// A value on the system clipboard is remembered by its length, an unsigned
// 16-bit number.
constexpr int kLongestValue = 65535;

// The object of a list's current row or item.
template <class Record, class List>
Record *selected(const List *list) {
    return static_cast<Record *>(list->SelectedID());
}

// A new dimension class record holding the exponents of `source`, or
// nothing; a quantity dialog starts from it, and it stays the command's.
HandedRecord<DimensionClass> startingDimension(const DimensionClass *source) {
    Owned<DimensionClass> dimension = newRecord<DimensionClass>();
    if (source) *dimension = *source;
    return HandedRecord<DimensionClass>(std::move(dimension));
}

}  // namespace

ObjectRef TMainForm::currentOnPage(int page) const {
    switch (page) {
        case kMeasuresPage:
            return {okMeasure, MeasuresIDGrid->SelectedID()};
        case kConstantsPage:
            return {okConstant, ConstantsIDGrid->SelectedID()};
        case kQuantitiesPage:
            return {okQuantity, QuantitiesIDGrid->SelectedID()};
        default:
            return currentRef();
    }
}

void TMainForm::showQuantities(Quantity *select) {
    FillQuantities(select);
    // The units tab names the quantity the list now selects; its units must
    // be that quantity's, not those of the one it named before.
    FillMeasures(QuantityIDComboBox->SelectedID(), nullptr);
}

void TMainForm::showOnLevel(void *select, ObjectKind kind) {
    const ObjectRef level = State.level();
    ShowLevel(level.kind, level.record, select, kind);
}

void TMainForm::forgetRemovedClipboard() {
    const ObjectRef &object = State.Clipboard.object;
    if (object.record && !isStored(object.kind, object.record)) State.clearClipboard();
}

// ---------------------------------------------------------------- create

void TMainForm::NewActionExecute() {
    const CommandStates states = computeCommandStates(commandInputs());
    if (!states.newEnabled || !states.changesVisible) return;
    if (createOnPage(PageControl->currentIndex())) Base.confirmedChange();
}

bool TMainForm::createOnPage(int page) {
    switch (page) {
        case kMeasuresPage:
            return createMeasure();
        case kConstantsPage:
            return createConstant();
        case kQuantitiesPage:
            return createQuantity();
        default:
            return createOnLevel();
    }
}

bool TMainForm::createMeasure() {
    Quantity *quantity = selected<Quantity>(QuantityIDComboBox);
    if (!quantity) return false;
    Owned<Measure> made = newRecord<Measure>();
    made->DimensionClass = quantity->DimensionClass;
    HandedRecord<Measure> measure(std::move(made));
    Quantity *served = quantity;
    if (!editors().EditMeasure(EditMode::Create, served, measure.record)) return false;
    FillMeasures(quantity, measure.record);
    return true;
}

bool TMainForm::createConstant() {
    HandedRecord<Constant> constant(newRecord<Constant>());
    if (!editors().EditConstant(EditMode::Create, constant.record)) return false;
    FillConstants(constant.record);
    return true;
}

bool TMainForm::createQuantity() {
    HandedRecord<DimensionClass> dimension = startingDimension(nullptr);
    HandedRecord<Quantity> quantity(newRecord<Quantity>());
    quantity.record->DimensionClass = dimension.record;
    if (!editors().EditQuantity(EditMode::Create, quantity.record)) return false;
    showQuantities(quantity.record);
    return true;
}

bool TMainForm::createOnLevel() {
    const ObjectRef level = State.level();
    // The top level holds only groups and a complex only formulas; a group
    // holds all three, and the user says which.
    ObjectKind kind = level.kind == okNone ? okGroup : okFormula;
    if (level.kind == okGroup && (!editors().ChooseObjectType(kind) || kind < okGroup || kind > okFormula))
        return false;
    switch (kind) {
        case okGroup: {
            HandedRecord<Group> group(newRecord<Group>());
            placeInto(level, *group.record);
            if (!editors().EditGroup(EditMode::Create, group.record)) return false;
            showOnLevel(group.record, okGroup);
            return true;
        }
        case okComplex: {
            HandedRecord<Complex> complex(newRecord<Complex>());
            placeInto(level, *complex.record);
            if (!editors().EditComplex(EditMode::Create, complex.record, nullptr, nullptr)) return false;
            showOnLevel(complex.record, okComplex);
            return true;
        }
        default: {
            HandedRecord<Formula> formula(newRecord<Formula>());
            placeInto(level, *formula.record);
            if (!editors().EditFormula(EditMode::Create, formula.record, nullptr)) return false;
            showOnLevel(formula.record, okFormula);
            return true;
        }
    }
}

// ---------------------------------------------------------------- duplicate and paste

void TMainForm::DoubleActionExecute() {
    const CommandStates states = computeCommandStates(commandInputs());
    if (!states.doubleEnabled || !states.changesVisible) return;
    const int page = PageControl->currentIndex();
    if (duplicateOnPage(page, currentOnPage(page), false)) Base.confirmedChange();
}

void TMainForm::PasteActionExecute() {
    const CommandInputs in = commandInputs();
    if (!computeCommandStates(in).pasteEnabled) return;
    if (in.page == kFormulasPage && in.focus == FormulaFocus::Source) {
        pasteValue();
        return;
    }
    if (duplicateOnPage(in.page, State.Clipboard.object, true)) Base.confirmedChange();
}

bool TMainForm::duplicateOnPage(int page, ObjectRef source, bool intoLevel) {
    if (!source) return false;
    switch (page) {
        case kMeasuresPage:
            return source.kind == okMeasure && duplicateMeasure(source.as<Measure>());
        case kConstantsPage:
            return source.kind == okConstant && duplicateConstant(*source.as<Constant>());
        case kQuantitiesPage:
            return source.kind == okQuantity && duplicateQuantity(*source.as<Quantity>());
        default:
            return duplicateOnLevel(source, intoLevel);
    }
}

bool TMainForm::duplicateMeasure(Measure *source) {
    Quantity *quantity = selected<Quantity>(QuantityIDComboBox);
    if (!quantity) return false;
    // The entry makes the new record in place of the source it was given.
    HandedRecord<Measure> measure(source);
    Quantity *served = quantity;
    const bool stored = editors().EditMeasure(EditMode::Duplicate, served, measure.record);
    if (stored) FillMeasures(quantity, measure.record);
    return stored;
}

bool TMainForm::duplicateConstant(const Constant &source) {
    HandedRecord<Constant> constant(copyOf(source));
    if (!editors().EditConstant(EditMode::Duplicate, constant.record)) return false;
    FillConstants(constant.record);
    return true;
}

bool TMainForm::duplicateQuantity(const Quantity &source) {
    // The copy starts from the source's exponents in a class record of its
    // own, so nothing the dialog does reaches the source's class.
    HandedRecord<DimensionClass> dimension = startingDimension(source.DimensionClass);
    HandedRecord<Quantity> quantity(copyOf(source));
    quantity.record->DimensionClass = dimension.record;
    if (!editors().EditQuantity(EditMode::Duplicate, quantity.record)) return false;
    showQuantities(quantity.record);
    return true;
}

// The copy procedure of Duplicate and Paste on the formulas tab; a paste
// puts the copy into the level shown.
bool TMainForm::duplicateOnLevel(ObjectRef source, bool intoLevel) {
    const ObjectRef level = State.level();
    switch (source.kind) {
        case okGroup: {
            HandedRecord<Group> group(groupCopy(*source.as<Group>()));
            if (intoLevel) placeInto(level, *group.record);
            if (!editors().EditGroup(EditMode::Duplicate, group.record)) return false;
            showOnLevel(group.record, okGroup);
            return true;
        }
        case okComplex: {
            ComplexCopy copy(*source.as<Complex>());
            if (intoLevel) placeInto(level, *copy.complex.record);
            if (!editors().EditComplex(EditMode::Duplicate, copy.complex.record, copy.formulas.get(),
                                       copy.variables.handOver()))
                return false;
            showOnLevel(copy.complex.record, okComplex);
            return true;
        }
        case okFormula: {
            FormulaCopy copy(*source.as<Formula>());
            if (intoLevel) placeInto(level, *copy.formula.record);
            if (!editors().EditFormula(EditMode::Duplicate, copy.formula.record, copy.variables.handOver()))
                return false;
            showOnLevel(copy.formula.record, okFormula);
            return true;
        }
        default:
            return false;
    }
}

void TMainForm::pasteValue() {
    const int row = VarsIDGrid->CurrentRow();
    if (row < 0 || !VarsIDGrid->RowEdited(row)) return;
    // Only as much as was copied: another program may have put a longer
    // text there since.
    const QString text = platform().clipboardText().left(State.Clipboard.length);
    VarsIDGrid->setCellText(kVariableValueColumn, row, text);
    VarsIDGrid->viewport()->update();
}

// ---------------------------------------------------------------- change

void TMainForm::ChangeActionExecute() {
    const CommandInputs in = commandInputs();
    if (!computeCommandStates(in).changeEnabled) return;
    if (changeOnPage(in)) Base.confirmedChange();
}

bool TMainForm::changeOnPage(const CommandInputs &in) {
    switch (in.page) {
        case kMeasuresPage: {
            Quantity *quantity = selected<Quantity>(QuantityIDComboBox);
            Quantity *served = quantity;
            Measure *measure = selected<Measure>(MeasuresIDGrid);
            if (!measure || !editors().EditMeasure(EditMode::Change, served, measure)) return false;
            FillMeasures(quantity, measure);
            return true;
        }
        case kConstantsPage: {
            Constant *constant = selected<Constant>(ConstantsIDGrid);
            if (!constant || !editors().EditConstant(EditMode::Change, constant)) return false;
            FillConstants(constant);
            return true;
        }
        case kQuantitiesPage: {
            Quantity *quantity = selected<Quantity>(QuantitiesIDGrid);
            if (!quantity || !editors().EditQuantity(EditMode::Change, quantity)) return false;
            showQuantities(quantity);
            return true;
        }
        default:
            break;
    }
    // A variable's row changes the variable's unit, in user mode too.
    if (in.focus == FormulaFocus::Source) return ChangeVariableUnit(VarsIDGrid);
    if (in.focus == FormulaFocus::Result) return ChangeVariableUnit(ResultIDGrid);
    return changeOnLevel(currentRef());
}

bool TMainForm::changeOnLevel(ObjectRef object) {
    bool stored = false;
    switch (object.kind) {
        case okGroup: {
            auto *group = object.as<Group>();
            stored = editors().EditGroup(EditMode::Change, group);
            break;
        }
        case okComplex: {
            auto *complex = object.as<Complex>();
            stored = editors().EditComplex(EditMode::Change, complex, nullptr, nullptr);
            // A changed complex stores its formulas anew: a formula of it on
            // the clipboard may be gone, also after a refusal.
            forgetRemovedClipboard();
            break;
        }
        case okFormula: {
            auto *formula = object.as<Formula>();
            stored = editors().EditFormula(EditMode::Change, formula, nullptr);
            break;
        }
        default:
            return false;
    }
    if (stored) showOnLevel(object.record, object.kind);
    return stored;
}

// ---------------------------------------------------------------- delete

void TMainForm::DeleteActionExecute() {
    const CommandStates states = computeCommandStates(commandInputs());
    if (!states.deleteEnabled || !states.changesVisible) return;
    if (!deleteOnPage(PageControl->currentIndex())) return;
    forgetRemovedClipboard();
    Base.confirmedChange();
}

bool TMainForm::deleteOnPage(int page) {
    switch (page) {
        case kMeasuresPage: {
            Quantity *quantity = selected<Quantity>(QuantityIDComboBox);
            Quantity *served = quantity;
            Measure *measure = selected<Measure>(MeasuresIDGrid);
            if (!measure || !editors().EditMeasure(EditMode::Delete, served, measure)) return false;
            FillMeasures(quantity, nullptr);
            return true;
        }
        case kConstantsPage: {
            Constant *constant = selected<Constant>(ConstantsIDGrid);
            if (!constant || !editors().EditConstant(EditMode::Delete, constant)) return false;
            FillConstants(nullptr);
            return true;
        }
        case kQuantitiesPage: {
            Quantity *quantity = selected<Quantity>(QuantitiesIDGrid);
            if (!quantity || !editors().EditQuantity(EditMode::Delete, quantity)) return false;
            showQuantities(nullptr);
            return true;
        }
        default:
            return deleteOnLevel(currentRef());
    }
}

bool TMainForm::deleteOnLevel(ObjectRef object) {
    bool deleted = false;
    switch (object.kind) {
        case okGroup: {
            auto *group = object.as<Group>();
            deleted = editors().EditGroup(EditMode::Delete, group);
            break;
        }
        case okComplex: {
            auto *complex = object.as<Complex>();
            deleted = editors().EditComplex(EditMode::Delete, complex, nullptr, nullptr);
            break;
        }
        case okFormula: {
            auto *formula = object.as<Formula>();
            deleted = editors().EditFormula(EditMode::Delete, formula, nullptr);
            break;
        }
        default:
            return false;
    }
    // The first row becomes current, and its variables are shown when it
    // is a complex or a formula.
    if (deleted) showOnLevel(nullptr, object.kind);
    return deleted;
}

// ---------------------------------------------------------------- clipboard

void TMainForm::CutActionExecute() {
    // Cutting leaves the object where it is: it copies.
    const CommandStates states = computeCommandStates(commandInputs());
    if (states.cutEnabled && states.changesVisible) CopyToClipboard();
}

void TMainForm::CopyActionExecute() {
    if (computeCommandStates(commandInputs()).copyEnabled) CopyToClipboard();
}

void TMainForm::CopyToClipboard() {
    const int page = PageControl->currentIndex();
    TIDGrid *valueGrid = nullptr;
    if (page == kFormulasPage) {
        const CommandInputs in = commandInputs();
        if (in.focus == FormulaFocus::Source) valueGrid = VarsIDGrid;
        if (in.focus == FormulaFocus::Result) valueGrid = ResultIDGrid;
    }
    if (!valueGrid) {
        if (const ObjectRef object = currentOnPage(page)) State.copyObject(object);
        return;
    }
    const int row = valueGrid->CurrentRow();
    if (row < 0) return;
    const QString value = valueGrid->CellText(kVariableValueColumn, row).left(kLongestValue);
    platform().setClipboardText(value);
    State.copyValue(static_cast<int>(value.size()));
}

}  // namespace tessarin
