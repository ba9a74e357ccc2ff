#include "tools/formula_form.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/platform.h"
#include "tools/button_panel_frame.h"

namespace tessarin {

TFormulaForm::TFormulaForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormulaForm"));
    setWindowTitle(QStringLiteral("Формула"));
    ButtonPanelFrame = new TButtonPanelFrame;

    OKButton = new QPushButton(QStringLiteral("&OK"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    setHelpContext(OKButton, 1);
    CancelButton = new QPushButton(QStringLiteral("О&тмена"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    setHelpContext(CancelButton, 2);
    HelpButton = new QPushButton(QStringLiteral("&Справка"));
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    setHelpContext(HelpButton, 5);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(HelpButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ButtonPanelFrame);
    layout->addLayout(buttons);
    ButtonPanelFrame->edit()->setFocus();
}

void TFormulaForm::setFormula(const QString &text) {
    ButtonPanelFrame->setText(text);
}

QString TFormulaForm::formula() const {
    return ButtonPanelFrame->Text();
}

void TFormulaForm::HelpButtonClick() {
    platform().helpTopic(QStringLiteral("Calculator_Command"));
}

bool RunFormula(QString &text, QWidget *parent) {
    TFormulaForm form(parent);
    form.setFormula(text);
    if (platform().runModal(form) != QDialog::Accepted) return false;
    text = form.formula();
    return true;
}

}  // namespace tessarin
