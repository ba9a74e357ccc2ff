#include "editors/constant_props_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls/realedit.h"
#include "dialogs/dialog_kit.h"
#include "editors/labeled_edit.h"
#include "editors/tie_frame.h"

namespace tessarin {

void ConstantProperties::load(const Constant &record) {
    working_ = copyOf(record);
}

void ConstantProperties::setMark(const QString &text) {
    setFieldText(working_->Mark, text);
}

void ConstantProperties::setName(const QString &text) {
    setFieldText(working_->Name, text);
}

bool ConstantProperties::okEnabled(const TieChoice &tie) const {
    return working_->Mark[0] != '\0' && working_->Name[0] != '\0' && (!tie.rated() || tie.complete());
}

TConstantPropsForm::TConstantPropsForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ConstantPropsForm"));
    const LabeledEdit mark = labeledEdit(QStringLiteral("Обозначение:"), QStringLiteral("MarkLabeledEdit"),
                                         sizeof(Constant::Mark) - 1);
    MarkLabel = mark.label;
    MarkLabeledEdit = mark.edit;
    const LabeledEdit name = labeledEdit(QStringLiteral("Название:"), QStringLiteral("NameLabeledEdit"),
                                         sizeof(Constant::Name) - 1);
    NameLabel = name.label;
    NameLabeledEdit = name.edit;
    ValueLabel = new QLabel(QStringLiteral("Значение:"));
    ValueLabel->setObjectName(QStringLiteral("ValueLabel"));
    ValueRealEdit = new TRealEdit;
    ValueRealEdit->setObjectName(QStringLiteral("ValueRealEdit"));
    ValueLabel->setBuddy(ValueRealEdit);
    TieFrame = new TTieFrame;
    const DialogButtons buttons = makeDialogButtons(*this, QStringLiteral("Constant_Edit"));
    OKButton = buttons.OKButton;
    CancelButton = buttons.CancelButton;
    HelpButton = buttons.HelpButton;

    connect(MarkLabeledEdit, &QLineEdit::textChanged, this, [this] { MarkLabeledEditChange(); });
    connect(NameLabeledEdit, &QLineEdit::textChanged, this, [this] { NameLabeledEditChange(); });
    connect(ValueRealEdit, &TRealEdit::OnChange, this, [this] { ValueRealEditChange(); });
    connect(TieFrame, &TTieFrame::Changed, this, [this] { updateOK(); });

    auto *fields = new QGridLayout;
    fields->addWidget(MarkLabel, 0, 0);
    fields->addWidget(MarkLabeledEdit, 1, 0);
    fields->addWidget(ValueLabel, 0, 1);
    fields->addWidget(ValueRealEdit, 1, 1);
    fields->addWidget(NameLabel, 2, 0, 1, 2);
    fields->addWidget(NameLabeledEdit, 3, 0, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(TieFrame);
    layout->addLayout(buttons.row);
    resize(440, sizeHint().height());
    updateOK();
}

void TConstantPropsForm::load(const Constant &record) {
    properties_.load(record);
    MarkLabeledEdit->setText(fieldText(record.Mark));
    NameLabeledEdit->setText(fieldText(record.Name));
    {
        // The text shows 15 digits; the value keeps all of its own until
        // the user types another.
        const QSignalBlocker keepExact(ValueRealEdit);
        ValueRealEdit->setValue(record.Value);
    }
    TieFrame->load(record.Tie);
    updateOK();
}

Tie *TConstantPropsForm::selectedTie() const {
    return TieFrame->selectedTie();
}

void TConstantPropsForm::MarkLabeledEditChange() {
    properties_.setMark(MarkLabeledEdit->text());
    updateOK();
}

void TConstantPropsForm::NameLabeledEditChange() {
    properties_.setName(NameLabeledEdit->text());
    updateOK();
}

void TConstantPropsForm::ValueRealEditChange() {
    properties_.setValue(ValueRealEdit->Value());
}

void TConstantPropsForm::updateOK() {
    OKButton->setEnabled(properties_.okEnabled(TieFrame->choice()));
}

}  // namespace tessarin
