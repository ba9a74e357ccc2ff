#include "editors/form_parts.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/cp1251validator.h"
#include "platform/platform.h"

namespace tessarin {

QLineEdit *addLabeledEdit(QBoxLayout *layout, const QString &name, const QString &caption, int capacity) {
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(capacity - 1);
    edit->setValidator(new Cp1251Validator(edit));
    auto *label = new QLabel(caption);
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    return edit;
}

DialogButtons addDialogButtons(QDialog *dialog, QBoxLayout *layout, const QString &topic,
                               const QString &cancelCaption, const QString &helpCaption) {
    DialogButtons buttons{new QPushButton(QStringLiteral("OK")), new QPushButton(cancelCaption),
                          new QPushButton(helpCaption)};
    buttons.OKButton->setObjectName(QStringLiteral("OKButton"));
    buttons.OKButton->setDefault(true);
    buttons.CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons.HelpButton->setObjectName(QStringLiteral("HelpButton"));
    QObject::connect(buttons.OKButton, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons.CancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(buttons.HelpButton, &QPushButton::clicked, dialog,
                     [topic] { platform().helpTopic(topic); });
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons.OKButton);
    row->addWidget(buttons.CancelButton);
    row->addWidget(buttons.HelpButton);
    layout->addLayout(row);
    return buttons;
}

}  // namespace tessarin
