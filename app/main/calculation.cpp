// Calculation on the formulas tab and the units tab, the variable buttons,
// and the protocol of a solution.
#include "main/main_form.h"

namespace tessarin {

void TMainForm::CalcActionExecute() {}
bool TMainForm::CalcFormula() {
    return false;
}
bool TMainForm::CalcComplex() {
    return false;
}
void TMainForm::ConvertMeasureValues() {}
void TMainForm::ChangeVariableUnit(TIDGrid *) {}
void TMainForm::ShowProtocol(const Protocol &) {}
void TMainForm::ReportActionExecute() {}
void TMainForm::ToResultSpeedButtonClick() {
    RefreshCommands();
}
void TMainForm::ToVarsSpeedButtonClick() {
    RefreshCommands();
}
void TMainForm::ExcludeSpeedButtonClick() {
    RefreshCommands();
}

}  // namespace tessarin
