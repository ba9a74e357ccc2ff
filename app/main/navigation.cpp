// The main window's lists and how the user walks the tree of groups and
// complexes: every list is filled from the base in one pass, each row given
// its object at once, and the variable grids are rebuilt from the parsed
// current formula or complex.
#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include "dialogs/dialog_kit.h"
#include "main/base_lists.h"
#include "main/main_form.h"
#include "platform/raster.h"
#include "platform/text.h"

namespace tessarin {

namespace {

QString fromField(const char *field) {
    return fromBase(field);
}

// Fills `grid` with one row per object, in the given order; each setID asks
// the grid's owner for the row's texts.  Rows start empty: a refill never
// shows what an earlier object left in a cell.
void fillRows(TIDGrid *grid, const std::vector<void *> &objects) {
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(objects.size()));
    for (size_t row = 0; row < objects.size(); ++row) grid->setID(static_cast<int>(row), objects[row]);
}

void selectOrFirst(TIDGrid *grid, void *select) {
    if (select)
        grid->SelectID(select);
    else if (grid->RowCount() > 0)
        grid->setCurrentRow(0);
}

// The measure of a tie, or null.
const Measure *tieMeasure(const Tie *tie) {
    return tie ? tie->Measure : nullptr;
}

}  // namespace

ObjectRef TMainForm::currentRef() const {
    return State.refOf(ObjectsIDGrid->SelectedID());
}

// ---------------------------------------------------------------- units tab

void TMainForm::FillQuantities(void *select) {
    const std::vector<void *> quantities = selectAll(okQuantity);
    QuantityIDComboBox->clear();
    QuantityIDComboBox->setSorted(false);
    fillRows(QuantitiesIDGrid, quantities);
    for (void *quantity : quantities) QuantityIDComboBox->AddID(quantity);
    QuantitiesIDGrid->Sort(0, true);
    selectOrFirst(QuantitiesIDGrid, select);
    QuantityIDComboBox->setSorted(true);
    const int index = select ? QuantityIDComboBox->IndexOfID(select) : -1;
    if (index >= 0)
        QuantityIDComboBox->setCurrentIndex(index);
    else if (QuantityIDComboBox->count() > 0)
        QuantityIDComboBox->setCurrentIndex(0);
}

void TMainForm::QuantitiesIDGridSetID(int row, void *object) {
    const auto *quantity = static_cast<const Quantity *>(object);
    if (!quantity) return;
    QuantitiesIDGrid->setCellText(0, row, fromField(quantity->Name));
    const DimensionClass *dimension = quantity->DimensionClass;
    for (int exponent = 0; exponent < 9; ++exponent)
        QuantitiesIDGrid->setCellText(exponent + 1, row,
                                      QString::number(dimension ? dimension->Exponent[exponent] : 0));
}

void TMainForm::QuantityIDComboBoxAddID(int index, void *object) {
    if (const auto *quantity = static_cast<const Quantity *>(object))
        QuantityIDComboBox->setItemText(index, fromField(quantity->Name));
}

void TMainForm::FillMeasures(void *quantity, void *select) {
    if (!quantity) {
        // With no quantities there are no units to list; rows of an earlier
        // base would name objects that are gone.
        if (QuantityIDComboBox->count() == 0) {
            MeasuresIDGrid->setRowCount(0);
            return;
        }
        QuantityIDComboBox->setCurrentIndex(0);
        quantity = QuantityIDComboBox->SelectedID();
    }
    fillRows(MeasuresIDGrid, selectChildren(okQuantity, quantity, okMeasure));
    MeasuresIDGrid->Sort(0, true);
    selectOrFirst(MeasuresIDGrid, select);
}

void TMainForm::MeasuresIDGridSetID(int row, void *object) {
    const auto *measure = static_cast<const Measure *>(object);
    if (!measure) return;
    MeasuresIDGrid->setCellText(kMeasureNameColumn, row, fromField(measure->Name));
    MeasuresIDGrid->setCellText(kMeasureMarkColumn, row, fromField(measure->Mark));
    MeasuresIDGrid->setCellText(kMeasureCoefficientColumn, row, ValueToText(measure->Coefficient));
    MeasuresIDGrid->setCellText(kMeasureValueColumn, row, QStringLiteral("0"));
}

void TMainForm::QuantityIDComboBoxChange() {
    FillMeasures(QuantityIDComboBox->SelectedID(), nullptr);
    RefreshCommands();
}

