// The labelled edit of the editors' property dialogs.
#pragma once

#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;

namespace tessarin {

// A one-line edit with its caption above it, named `name`; what it holds
// ends up in a record of `capacity` characters, so only Windows-1251
// characters are accepted and no more than the record holds.
struct LabeledEdit {
    QLabel *label;
    QLineEdit *edit;
};
LabeledEdit labeledEdit(const QString &caption, const QString &name, int capacity);
// The same, caption and edit put one under the other into `layout`.
QLineEdit *addLabeledEdit(QBoxLayout *layout, const QString &caption, const QString &name, int capacity);

}  // namespace tessarin
