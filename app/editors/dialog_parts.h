// Pieces every property dialog of the editors shares.
#pragma once

#include <QString>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tessarin {

// The row OK, cancel, help at the bottom right.  OK accepts, cancel
// rejects, help opens `topic`.  Captions as the dialog writes them.
struct DialogButtons {
    QPushButton *ok, *cancel, *help;
    QHBoxLayout *row;
};
DialogButtons dialogButtons(QDialog *dialog, const QString &topic, const QString &cancelCaption,
                            const QString &helpCaption);

// A one-line edit with its caption above it, named `name`; what it holds
// ends up in a record of `capacity` characters, so only Windows-1251
// characters are accepted and no more than the record holds.
struct LabeledEdit {
    QLabel *label;
    QLineEdit *edit;
};
LabeledEdit labeledEdit(const QString &caption, const QString &name, int capacity);

}  // namespace tessarin