// ---------------------------------------------------------------- constants

void TMainForm::FillConstants(void *select) {
    fillRows(ConstantsIDGrid, selectAll(okConstant));
    ConstantsIDGrid->Sort(0, true);
    selectOrFirst(ConstantsIDGrid, select);
}

void TMainForm::ConstantsIDGridSetID(int row, void *object) {
    const auto *constant = static_cast<const Constant *>(object);
    if (!constant) return;
    ConstantsIDGrid->setCellText(kConstantNameColumn, row, fromField(constant->Name));
    ConstantsIDGrid->setCellText(kConstantMarkColumn, row, fromField(constant->Mark));
    ConstantsIDGrid->setCellText(kConstantValueColumn, row, ValueToText(constant->Value));
    if (const Tie *tie = constant->Tie) {
        if (tie->Quantity)
            ConstantsIDGrid->setCellText(kConstantQuantityColumn, row, fromField(tie->Quantity->Name));
        if (tie->Measure)
            ConstantsIDGrid->setCellText(kConstantMeasureColumn, row, fromField(tie->Measure->Mark));
    }
}

// ---------------------------------------------------------------- formulas tab

void TMainForm::ShowLevel(ObjectKind levelKind, void *level, void *select, ObjectKind selectKind) {
    if (levelKind == okFormula) return;
    std::vector<ObjectRef> rows;
    const auto append = [&rows](ObjectKind kind, const std::vector<void *> &objects) {
        for (void *object : objects) rows.push_back({kind, object});
    };
    switch (levelKind) {
        case okNone:
            append(okGroup, selectChildren(okGroup, nullptr, okGroup));
            break;
        case okGroup:
            append(okGroup, selectChildren(okGroup, level, okGroup));
            append(okComplex, selectChildren(okGroup, level, okComplex));
            append(okFormula, selectChildren(okGroup, level, okFormula));
            break;
        case okComplex:
            append(okFormula, selectChildren(okComplex, level, okFormula));
            break;
        default:
            break;
    }

    ObjectsIDGrid->setRowCount(0);
    ObjectsIDGrid->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        ObjectsIDGrid->setCellImage(kObjectKindColumn, row, rows[i].kind);
        switch (rows[i].kind) {
            case okGroup:
                ObjectsIDGrid->setCellText(kObjectDescriptionColumn, row,
                                           fromField(static_cast<const Group *>(rows[i].record)->Name));
                break;
            case okComplex:
                ObjectsIDGrid->setCellText(kObjectDescriptionColumn, row,
                                           fromField(static_cast<const Complex *>(rows[i].record)->Name));
                break;
            default: {
                const auto *formula = static_cast<const Formula *>(rows[i].record);
                ObjectsIDGrid->setCellText(kObjectDescriptionColumn, row, fromField(formula->Description));
                ObjectsIDGrid->setCellText(kObjectFormulaColumn, row, fromField(formula->Content));
            }
        }
        ObjectsIDGrid->setID(row, rows[i].record);
    }

    State.showLevel({levelKind, level}, std::move(rows));
    LevelIDLabel->ID = levelKind == okNone ? nullptr : level;
    LevelIDLabel->IDKind = static_cast<uint8_t>(levelKind);
    LevelIDLabel->setText(levelKind == 0 ? QStringLiteral("(верхний уровень)")
                                         : objectPath(levelKind, level));
    SelectObject(selectKind, select);
    ObjectsIDGrid->viewport()->update();
}

void TMainForm::SelectObject(ObjectKind kind, void *object) {
    if (object) {
        ObjectsIDGrid->SelectID(object);
    } else if (ObjectsIDGrid->RowCount() == 0) {
        ClearPicture();
        VarsIDGrid->setRowCount(0);
        ResultIDGrid->setRowCount(0);
        return;
    } else {
        if (ObjectsIDGrid->CurrentRow() < 0) ObjectsIDGrid->setCurrentRow(0);
        object = currentObject();
        if (kind != 0) kind = currentObjectKind();
    }
    VarsIDGrid->setRowCount(0);
    ResultIDGrid->setRowCount(0);
    // A solved form shown for a formula belongs to the lists it was solved
    // with; the calculation parses the shown text, so once the lists are
    // rebuilt from the stored formula the row must show that formula again.
    if (State.Transposed) restoreFormulaTexts();
    State.resetSplit();
    if (kind == okComplex)
        showComplex(static_cast<Complex *>(object));
    else if (kind == okFormula)
        showFormula(static_cast<Formula *>(object));
    else
        ClearPicture();
    VarsIDGrid->viewport()->update();
    ResultIDGrid->viewport()->update();
}

