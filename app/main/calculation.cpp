// Calculation on the formulas tab and the units tab, the variable buttons,
// and the protocol of a solution.  Every value reaches the engine as text in
// base units and every result comes back as text, converted into the row's
// unit by the rules of protocol.h.
#include <QStringList>
#include <memory>

#include "editors/editors.h"
#include "engine/engine.h"
#include "main/base_lists.h"
#include "main/main_form.h"
#include "main/numeric_calculation.h"
#include "main/report_form.h"
#include "main/solver_messages.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace tessarin {

namespace {

// The engine's code for a character it cannot read; a typed value that has
// no Windows-1251 form is refused with it before it reaches the engine.
constexpr uint16_t kInvalidCharacter = 2;
// The engine's code for a variable that occurs more than once: found numerically.
constexpr uint16_t kOccursMoreThanOnce = 32;

// Shows the engine's failure `code`; true when it is one.
bool engineFailed(engine::Code code) {
    if (code != 0) ShowSolverError(code);
    return code != 0;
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

std::vector<std::string> rowNames(const TIDGrid *grid) {
    std::vector<std::string> names;
    for (int row = 0; row < grid->RowCount(); ++row)
        names.push_back(toBase(grid->CellText(kVariableNameColumn, row)).toStdString());
    return names;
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
    return fromBase(engine::text(expression));
}

// Hands every source row's value to `parsed` (an expression or a
// collection), gathering the rows' source lines; false, after the message,
// at the first row the engine refuses.
template <typename Parsed>
bool substituteSources(const TIDGrid *grid, QString &initialData, Parsed parsed) {
    for (int row = 0; row < grid->RowCount(); ++row) {
        const VariableRowTexts texts = rowTexts(grid, row);
        const QString value = sourceValueText(texts, rowCoefficient(grid, row));
        if (!isRepresentable(texts.name) || !isRepresentable(value)) {
            ShowSolverError(kInvalidCharacter);
            return false;
        }
        if (engineFailed(
                engine::setVariable(parsed, toBase(texts.name).toStdString(), toBase(value).toStdString())))
            return false;
        appendLine(initialData, sourceLine(texts));
    }
    return true;
}

// Whether every source row has a value (none stays a symbol).
bool allSourcesGiven(const TIDGrid *grid) {
    for (int row = 0; row < grid->RowCount(); ++row)
        if (grid->CellText(kVariableValueColumn, row).trimmed().isEmpty()) return false;
    return true;
}

// The engine's texts of the source rows' values, in base units.
std::vector<NumericSource> numericSources(const TIDGrid *grid) {
    std::vector<NumericSource> sources;
    for (int row = 0; row < grid->RowCount(); ++row) {
        const VariableRowTexts texts = rowTexts(grid, row);
        sources.push_back({texts.name, sourceValueText(texts, rowCoefficient(grid, row))});
    }
    return sources;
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
engine::CollectionHandle complexCollection(Complex *complex) {
    std::vector<std::string> texts;
    for (void *member : selectChildren(okComplex, complex, okFormula))
        texts.push_back(fieldBytes(static_cast<Formula *>(member)->Content));
    engine::Result<engine::CollectionHandle> collection = engine::parseCollection(texts);
    if (engineFailed(collection.code)) return nullptr;
    return std::move(collection.value);
}

}  // namespace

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
    State.newProtocol();
    const uint8_t mode = Settings.ReportMode;
    switch (currentObjectKind()) {
        case okFormula:
            if (CalcFormula() && (mode == 3 || (mode == 2 && State.Transposed)))
                ShowProtocol(*State.LastProtocol());
            break;
        case okComplex:
            if (CalcComplex() && mode >= 1 && mode <= 3) ShowProtocol(*State.LastProtocol());
            break;
        default:
            break;
    }
}

bool TMainForm::CalcFormula() {
    const ObjectRef current = currentRef();
    auto *formula = current.as<Formula>();
    if (!formula || current.kind != okFormula || ResultIDGrid->RowCount() == 0) return false;
    Protocol &protocol = State.protocol();
    const QString shown = ObjectsIDGrid->CellText(kObjectFormulaColumn, ObjectsIDGrid->CurrentRow());

    engine::Result<engine::ExpressionHandle> parsed = engine::parse(toBase(shown).toStdString());
    State.setExpression(std::move(parsed.value));
    if (engineFailed(parsed.code)) return false;
    if (needsNumericSolution(shown, ResultIDGrid->CellText(kVariableNameColumn, 0)))
        return calcFormulaNumerically(*formula, shown);
    if (!substituteSources(VarsIDGrid, protocol.InitialData, State.CurrentExpression())) return false;

    protocol.Unknowns = unknownLine(rowTexts(ResultIDGrid, 0));
    const QString content = fieldText(formula->Content);
    protocol.Formulas = formulaLine(fieldText(formula->Description), content);
    if (content != shown) protocol.Derivation = shown;
    protocol.Substitution = expressionText(State.CurrentExpression());

    const engine::Result<engine::ExpressionHandle> calculated = engine::calculate(State.CurrentExpression());
    if (engineFailed(calculated.code)) return false;
    const std::string name = toBase(ResultIDGrid->CellText(kVariableNameColumn, 0)).toStdString();
    showResult(ResultIDGrid, 0, fromBase(engine::value(calculated.value.get(), name)));
    protocol.Answer = answerLine(rowTexts(ResultIDGrid, 0));
    ResultIDGrid->viewport()->update();
    return true;
}

bool TMainForm::CalcComplex() {
    const ObjectRef current = currentRef();
    auto *complex = current.as<Complex>();
    if (!complex || current.kind != okComplex) return false;
    Protocol &protocol = State.protocol();

    State.setCollection(complexCollection(complex));
    if (!State.CurrentCollection()) return false;

    QString derivation;
    if (State.SplitChanged) {
        engine::Result<engine::Solved> solved =
            engine::transpose(State.CurrentCollection(), rowNames(VarsIDGrid), rowNames(ResultIDGrid));
        derivation = fromBase(solved.value.derivation);
        if (solved.code != 0 && allSourcesGiven(VarsIDGrid)) return calcComplexNumerically(complex);
        if (engineFailed(solved.code)) {
            State.SplitChanged = false;
            SelectObject(okComplex, complex);
            RefreshCommands();
            return false;
        }
        State.setCollection(std::move(solved.value.collection));
    }

    if (!substituteSources(VarsIDGrid, protocol.InitialData, State.CurrentCollection())) return false;
    for (int row = 0; row < ResultIDGrid->RowCount(); ++row)
        appendLine(protocol.Unknowns, unknownLine(rowTexts(ResultIDGrid, row)));
    for (void *member : selectChildren(okComplex, complex, okFormula)) {
        const auto *formula = static_cast<const Formula *>(member);
        appendLine(protocol.Formulas,
                   formulaLine(fieldText(formula->Description), fieldText(formula->Content)));
    }
    protocol.Derivation = derivation.replace(QLatin1Char(';'), QStringLiteral("\r\n"));
    const int32_t amount = engine::size(State.CurrentCollection());
    for (int32_t index = 0; index < amount; ++index)
        appendLine(protocol.Substitution, expressionText(engine::member(State.CurrentCollection(), index)));

    const engine::Result<engine::CollectionHandle> calculated = engine::calculate(State.CurrentCollection());
    if (engineFailed(calculated.code)) return false;
    for (int row = 0; row < ResultIDGrid->RowCount(); ++row) {
        const std::string name = toBase(ResultIDGrid->CellText(kVariableNameColumn, row)).toStdString();
        showResult(ResultIDGrid, row, fromBase(engine::value(calculated.value.get(), name)));
        appendLine(protocol.Answer, answerLine(rowTexts(ResultIDGrid, row)));
    }
    ResultIDGrid->viewport()->update();
    return true;
}

bool TMainForm::calcFormulaNumerically(const Formula &formula, const QString &shown) {
    Protocol &protocol = State.protocol();
    if (!substituteSources(VarsIDGrid, protocol.InitialData, State.CurrentExpression())) return false;
    const VariableRowTexts wanted = rowTexts(ResultIDGrid, 0);
    protocol.Unknowns = unknownLine(wanted);
    protocol.Formulas = formulaLine(fieldText(formula.Description), fieldText(formula.Content));
    protocol.Derivation = numericDerivationLine(wanted.name, shown);
    protocol.Substitution = expressionText(State.CurrentExpression());
    const NumericFormulaAnswer answer = solveFormulaNumerically(shown, wanted.name, numericSources(VarsIDGrid));
    if (answer.outcome != NumericFormulaAnswer::Outcome::Solved) {
        const bool hint = answer.outcome == NumericFormulaAnswer::Outcome::NeedsValues;
        platform().message(hint ? MessageKind::Hint : MessageKind::Error, answer.message);
        return false;
    }
    showResult(ResultIDGrid, 0, answer.roots[answer.shown]);
    protocol.Answer = answerLine(rowTexts(ResultIDGrid, 0));
    const QString roots = numericRootsLine(wanted.name, answer.roots, rowCoefficient(ResultIDGrid, 0), wanted.unit);
    if (!roots.isEmpty()) appendLine(protocol.Answer, roots);
    ResultIDGrid->viewport()->update();
    return true;
}

bool TMainForm::calcComplexNumerically(Complex *complex) {
    Protocol &protocol = State.protocol();
    if (!substituteSources(VarsIDGrid, protocol.InitialData, State.CurrentCollection())) return false;
    QStringList contents;
    for (void *member : selectChildren(okComplex, complex, okFormula)) {
        const auto *formula = static_cast<const Formula *>(member);
        contents << fieldText(formula->Content);
        appendLine(protocol.Formulas, formulaLine(fieldText(formula->Description), contents.back()));
    }
    for (int row = 0; row < ResultIDGrid->RowCount(); ++row)
        appendLine(protocol.Unknowns, unknownLine(rowTexts(ResultIDGrid, row)));
    protocol.Derivation = numericSystemDerivationLine();
    const int32_t amount = engine::size(State.CurrentCollection());
    for (int32_t index = 0; index < amount; ++index)
        appendLine(protocol.Substitution, expressionText(engine::member(State.CurrentCollection(), index)));
    const NumericSystemAnswer answer = solveSystemNumerically(contents, numericSources(VarsIDGrid));
    if (!answer.solved) {
        platform().message(MessageKind::Error, answer.message);
        return false;
    }
    for (int row = 0; row < ResultIDGrid->RowCount(); ++row) {
        const int index = answer.names.indexOf(ResultIDGrid->CellText(kVariableNameColumn, row));
        showResult(ResultIDGrid, row, index >= 0 ? answer.values[index] : QString());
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
        if (currentObjectKind() == okFormula)
            solveCurrentFormula();
        else if (currentObjectKind() == okComplex)
            State.SplitChanged = true;
    }
    RefreshCommands();
}

void TMainForm::solveCurrentFormula() {
    const auto *formula = currentRef().as<const Formula>();
    // The formula is solved anew from its stored form, whatever the list
    // shows after an earlier solution.
    engine::Result<engine::ExpressionHandle> parsed =
        engine::parse(fieldBytes(formula->Content));
    State.setExpression(std::move(parsed.value));
    State.Transposed = true;
    const std::string name = toBase(ResultIDGrid->CellText(kVariableNameColumn, 0)).toStdString();
    engine::Result<engine::ExpressionHandle> solved = engine::transpose(State.CurrentExpression(), name);
    if (parsed.ok() && solved.code == kOccursMoreThanOnce) {
        // Found as a number at F9; the list keeps the stored formula.
        ObjectsIDGrid->setCellText(kObjectFormulaColumn, ObjectsIDGrid->CurrentRow(), fieldText(formula->Content));
        return;
    }
    // A stored formula that does not parse is not solved from what the
    // engine read of it.
    if (engineFailed(solved.code != 0 ? solved.code : parsed.code)) {
        ResultIDGrid->setCurrentRow(0);
        ToVarsSpeedButtonClick();
        return;
    }
    State.setExpression(std::move(solved.value));
    ObjectsIDGrid->setCellText(kObjectFormulaColumn, ObjectsIDGrid->CurrentRow(),
                               expressionText(State.CurrentExpression()));
}

void TMainForm::ToVarsSpeedButtonClick() {
    const int row = ResultIDGrid->CurrentRow();
    if (row >= 0) {
        const QString name = ResultIDGrid->CellText(kVariableNameColumn, row);
        void *variable = ResultIDGrid->ID(row);
        ResultIDGrid->DeleteRow(row);
        appendVariableRow(VarsIDGrid, name, variable);
        if (currentObjectKind() == okComplex) State.SplitChanged = true;
    }
    RefreshCommands();
}

void TMainForm::ExcludeSpeedButtonClick() {
    // A formula keeps its one result: leaving it out would leave nothing to solve for.
    const int row = ResultIDGrid->CurrentRow();
    if (row >= 0 && currentObjectKind() == okComplex) {
        ResultIDGrid->DeleteRow(row);
        State.SplitChanged = true;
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

bool TMainForm::ChangeVariableUnit(TIDGrid *grid) {
    if (grid != VarsIDGrid && grid != ResultIDGrid) return false;
    const int row = grid->CurrentRow();
    auto *variable = static_cast<Variable *>(grid->ID(row));
    if (!variable) return false;
    // The coefficient, not the tie: the editor may replace the old tie.
    const long double oldCoefficient = tieCoefficient(variable->Tie);
    if (!editors().EditVariable(EditMode::Add, variable)) return false;
    // The lists may have been rebuilt meanwhile; only the same row is changed.
    if (grid->ID(row) != variable) return true;
    grid->setCellText(kVariableValueColumn, row,
                      convertedValueText(rowTexts(grid, row), oldCoefficient, tieCoefficient(variable->Tie)));
    const Measure *unit = tieMeasure(variable->Tie);
    grid->setCellText(kVariableUnitColumn, row, unit ? fieldText(unit->Mark) : QString());
    grid->viewport()->update();
    return true;
}

// ---------------------------------------------------------------- protocol

void TMainForm::ShowProtocol(const Protocol &protocol) {
    TReportForm form(this);
    form.setLines(protocolLines(protocol));
    platform().runModal(form);
}

void TMainForm::ReportActionExecute() {
    if (const Protocol *last = State.LastProtocol()) ShowProtocol(*last);
}

}  // namespace tessarin
