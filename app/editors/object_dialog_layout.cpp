#include "editors/object_dialog_layout.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "editors/picture_frame.h"
#include "editors/vars_frame.h"

namespace tessarin {

ObjectDialogParts layOutObjectDialog(QDialog &dialog, QVBoxLayout *fields, TVarsFrame *vars,
                                     const QString &helpTopic, bool fieldsStretch) {
    auto *varsButton = new QPushButton(QStringLiteral("Список переменных"));
    varsButton->setObjectName(QStringLiteral("VarsButton"));
    auto *varsRow = new QHBoxLayout;
    varsRow->addWidget(varsButton);
    varsRow->addStretch();
    fields->addLayout(varsRow);
    if (fieldsStretch) fields->addStretch();

    auto *picture = new TPictureFrame;
    picture->setObjectName(QStringLiteral("PictureFrame"));
    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(picture);

    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(top);
    layout->addWidget(vars, 1);
    const DialogButtons buttons = makeDialogButtons(dialog, helpTopic);
    layout->addLayout(buttons.row);
    return {varsButton, picture, buttons};
}

}  // namespace tessarin
