#include "editors/dialog_parts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/cp1251validator.h"
#include "platform/platform.h"

namespace tessarin {

DialogButtons dialogButtons(QDialog *dialog, const QString &topic, const QString &cancelCaption,
                            const QString &helpCaption) {
    DialogButtons buttons{new QPushButton(QStringLiteral("OK")), new QPushButton(cancelCaption),
                          new QPushButton(helpCaption), new QHBoxLayout};
    buttons.ok->setObjectName(QStringLiteral("OKButton"));
    buttons.ok->setDefault(true);
    buttons.cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons.help->setObjectName(QStringLiteral("HelpButton"));
    setHelpContext(buttons.ok, 1);
    setHelpContext(buttons.cancel, 2);
    setHelpContext(buttons.help, 5);
    QObject::connect(buttons.ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(buttons.help, &QPushButton::clicked, dialog, [topic] { platform().helpTopic(topic); });
    buttons.row->addStretch();
    buttons.row->addWidget(buttons.ok);
    buttons.row->addWidget(buttons.cancel);
    buttons.row->addWidget(buttons.help);
    return buttons;
}

LabeledEdit labeledEdit(const QString &caption, const QString &name, int capacity) {
    LabeledEdit labeled{new QLabel(caption), new QLineEdit};
    labeled.edit->setMaxLength(capacity);
    labeled.edit->setObjectName(name);
    labeled.edit->setValidator(new Cp1251Validator(labeled.edit));
    labeled.label->setBuddy(labeled.edit);
    return labeled;
}

}  // namespace tessarin