void TMainForm::restoreFormulaTexts() {
    for (int row = 0; row < ObjectsIDGrid->RowCount(); ++row) {
        const ObjectRef object = State.refOf(ObjectsIDGrid->ID(row));
        if (object.kind != okFormula) continue;
        if (const auto *formula = object.as<const Formula>())
            ObjectsIDGrid->setCellText(kObjectFormulaColumn, row, fromField(formula->Content));
    }
}

void TMainForm::showComplex(Complex *complex) {
    complex->Picture ? ShowPicture(complex->Picture) : ClearPicture();
    engine::CollectionHandle collection = engine::newCollection();
    for (void *formula : selectChildren(okComplex, complex, okFormula))
        engine::add(collection.get(), engine::parse(static_cast<Formula *>(formula)->Content).value);
    const engine::VariableSplit split = engine::variableSplit(collection.get());
    State.setCollection(std::move(collection));
    const auto find = [complex](const std::string &name) {
        return static_cast<Variable *>(FindUniqueObject(okVariable, name.c_str(), complex, nullptr));
    };
    fillVariableRows(VarsIDGrid, split.sources, find);
    fillVariableRows(ResultIDGrid, split.results, find);
}

void TMainForm::showFormula(Formula *formula) {
    const Picture *picture = formula->Picture;
    if (!picture && formula->Complex) picture = formula->Complex->Picture;
    picture ? ShowPicture(picture) : ClearPicture();
    // A stored formula that does not parse still lists what the engine read.
    State.setExpression(engine::parse(formula->Content).value);
    const engine::VariableSplit split = engine::variableSplit(State.CurrentExpression());
    const auto find = [formula](const std::string &name) {
        void *variable = FindUniqueObject(okVariable, name.c_str(), nullptr, formula);
        if (!variable && formula->Complex)
            variable = FindUniqueObject(okVariable, name.c_str(), formula->Complex, nullptr);
        return static_cast<Variable *>(variable);
    };
    fillVariableRows(VarsIDGrid, split.sources, find);
    fillVariableRows(ResultIDGrid, split.results, find);
}

void TMainForm::fillVariableRows(TIDGrid *grid, const std::vector<std::string> &names,
                                 const std::function<Variable *(const std::string &)> &find) {
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        const int row = static_cast<int>(i);
        grid->setCellText(kVariableNameColumn, row, fromBase(names[i]));
        grid->setID(row, find(names[i]));
    }
    grid->Sort(kVariableNameColumn, true);
}

void TMainForm::VarsIDGridSetID(int row, void *object) {
    const auto *variable = static_cast<const Variable *>(object);
    VarsIDGrid->setCellText(kVariableValueColumn, row, QString());
    if (!variable) {
        VarsIDGrid->setCellText(kVariableDescriptionColumn, row, QString());
        VarsIDGrid->setCellText(kVariableUnitColumn, row, QString());
        VarsIDGrid->setRowEdited(row, true);
        return;
    }
    VarsIDGrid->setCellText(kVariableDescriptionColumn, row, fromField(variable->Description));
    const Measure *unit = tieMeasure(variable->Tie);
    VarsIDGrid->setCellText(kVariableUnitColumn, row, unit ? fromField(unit->Mark) : QString());
    VarsIDGrid->setRowEdited(row, true);
    // A variable that is a known constant (same mark, the constant's name as
    // its description, the same tie) shows the constant's value, fixed.
    const auto *constant =
        static_cast<const Constant *>(FindUniqueObject(okConstant, variable->Mark, nullptr, nullptr));
    if (constant && qstrcmp(constant->Name, variable->Description) == 0 && constant->Tie == variable->Tie) {
        VarsIDGrid->setCellText(kVariableValueColumn, row, ValueToText(constant->Value));
        VarsIDGrid->setRowEdited(row, false);
    }
}

void TMainForm::ResultIDGridSetID(int row, void *object) {
    const auto *variable = static_cast<const Variable *>(object);
    ResultIDGrid->setCellText(kVariableValueColumn, row, QString());
    const Measure *unit = variable ? tieMeasure(variable->Tie) : nullptr;
    ResultIDGrid->setCellText(kVariableDescriptionColumn, row,
                              variable ? fromField(variable->Description) : QString());
    ResultIDGrid->setCellText(kVariableUnitColumn, row, unit ? fromField(unit->Mark) : QString());
}

