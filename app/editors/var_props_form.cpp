#include "editors/var_props_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "dialogs/dialog_kit.h"
#include "editors/labeled_edit.h"
#include "editors/tie_frame.h"
#include "platform/platform.h"

namespace tessarin {

// ---- VariableProperties ----

void VariableProperties::load(const Variable &record, bool restricted) {
    working_ = copyOf(record);
    restricted_ = restricted;
    char mark[sizeof record.Mark + 1] = {};
    std::memcpy(mark, record.Mark, sizeof record.Mark);
    constant_ = findConstant(mark);
    constantChecked_ = constant_ && fieldText(constant_->Name) == fieldText(record.Description) &&
                       constant_->Tie == record.Tie;
}

void VariableProperties::setDescription(const QString &text) {
    setFieldText(working_->Description, text);
}

void VariableProperties::setConstant(bool checked) {
    constantChecked_ = checked && constant_;
    if (!constantChecked_) return;
    setFieldText(working_->Description, fieldText(constant_->Name));
    working_->Tie = constant_->Tie;
}

bool VariableProperties::okEnabled(const TieChoice &tie) const {
    return constantChecked_ || !tie.rated() || tie.complete();
}

void VariableProperties::applyTo(Variable &record, Tie *selectedTie) const {
    std::memcpy(record.Description, working_->Description, sizeof record.Description);
    record.Tie = selectedTie;
}

// ---- TVarPropsForm ----

TVarPropsForm::TVarPropsForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("VarPropsForm"));
    setWindowTitle(QStringLiteral("Изменить переменную"));
    MarkLabel = new QLabel(QStringLiteral("Имя переменной - "));
    MarkLabel->setObjectName(QStringLiteral("MarkLabel"));
    const LabeledEdit name = labeledEdit(QStringLiteral("Описание:"), QStringLiteral("NameLabeledEdit"),
                                         sizeof(Variable::Description) - 1);
    NameLabel = name.label;
    NameLabeledEdit = name.edit;
    ConstantCheckBox = new QCheckBox(QStringLiteral("Является константой"));
    ConstantCheckBox->setObjectName(QStringLiteral("ConstantCheckBox"));
    TieFrame = new TTieFrame;
    const DialogButtons buttons = makeDialogButtons(*this, QStringLiteral("Variable_Edit"));
    OKButton = buttons.OKButton;
    CancelButton = buttons.CancelButton;
    HelpButton = buttons.HelpButton;

    connect(NameLabeledEdit, &QLineEdit::textEdited, this, [this] { NameLabeledEditChange(); });
    connect(ConstantCheckBox, &QCheckBox::clicked, this, [this] { ConstantCheckBoxClick(); });
    connect(TieFrame, &TTieFrame::Changed, this, [this] { updateControls(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MarkLabel);
    layout->addWidget(NameLabel);
    layout->addWidget(NameLabeledEdit);
    layout->addWidget(ConstantCheckBox);
    layout->addWidget(TieFrame);
    layout->addLayout(buttons.row);
    resize(420, sizeHint().height());
}

void TVarPropsForm::load(const Variable &record, bool restricted) {
    properties_.load(record, restricted);
    MarkLabel->setText(QStringLiteral("Имя переменной - ") + fieldText(record.Mark));
    NameLabeledEdit->setText(fieldText(record.Description));
    ConstantCheckBox->setChecked(properties_.constantChecked());
    TieFrame->load(record.Tie);
    TieFrame->setRestricted(restricted);
    updateControls();
}

void TVarPropsForm::applyTo(Variable &record) const {
    properties_.applyTo(record, TieFrame->selectedTie());
}

void TVarPropsForm::NameLabeledEditChange() {
    properties_.setDescription(NameLabeledEdit->text());
}

void TVarPropsForm::ConstantCheckBoxClick() {
    properties_.setConstant(ConstantCheckBox->isChecked());
    if (properties_.constantChecked()) {
        NameLabeledEdit->setText(fieldText(properties_.workingCopy().Description));
        // A constant without a unit leaves the variable without one too.
        TieFrame->load(properties_.workingCopy().Tie);
    }
    updateControls();
}

void TVarPropsForm::updateControls() {
    NameLabeledEdit->setEnabled(properties_.descriptionEnabled());
    ConstantCheckBox->setEnabled(properties_.constantEnabled());
    TieFrame->setLocked(!properties_.tieEnabled());
    OKButton->setEnabled(properties_.okEnabled(TieFrame->choice()));
}

bool runVariableDialog(EditMode mode, Variable *record) {
    if (!record) return false;
    TVarPropsForm form;
    form.load(*record, mode == EditMode::Add);
    focusFirstField(form);
    if (platform().runModal(form) != QDialog::Accepted) return false;
    form.applyTo(*record);
    return true;
}

}  // namespace tessarin
