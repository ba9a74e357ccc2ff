#include "tools/calculator_form.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "dialogs/dialog_kit.h"
#include "main/icons.h"
#include "main/solver_messages.h"
#include "platform/platform.h"
#include "tools/button_panel_frame.h"
#include "tools/calculator.h"

namespace tessarin {

namespace {

QAction *toolAction(QToolBar *bar, const char *name, const QIcon &icon, const QString &hint) {
    QAction *action = bar->addAction(icon, hint);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    return action;
}

}  // namespace

TCalculatorForm::TCalculatorForm(int &clipboardTextLength, QWidget *parent)
    : QDialog(parent), clipboardTextLength_(clipboardTextLength) {
    setObjectName(QStringLiteral("CalculatorForm"));
    setWindowTitle(QStringLiteral("Калькулятор"));

    ToolBar = new QToolBar;
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    CopyAction = toolAction(ToolBar, "CopyAction", commandIcon(QStringLiteral("CopyAction")),
                            QStringLiteral("Копировать в буфер"));
    PasteAction = toolAction(ToolBar, "PasteAction", commandIcon(QStringLiteral("PasteAction")),
                             QStringLiteral("Вставить из буфера"));
    ToolBar->addSeparator();
    HelpAction = toolAction(ToolBar, "HelpAction", commandIcon(QStringLiteral("ContextAction")),
                            QStringLiteral("Справочная информация"));
    ToolBar->addSeparator();
    ExitAction = toolAction(ToolBar, "ExitAction", style()->standardIcon(QStyle::SP_DialogCloseButton),
                            QStringLiteral("Выход"));
    connect(CopyAction, &QAction::triggered, this, [this] { CopyActionExecute(); });
    connect(PasteAction, &QAction::triggered, this, [this] { PasteActionExecute(); });
    connect(HelpAction, &QAction::triggered, this, [this] { HelpActionExecute(); });
    connect(ExitAction, &QAction::triggered, this, [this] { ExitActionExecute(); });

    ButtonPanelFrame = new TButtonPanelFrame;
    EqualsButton = new QPushButton(QStringLiteral("="));
    EqualsButton->setObjectName(QStringLiteral("EqualsButton"));
    QFont bold = EqualsButton->font();
    bold.setBold(true);
    EqualsButton->setFont(bold);
    EqualsButton->setDefault(true);  // Enter in the edit evaluates
    connect(EqualsButton, &QPushButton::clicked, this, [this] { EqualsButtonClick(); });

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(EqualsButton);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    body->addWidget(ButtonPanelFrame);
    body->addLayout(bottom);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar);
    layout->addLayout(body);
    ButtonPanelFrame->edit()->setFocus();
}

void TCalculatorForm::EqualsButtonClick() {
    const EqualsResult result = pressEquals(ButtonPanelFrame->Text());
    if (result.code != 0) {
        ShowSolverError(result.code);
        return;
    }
    ButtonPanelFrame->setText(result.expression);
}

void TCalculatorForm::CopyActionExecute() {
    const QString text = ButtonPanelFrame->Text();
    platform().setClipboardText(text);
    clipboardTextLength_ = static_cast<int>(text.size());
}

void TCalculatorForm::PasteActionExecute() {
    ButtonPanelFrame->setText(pastedExpression(platform().clipboardText()));
}

void TCalculatorForm::HelpActionExecute() {
    platform().helpTopic(QStringLiteral("Calculator_Command"));
}

void TCalculatorForm::ExitActionExecute() {
    reject();
}

void RunCalculator(int &clipboardTextLength, QWidget *parent) {
    TCalculatorForm form(clipboardTextLength, parent);
    centreOnScreen(form);
    platform().runModal(form);
}

}  // namespace tessarin