// ---------------------------------------------------------------- picture box

void TMainForm::ShowPicture(const Picture *picture) {
    PictureImage->setAutoFillBackground(true);
    PictureImage->setPixmap(QPixmap::fromImage(pictureImage(picture->Bits)));
}

void TMainForm::ClearPicture() {
    QPixmap blank(PictureImage->size());
    blank.fill(QApplication::palette().color(QPalette::Base));
    QPainter painter(&blank);
    painter.setPen(Qt::white);
    painter.drawRect(blank.rect().adjusted(0, 0, -1, -1));
    painter.end();
    PictureImage->setPixmap(blank);
    PictureImage->setAutoFillBackground(false);
}

// ---------------------------------------------------------------- levels

void TMainForm::IntoSpeedButtonClick() {
    if (const ObjectRef object = currentRef()) ShowLevel(object.kind, object.record, nullptr, okNone);
    RefreshCommands();
}

void TMainForm::LevelUpSpeedButtonClick() {
    const ObjectRef level = State.level();
    void *parent = nullptr;
    switch (level.kind) {
        case okGroup:
            parent = level.as<Group>()->Parent;
            break;
        case okComplex:
            parent = level.as<Complex>()->Group;
            break;
        default:
            break;
    }
    ShowLevel(parent ? okGroup : okNone, parent, nullptr, okNone);
    RefreshCommands();
}

void TMainForm::TopLevelSpeedButtonClick() {
    ShowLevel(0, nullptr, nullptr, 0);
    RefreshCommands();
}

void TMainForm::ObjectsIDGridClick() {
    const ObjectRef object = currentRef();
    SelectObject(object.kind, object.record);
    RefreshCommands();
}

void TMainForm::ObjectsIDGridDblClick() {
    IntoSpeedButtonClick();
}

void TMainForm::VarsIDGridClick() {
    RefreshCommands();
}

void TMainForm::ResultIDGridClick() {
    RefreshCommands();
}

// ---------------------------------------------------------------- found objects

void TMainForm::ShowObject(ObjectKind kind, void *object) {
    if (!object) return;
    const auto showOnPage = [this](int page) {
        // The search dialog keeps the focus: the page changes without the
        // focus moving to its list.
        const ShownGuard guard(Shown);
        PageControl->setTabVisible(page, true);
        PageControl->setCurrentIndex(page);
    };
    const auto groupLevel = [](Group *group) { return group ? ObjectKind{okGroup} : ObjectKind{okNone}; };
    switch (kind) {
        case okGroup: {
            Group *parent = static_cast<Group *>(object)->Parent;
            showOnPage(kFormulasPage);
            ShowLevel(groupLevel(parent), parent, object, okGroup);
            break;
        }
        case okComplex: {
            Group *group = static_cast<Complex *>(object)->Group;
            showOnPage(kFormulasPage);
            ShowLevel(groupLevel(group), group, object, okComplex);
            break;
        }
        case okFormula: {
            auto *formula = static_cast<Formula *>(object);
            showOnPage(kFormulasPage);
            if (formula->Complex)
                ShowLevel(okComplex, formula->Complex, formula, okFormula);
            else
                ShowLevel(groupLevel(formula->Group), formula->Group, formula, okFormula);
            break;
        }
        case okQuantity:
            showOnPage(kQuantitiesPage);
            QuantitiesIDGrid->SelectID(object);
            break;
        case okMeasure: {
            showOnPage(kMeasuresPage);
            const std::vector<void *> quantities =
                selectChildren(okDimensionClass, static_cast<Measure *>(object)->DimensionClass, okQuantity);
            if (!quantities.empty()) {
                QuantityIDComboBox->setSelectedID(quantities.front());
                FillMeasures(quantities.front(), object);
            }
            break;
        }
        case okConstant:
            showOnPage(kConstantsPage);
            ConstantsIDGrid->SelectID(object);
            break;
        case okVariable: {
            auto *variable = static_cast<Variable *>(object);
            if (variable->Complex)
                ShowObject(okComplex, variable->Complex);
            else if (variable->Formula)
                ShowObject(okFormula, variable->Formula);
            return;
        }
        default:
            return;
    }
    checkPageCommand(PageControl->currentIndex());
    RefreshCommands();
}

}  // namespace tessarin
