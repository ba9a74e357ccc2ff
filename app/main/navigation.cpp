// The main window's lists and how the user walks the tree of groups and
// complexes: every list is filled from the base in one pass, each row given
// its object at once, and the variable grids are rebuilt from the parsed
// current formula or complex.
#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include "main/base_lists.h"
#include "main/main_form.h"
#include "platform/raster.h"
#include "platform/text.h"

namespace tessarin {

namespace {

QString fromField(const char *field) {
    return fromBase(field);
}

std::vector<QByteArray> splitNames(const char *names) {
    std::vector<QByteArray> result;
    for (const QByteArray &name : QByteArray(names).split(';'))
        if (!name.isEmpty()) result.push_back(name);
    return result;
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

void *TMainForm::currentObject() const {
    return ObjectsIDGrid->SelectedID();
}

int TMainForm::currentObjectKind() const {
    const int row = ObjectsIDGrid->CurrentRow();
    return row < 0 ? 0 : ObjectsIDGrid->CellImage(kObjectKindColumn, row);
}

void TMainForm::destroyParsed() {
    if (CurrentExpression) DestroyExpression(CurrentExpression);
    CurrentExpression = nullptr;
    if (CurrentCollection) DestroyCollection(CurrentCollection);
    CurrentCollection = nullptr;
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

void TMainForm::ShowLevel(int levelKind, void *level, void *select, int selectKind) {
    if (levelKind == kKindFormula) return;
    struct Row {
        int kind;
        void *object;
    };
    std::vector<Row> rows;
    const auto append = [&rows](int kind, const std::vector<void *> &objects) {
        for (void *object : objects) rows.push_back({kind, object});
    };
    switch (levelKind) {
        case 0:
            append(kKindGroup, selectChildren(okGroup, nullptr, okGroup));
            break;
        case kKindGroup:
            append(kKindGroup, selectChildren(okGroup, level, okGroup));
            append(kKindComplex, selectChildren(okGroup, level, okComplex));
            append(kKindFormula, selectChildren(okGroup, level, okFormula));
            break;
        case kKindComplex:
            append(kKindFormula, selectChildren(okComplex, level, okFormula));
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
            case kKindGroup:
                ObjectsIDGrid->setCellText(kObjectDescriptionColumn, row,
                                           fromField(static_cast<const Group *>(rows[i].object)->Name));
                break;
            case kKindComplex:
                ObjectsIDGrid->setCellText(kObjectDescriptionColumn, row,
                                           fromField(static_cast<const Complex *>(rows[i].object)->Name));
                break;
            default: {
                const auto *formula = static_cast<const Formula *>(rows[i].object);
                ObjectsIDGrid->setCellText(kObjectDescriptionColumn, row, fromField(formula->Description));
                ObjectsIDGrid->setCellText(kObjectFormulaColumn, row, fromField(formula->Content));
            }
        }
        ObjectsIDGrid->setID(row, rows[i].object);
    }

    LevelIDLabel->ID = levelKind == 0 ? nullptr : level;
    LevelIDLabel->IDKind = static_cast<uint8_t>(levelKind);
    LevelIDLabel->setText(levelKind == 0 ? QStringLiteral("(верхний уровень)")
                                         : objectPath(static_cast<ObjectKind>(levelKind), level));
    SelectObject(selectKind, select);
    ObjectsIDGrid->viewport()->update();
}

void TMainForm::SelectObject(int kind, void *object) {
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
    if (Transposed) restoreFormulaTexts();
    Transposed = false;
    SplitChanged = false;
    if (kind == kKindComplex)
        showComplex(static_cast<Complex *>(object));
    else if (kind == kKindFormula)
        showFormula(static_cast<Formula *>(object));
    else
        ClearPicture();
    VarsIDGrid->viewport()->update();
    ResultIDGrid->viewport()->update();
}

void TMainForm::restoreFormulaTexts() {
    for (int row = 0; row < ObjectsIDGrid->RowCount(); ++row) {
        if (ObjectsIDGrid->CellImage(kObjectKindColumn, row) != kKindFormula) continue;
        const auto *formula = static_cast<const Formula *>(ObjectsIDGrid->ID(row));
        if (formula) ObjectsIDGrid->setCellText(kObjectFormulaColumn, row, fromField(formula->Content));
    }
}

void TMainForm::showComplex(Complex *complex) {
    complex->Picture ? ShowPicture(complex->Picture) : ClearPicture();
    destroyParsed();
    CurrentCollection = CreateCollection();
    for (void *formula : selectChildren(okComplex, complex, okFormula))
        AddToCollection(CurrentCollection, CreateExpression(static_cast<Formula *>(formula)->Content));
    char *vars = textBuffer();
    char *results = resultTextBuffer();
    vars[0] = results[0] = 0;
    CollectionVarsAndResult(CurrentCollection, &vars, &results);
    const auto find = [complex](const QByteArray &name) {
        return static_cast<Variable *>(FindUniqueObject(okVariable, name.constData(), complex, nullptr));
    };
    fillVariableRows(VarsIDGrid, textBuffer(), find);
    fillVariableRows(ResultIDGrid, resultTextBuffer(), find);
}

void TMainForm::showFormula(Formula *formula) {
    const Picture *picture = formula->Picture;
    if (!picture && formula->Complex) picture = formula->Complex->Picture;
    picture ? ShowPicture(picture) : ClearPicture();
    destroyParsed();
    CurrentExpression = CreateExpression(formula->Content);
    char *vars = textBuffer();
    char *results = resultTextBuffer();
    vars[0] = results[0] = 0;
    ExpressionVarsAndResult(CurrentExpression, &vars, &results);
    const auto find = [formula](const QByteArray &name) {
        void *variable = FindUniqueObject(okVariable, name.constData(), nullptr, formula);
        if (!variable && formula->Complex)
            variable = FindUniqueObject(okVariable, name.constData(), formula->Complex, nullptr);
        return static_cast<Variable *>(variable);
    };
    fillVariableRows(VarsIDGrid, textBuffer(), find);
    fillVariableRows(ResultIDGrid, resultTextBuffer(), find);
}

void TMainForm::fillVariableRows(TIDGrid *grid, const char *names,
                                 const std::function<Variable *(const QByteArray &)> &find) {
    const std::vector<QByteArray> list = splitNames(names);
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        const int row = static_cast<int>(i);
        grid->setCellText(kVariableNameColumn, row, fromBase(list[i].constData()));
        grid->setID(row, find(list[i]));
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
    if (void *object = currentObject()) ShowLevel(currentObjectKind(), object, nullptr, 0);
    RefreshCommands();
}

void TMainForm::LevelUpSpeedButtonClick() {
    int kind = 0;
    void *level = nullptr;
    switch (LevelIDLabel->IDKind) {
        case kKindGroup:
            level = static_cast<Group *>(LevelIDLabel->ID)->Parent;
            kind = level ? kKindGroup : 0;
            break;
        case kKindComplex:
            level = static_cast<Complex *>(LevelIDLabel->ID)->Group;
            kind = level ? kKindGroup : 0;
            break;
        default:
            break;
    }
    ShowLevel(kind, level, nullptr, 0);
    RefreshCommands();
}

void TMainForm::TopLevelSpeedButtonClick() {
    ShowLevel(0, nullptr, nullptr, 0);
    RefreshCommands();
}

void TMainForm::ObjectsIDGridClick() {
    SelectObject(currentObjectKind(), currentObject());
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

void TMainForm::ShowObject(int kind, void *object) {
    if (!object) return;
    const auto showOnPage = [this](int page) {
        // The search dialog keeps the focus: the page changes without the
        // focus moving to its list.
        const bool wasShown = Shown;
        Shown = false;
        PageControl->setTabVisible(page, true);
        PageControl->setCurrentIndex(page);
        Shown = wasShown;
    };
    const auto groupLevel = [](Group *group) { return group ? kKindGroup : 0; };
    switch (kind) {
        case kKindGroup: {
            Group *parent = static_cast<Group *>(object)->Parent;
            showOnPage(kFormulasPage);
            ShowLevel(groupLevel(parent), parent, object, kKindGroup);
            break;
        }
        case kKindComplex: {
            Group *group = static_cast<Complex *>(object)->Group;
            showOnPage(kFormulasPage);
            ShowLevel(groupLevel(group), group, object, kKindComplex);
            break;
        }
        case kKindFormula: {
            auto *formula = static_cast<Formula *>(object);
            showOnPage(kFormulasPage);
            if (formula->Complex)
                ShowLevel(kKindComplex, formula->Complex, formula, kKindFormula);
            else
                ShowLevel(groupLevel(formula->Group), formula->Group, formula, kKindFormula);
            break;
        }
        case kKindQuantity:
            showOnPage(kQuantitiesPage);
            QuantitiesIDGrid->SelectID(object);
            break;
        case kKindMeasure: {
            showOnPage(kMeasuresPage);
            const std::vector<void *> quantities =
                selectChildren(okDimensionClass, static_cast<Measure *>(object)->DimensionClass, okQuantity);
            if (!quantities.empty()) {
                QuantityIDComboBox->setSelectedID(quantities.front());
                FillMeasures(quantities.front(), object);
            }
            break;
        }
        case kKindConstant:
            showOnPage(kConstantsPage);
            ConstantsIDGrid->SelectID(object);
            break;
        case kKindVariable: {
            auto *variable = static_cast<Variable *>(object);
            if (variable->Complex)
                ShowObject(kKindComplex, variable->Complex);
            else if (variable->Formula)
                ShowObject(kKindFormula, variable->Formula);
            return;
        }
        default:
            return;
    }
    checkPageCommand(PageControl->currentIndex());
    RefreshCommands();
}

}  // namespace tessarin
