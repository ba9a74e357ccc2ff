// The main window's commands that open the tools: find, statistics and the
// calculator.
#include <QApplication>

#include "main/main_form.h"
#include "tools/calculator_form.h"
#include "tools/find_form.h"
#include "tools/statistic_form.h"

namespace tessarin {

namespace {

// Where the user stands, as the find window presets its kinds from it.
FindPlace findPlace(const CommandInputs &in) {
    switch (in.page) {
        case kMeasuresPage:
            return FindPlace::Measures;
        case kConstantsPage:
            return FindPlace::Constants;
        case kQuantitiesPage:
            return FindPlace::Quantities;
        default:
            break;
    }
    switch (in.focus) {
        case FormulaFocus::Objects:
            return FindPlace::Objects;
        case FormulaFocus::Source:
        case FormulaFocus::Result:
            return FindPlace::Variables;
        case FormulaFocus::Other:
            break;
    }
    return FindPlace::Formulas;
}

}  // namespace

void TMainForm::FindActionExecute() {
    const CommandInputs in = commandInputs();
    RunFind(
        presetKinds(findPlace(in), in.levelKind), &KindImages,
        [this](ObjectKind kind, void *object) { ShowObject(kind, object); }, this);
}

void TMainForm::StatisticActionExecute() {
    RunStatistics(BaseName(), this);
}

void TMainForm::CalculatorActionExecute() {
    RunCalculator(State.Clipboard.length, this);
}

}  // namespace tessarin
