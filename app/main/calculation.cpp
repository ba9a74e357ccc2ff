// Calculation on the formulas tab and the units tab, the variable buttons,
// and the protocol of a solution.  Every value reaches the engine as text in
// base units and every result comes back as text, converted into the row's
// unit by the rules of protocol.h.
#include <QStringList>
#include <memory>

#include "main/base_lists.h"
#include "main/main_form.h"
#include "main/report_form.h"
#include "main/solver_messages.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "textbase/engine.h"

namespace tessarin {

namespace {

// The engine's code for a character it cannot read; a typed value that has
// no Windows-1251 form is refused with it before it reaches the engine.
constexpr uint16_t kInvalidCharacter = 2;

using textbase::CollectionHandle;
using textbase::ExpressionHandle;

// Shows the engine's failure of the call just made; true when it failed.
bool engineFailed() {
    const uint16_t code = SolverLastResult();
    if (code != 0) ShowSolverError(code);
    return code != 0;
}

template <size_t N>
QString fromField(const char (&field)[N]) {
    return fromBase(field, N);
}

// A record's text as the engine takes it: ended within its field even when
// the record lacks the closing zero.
template <size_t N>
QByteArray fieldText(const char (&field)[N]) {
    return QByteArray(field, static_cast<qsizetype>(qstrnlen(field, N)));
}

const Variable *rowVariable(const TIDGrid *grid, int row) {
    return static_cast<const Variable *>(grid->ID(row));
}

const Measure *tieMeasure(const Tie *tie) {
    return tie ? tie->Measure : nullptr;
}

long double tieCoefficient(const Tie *tie) {
    const Measure *measure = tieMeasure(tie);
    return measure ? measure->Coefficient : 1.0L;
}

// A row without a variable, or a variable without a unit, counts in base units.
long double rowCoefficient(const TIDGrid *grid, int row) {
    const Variable *variable = rowVariable(grid, row);
    return variable ? tieCoefficient(variable->Tie) : 1.0L;
}

bool rowTied(const TIDGrid *grid, int row) {
    const Variable *variable = rowVariable(grid, row);
    return variable && variable->Tie;
}

VariableRowTexts rowTexts(const TIDGrid *grid, int row) {
    return {grid->CellText(kVariableNameColumn, row), grid->CellText(kVariableDescriptionColumn, row),
            grid->CellText(kVariableValueColumn, row), grid->CellText(kVariableUnitColumn, row)};
}

QString namesJoined(const TIDGrid *grid) {
    QStringList names;
    for (int row = 0; row < grid->RowCount(); ++row) names << grid->CellText(kVariableNameColumn, row);
    return names.join(QLatin1Char(';'));
}

// Appends a row for `variable` under `name`; the grid's owner writes the rest.
void appendVariableRow(TIDGrid *grid, const QString &name, void *variable) {
    const int row = grid->RowCount();
    grid->setRowCount(row + 1);
    grid->setCellText(kVariableNameColumn, row, name);
    grid->setID(row, variable);
    grid->Sort(kVariableNameColumn, true);
}

QString expressionText(Expression expression) {
    char *out = textBuffer();
    out[0] = 0;
    GetStrExpression(expression, &out);
    return textBufferText();
}

QString expressionValue(Expression expression, const QString &name) {
    char *out = textBuffer();
    out[0] = 0;
    ExpressionVarValue(expression, toBase(name).constData(), &out);
    return textBufferText();
}

QString collectionValue(Collection collection, const QString &name) {
    char *out = textBuffer();
    out[0] = 0;
    CollectionVarValue(collection, toBase(name).constData(), &out);
    return textBufferText();
}

// Hands every source row's value to the engine through `set` (name and value
// text, both Windows-1251), gathering the rows' source lines; false, after
// the message, at the first row the engine refuses.
template <typename Set>
bool substituteSources(const TIDGrid *grid, QString &initialData, Set set) {
    for (int row = 0; row < grid->RowCount(); ++row) {
        const VariableRowTexts texts = rowTexts(grid, row);
        const QString value = sourceValueText(texts, rowCoefficient(grid, row));
        if (!isRepresentable(texts.name) || !isRepresentable(value)) {
            ShowSolverError(kInvalidCharacter);
            return false;
        }
        set(toBase(texts.name).constData(), toBase(value).constData());
        if (engineFailed()) return false;
        appendLine(initialData, sourceLine(texts));
    }
    return true;
}

// Writes the engine's result `result` into the result row in the row's unit.
// An empty result (the engine has no value for the name) stays empty rather
// than reading as the number 0.
void showResult(TIDGrid *grid, int row, const QString &result) {
    const QString text =
        result.isEmpty() ? QString() : resultValueText(result, rowTied(grid, row), rowCoefficient(grid, row));
    grid->setCellText(kVariableValueColumn, row, text);
}

// A collection of the complex's formulas, in the base's order; null, after
// the message, when a stored formula does not parse.
CollectionHandle complexCollection(Complex *complex) {
    CollectionHandle collection(CreateCollection());
    for (void *member : selectChildren(okComplex, complex, okFormula)) {
        ExpressionHandle expression(
            CreateExpression(fieldText(static_cast<Formula *>(member)->Content).constData()));
        if (engineFailed()) return nullptr;
        AddToCollection(collection.get(), expression.release());
    }
    return collection;
}

}  // namespace

Protocol &TMainForm::currentProtocol() {
    if (!LastProtocol) LastProtocol = std::make_unique<Protocol>();
    return *LastProtocol;
}

void TMainForm::CalcActionExecute() {
    switch (PageControl->currentIndex()) {
        case kFormulasPage:
            calculateOnFormulasPage();
            break;
        case kMeasuresPage:
            ConvertMeasureValues();
            break;
        default:
            break;
    }
    RefreshCommands();
}

void TMainForm::calculateOnFormulasPage() {
    // Without a variable to find there is nothing to calculate (the command
    // is disabled then); the last protocol stays.
    if (ResultIDGrid->RowCount() == 0) return;
    LastProtocol = std::make_unique<Protocol>();
    switch (currentObjectKind()) {
        case kKindFormula:
            if (CalcFormula() && (ReportMode == 3 || (ReportMode == 2 && Transposed)))
                ShowProtocol(*LastProtocol);
            break;
        case kKindComplex:
            if (CalcComplex() && ReportMode >= 1 && ReportMode <= 3) ShowProtocol(*LastProtocol);
            break;
        default:
            break;
    }
}

bool TMainForm::CalcFormula() {
    auto *formula = static_cast<Formula *>(currentObject());
    if (!formula || currentObjectKind() != kKindFormula || ResultIDGrid->RowCount() == 0) return false;
    Protocol &protocol = currentProtocol();
    const QString shown = ObjectsIDGrid->CellText(kObjectFormulaColumn, ObjectsIDGrid->CurrentRow());

    if (CurrentExpression) DestroyExpression(CurrentExpression);
    CurrentExpression = CreateExpression(toBase(shown).constData());
    if (engineFailed()) return false;
    const auto set = [this](const char *name, const char *value) {
        SetExpressionVariable(CurrentExpression, name, value);
    };
    if (!substituteSources(VarsIDGrid, protocol.InitialData, set)) return false;

    protocol.Unknowns = unknownLine(rowTexts(ResultIDGrid, 0));
    const QString content = fromField(formula->Content);
    protocol.Formulas = formulaLine(fromField(formula->Description), content);
    if (content != shown) protocol.Derivation = shown;
    protocol.Substitution = expressionText(CurrentExpression);

    const ExpressionHandle calculated(CalcExpression(CurrentExpression));
    if (engineFailed()) return false;
    showResult(ResultIDGrid, 0,
               expressionValue(calculated.get(), ResultIDGrid->CellText(kVariableNameColumn, 0)));
    protocol.Answer = answerLine(rowTexts(ResultIDGrid, 0));
    ResultIDGrid->viewport()->update();
    return true;
}

bool TMainForm::CalcComplex() {
    auto *complex = static_cast<Complex *>(currentObject());
    if (!complex || currentObjectKind() != kKindComplex) return false;
    Protocol &protocol = currentProtocol();

    if (CurrentCollection) DestroyCollection(CurrentCollection);
    CurrentCollection = nullptr;
    CollectionHandle members = complexCollection(complex);
    if (!members) return false;
    CurrentCollection = members.release();

    QString derivation;
    if (SplitChanged) {
        const QByteArray given = toBase(namesJoined(VarsIDGrid));
        const QByteArray wanted = toBase(namesJoined(ResultIDGrid));
        char *out = textBuffer();
        out[0] = 0;
        CollectionHandle solved(
            TransposeCollection(CurrentCollection, given.constData(), wanted.constData(), &out));
        derivation = textBufferText();
        if (engineFailed()) {
            solved.reset();
            SplitChanged = false;
            SelectObject(kKindComplex, complex);
            RefreshCommands();
            return false;
        }
        DestroyCollection(CurrentCollection);
        CurrentCollection = solved.release();
    }

    const auto set = [this](const char *name, const char *value) {
        SetCollectionVariable(CurrentCollection, name, value);
    };
    if (!substituteSources(VarsIDGrid, protocol.InitialData, set)) return false;
    for (int row = 0; row < ResultIDGrid->RowCount(); ++row)
        appendLine(protocol.Unknowns, unknownLine(rowTexts(ResultIDGrid, row)));
    for (void *member : selectChildren(okComplex, complex, okFormula)) {
        const auto *formula = static_cast<const Formula *>(member);
        appendLine(protocol.Formulas,
                   formulaLine(fromField(formula->Description), fromField(formula->Content)));
    }
    protocol.Derivation = derivation.replace(QLatin1Char(';'), QStringLiteral("\r\n"));
    const int32_t amount = CollectionAmount(CurrentCollection);
    for (int32_t index = 0; index < amount; ++index)
        appendLine(protocol.Substitution, expressionText(GetExpressionByIndex(CurrentCollection, index)));

    const CollectionHandle calculated(CalcCollection(CurrentCollection));
    if (engineFailed()) return false;
    for (int row = 0; row < ResultIDGrid->RowCount(); ++row) {
        showResult(ResultIDGrid, row,
                   collectionValue(calculated.get(), ResultIDGrid->CellText(kVariableNameColumn, row)));
        appendLine(protocol.Answer, answerLine(rowTexts(ResultIDGrid, row)));
    }
    ResultIDGrid->viewport()->update();
    return true;
}

// ---------------------------------------------------------------- variable buttons

void TMainForm::ToResultSpeedButtonClick() {
    const int row = VarsIDGrid->CurrentRow();
    if (row >= 0) {
        const QString name = VarsIDGrid->CellText(kVariableNameColumn, row);
        void *variable = VarsIDGrid->ID(row);
        VarsIDGrid->DeleteRow(row);
        appendVariableRow(ResultIDGrid, name, variable);
        if (currentObjectKind() == kKindFormula)
            solveCurrentFormula();
        else if (currentObjectKind() == kKindComplex)
            SplitChanged = true;
    }
    RefreshCommands();
}

void TMainForm::solveCurrentFormula() {
    const auto *formula = static_cast<const Formula *>(currentObject());
    if (CurrentExpression) DestroyExpression(CurrentExpression);
    // The formula is solved anew from its stored form, whatever the list
    // shows after an earlier solution.
    CurrentExpression = CreateExpression(fieldText(formula->Content).constData());
    Transposed = true;
    const QByteArray name = toBase(ResultIDGrid->CellText(kVariableNameColumn, 0));
    // Creating the expression cleared the register; solving only sets it.
    ExpressionHandle solved(TransposeExpression(CurrentExpression, name.constData()));
    if (engineFailed()) {
        solved.reset();
        ResultIDGrid->setCurrentRow(0);
        ToVarsSpeedButtonClick();
        return;
    }
    DestroyExpression(CurrentExpression);
    CurrentExpression = solved.release();
    ObjectsIDGrid->setCellText(kObjectFormulaColumn, ObjectsIDGrid->CurrentRow(),
                               expressionText(CurrentExpression));
}

void TMainForm::ToVarsSpeedButtonClick() {
    const int row = ResultIDGrid->CurrentRow();
    if (row >= 0) {
        const QString name = ResultIDGrid->CellText(kVariableNameColumn, row);
        void *variable = ResultIDGrid->ID(row);
        ResultIDGrid->DeleteRow(row);
        appendVariableRow(VarsIDGrid, name, variable);
        if (currentObjectKind() == kKindComplex) SplitChanged = true;
    }
    RefreshCommands();
}

void TMainForm::ExcludeSpeedButtonClick() {
    // A formula keeps its one result: leaving it out would leave nothing to solve for.
    const int row = ResultIDGrid->CurrentRow();
    if (row >= 0 && currentObjectKind() == kKindComplex) {
        ResultIDGrid->DeleteRow(row);
        SplitChanged = true;
    }
    RefreshCommands();
}

// ---------------------------------------------------------------- units

void TMainForm::ConvertMeasureValues() {
    const int current = MeasuresIDGrid->CurrentRow();
    if (current < 0) return;
    std::vector<MeasureRowTexts> rows;
    for (int row = 0; row < MeasuresIDGrid->RowCount(); ++row)
        rows.push_back({MeasuresIDGrid->CellText(kMeasureValueColumn, row),
                        MeasuresIDGrid->CellText(kMeasureCoefficientColumn, row)});
    convertMeasureValues(rows, static_cast<size_t>(current));
    for (int row = 0; row < MeasuresIDGrid->RowCount(); ++row)
        if (row != current)
            MeasuresIDGrid->setCellText(kMeasureValueColumn, row, rows[static_cast<size_t>(row)].value);
    MeasuresIDGrid->viewport()->update();
}

void TMainForm::ChangeVariableUnit(TIDGrid *grid) {
    if (grid != VarsIDGrid && grid != ResultIDGrid) return;
    const int row = grid->CurrentRow();
    auto *variable = static_cast<Variable *>(grid->ID(row));
    if (!variable || !EditVariable) return;
    // The coefficient, not the tie: the editor may replace the old tie.
    const long double oldCoefficient = tieCoefficient(variable->Tie);
    if (!EditVariable(variable, 3)) return;
    // The lists may have been rebuilt meanwhile; only the same row is changed.
    if (grid->ID(row) != variable) return;
    grid->setCellText(kVariableValueColumn, row,
                      convertedValueText(rowTexts(grid, row), oldCoefficient, tieCoefficient(variable->Tie)));
    const Measure *unit = tieMeasure(variable->Tie);
    grid->setCellText(kVariableUnitColumn, row, unit ? fromField(unit->Mark) : QString());
    grid->viewport()->update();
}

// ---------------------------------------------------------------- protocol

void TMainForm::ShowProtocol(const Protocol &protocol) {
    TReportForm form(this);
    form.setLines(protocolLines(protocol));
    platform().runModal(form);
}

void TMainForm::ReportActionExecute() {
    if (LastProtocol) ShowProtocol(*LastProtocol);
}

}  // namespace tessarin
