#include "tools/formula_form.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_kit.h"
#include "platform/platform.h"
#include "tools/button_panel_frame.h"

namespace tessarin {

TFormulaForm::TFormulaForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormulaForm"));
    setWindowTitle(QStringLiteral("Формула"));
    ButtonPanelFrame = new TButtonPanelFrame;

    const DialogButtons buttons = makeDialogButtons(*this, QStringLiteral("Calculator_Command"));
    OKButton = buttons.OKButton;
    CancelButton = buttons.CancelButton;
    HelpButton = buttons.HelpButton;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ButtonPanelFrame);
    layout->addLayout(buttons.row);
    ButtonPanelFrame->edit()->setFocus();
}

void TFormulaForm::setFormula(const QString &text) {
    ButtonPanelFrame->setText(text);
}

QString TFormulaForm::formula() const {
    return ButtonPanelFrame->Text();
}

bool RunFormula(QString &text, QWidget *parent) {
    TFormulaForm form(parent);
    form.setFormula(text);
    centreOnScreen(form);
    if (platform().runModal(form) != QDialog::Accepted) return false;
    text = form.formula();
    return true;
}

}  // namespace tessarin
