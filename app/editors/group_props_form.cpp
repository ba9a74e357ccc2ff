#include "editors/group_props_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_kit.h"
#include "editors/labeled_edit.h"

namespace tessarin {

void GroupProperties::load(const Group &record) {
    working_ = copyOf(record);
}

void GroupProperties::setName(const QString &text) {
    setFieldText(working_->Name, text);
}

TGroupPropsForm::TGroupPropsForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GroupPropsForm"));
    const LabeledEdit name =
        labeledEdit(QStringLiteral("Название:"), QStringLiteral("NameLabeledEdit"), sizeof(Group::Name) - 1);
    NameLabel = name.label;
    NameLabeledEdit = name.edit;
    const DialogButtons buttons = makeDialogButtons(*this, QStringLiteral("Group_Edit"));
    OKButton = buttons.OKButton;
    CancelButton = buttons.CancelButton;
    HelpButton = buttons.HelpButton;
    connect(NameLabeledEdit, &QLineEdit::textChanged, this, [this] { NameLabeledEditChange(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NameLabel);
    layout->addWidget(NameLabeledEdit);
    layout->addLayout(buttons.row);
    resize(380, sizeHint().height());
    OKButton->setEnabled(properties_.okEnabled());
}

void TGroupPropsForm::load(const Group &record) {
    properties_.load(record);
    NameLabeledEdit->setText(fieldText(record.Name));
    OKButton->setEnabled(properties_.okEnabled());
}

void TGroupPropsForm::NameLabeledEditChange() {
    properties_.setName(NameLabeledEdit->text());
    OKButton->setEnabled(properties_.okEnabled());
}

}  // namespace tessarin
