#include "editors/object_type_form.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "controls/idcontrols.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/help_contexts.h"
#include "platform/platform.h"

namespace tessarin {

QStringList ObjectTypeChoice::items() {
    return {QStringLiteral("Группа"), QStringLiteral("Комплекс"), QStringLiteral("Формула")};
}

void ObjectTypeChoice::setIndex(int index) {
    index_ = index >= 0 && index < items().size() ? index : -1;
}

ObjectKind ObjectTypeChoice::kind() const {
    if (index_ < 0) return okNone;
    return static_cast<ObjectKind>(okGroup + index_);
}

TObjectTypeForm::TObjectTypeForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ObjectTypeForm"));
    setWindowTitle(QStringLiteral("Тип объекта"));
    ObjectTypeRadioGroup = new TIDRadioGroup;
    ObjectTypeRadioGroup->setObjectName(QStringLiteral("ObjectTypeRadioGroup"));
    ObjectTypeRadioGroup->setTitle(QStringLiteral("Выбор типа объекта"));
    ObjectTypeRadioGroup->setItems(ObjectTypeChoice::items());
    ObjectTypeRadioGroup->setItemIndex(choice_.index());
    setHelpContext(ObjectTypeRadioGroup, kObjectTypeContext);
    connect(ObjectTypeRadioGroup, &TIDRadioGroup::OnClick, this, &TObjectTypeForm::ObjectTypeRadioGroupClick);

    const DialogButtons buttons = makeDialogButtons(*this, QStringLiteral("ObjectType_Command"));
    OKButton = buttons.OKButton;
    CancelButton = buttons.CancelButton;
    HelpButton = buttons.HelpButton;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ObjectTypeRadioGroup);
    layout->addLayout(buttons.row);
    resize(300, sizeHint().height());
}

void TObjectTypeForm::ObjectTypeRadioGroupClick() {
    choice_.setIndex(ObjectTypeRadioGroup->ItemIndex());
}

}  // namespace tessarin
