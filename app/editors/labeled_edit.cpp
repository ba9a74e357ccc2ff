#include "editors/labeled_edit.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "controls/cp1251validator.h"

namespace tessarin {

LabeledEdit labeledEdit(const QString &caption, const QString &name, int capacity) {
    LabeledEdit labeled{new QLabel(caption), new QLineEdit};
    labeled.edit->setMaxLength(capacity);
    labeled.edit->setObjectName(name);
    labeled.label->setObjectName(
        QString(name).replace(QStringLiteral("LabeledEdit"), QStringLiteral("Label")));
    labeled.edit->setValidator(new Cp1251Validator(labeled.edit));
    labeled.label->setBuddy(labeled.edit);
    return labeled;
}

QLineEdit *addLabeledEdit(QBoxLayout *layout, const QString &caption, const QString &name, int capacity) {
    const LabeledEdit labeled = labeledEdit(caption, name, capacity);
    layout->addWidget(labeled.label);
    layout->addWidget(labeled.edit);
    return labeled.edit;
}

}  // namespace tessarin
