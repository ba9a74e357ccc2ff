#include "main/params_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/dialog_kit.h"
#include "dialogs/help_contexts.h"
#include "platform/platform.h"

namespace tessarin {

namespace {

const QString kHelpTopic = QStringLiteral("Params_Command");

}  // namespace

TParamsForm::TParamsForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ParamsForm"));
    setWindowTitle(QStringLiteral("Параметры"));

    UserModeCheckBox = new QCheckBox(QStringLiteral("Пользовательский режим"));
    UserModeCheckBox->setObjectName(QStringLiteral("UserModeCheckBox"));
    setHelpContext(UserModeCheckBox, kUserModeContext);
    connect(UserModeCheckBox, &QCheckBox::toggled, this, [this](bool on) { Model.setUserMode(on); });

    ReportViewRadioGroup = new QGroupBox(QStringLiteral("Автоматическая выдача протокола решения:"));
    ReportViewRadioGroup->setObjectName(QStringLiteral("ReportViewRadioGroup"));
    setHelpContext(ReportViewRadioGroup, kReportModeContext);
    ReportViewButtons = new QButtonGroup(this);
    ReportViewButtons->setObjectName(QStringLiteral("ReportViewButtons"));
    auto *choices = new QVBoxLayout(ReportViewRadioGroup);
    const QStringList &items = ParamsModel::reportModeItems();
    for (int index = 0; index < items.size(); ++index) {
        auto *choice = new QRadioButton(items[index]);
        ReportViewButtons->addButton(choice, index);
        choices->addWidget(choice);
    }
    connect(ReportViewButtons, &QButtonGroup::idClicked, this,
            [this](int mode) { Model.setReportMode(mode); });

    const DialogButtons buttons = makeDialogButtons(*this, kHelpTopic);
    OKButton = buttons.OKButton;
    CancelButton = buttons.CancelButton;
    HelpButton = buttons.HelpButton;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(UserModeCheckBox);
    layout->addWidget(ReportViewRadioGroup);
    layout->addLayout(buttons.row);
    showModel();
    setFixedSize(sizeHint());
}

void TParamsForm::setSettings(const RunSettings &settings) {
    Model.load(settings);
    showModel();
}

void TParamsForm::showModel() {
    const RunSettings &shown = Model.settings();
    UserModeCheckBox->setChecked(shown.UserMode);
    ReportViewButtons->button(shown.ReportMode)->setChecked(true);
}

void TParamsForm::HelpButtonClick() {
    platform().helpTopic(kHelpTopic);
}

}  // namespace tessarin
