// Pieces the editors' dialogs share: an edit with its caption above it that
// fills a record field, and the row of OK, "Отмена" and "Справка".
#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tessarin {

// An edit named `name` whose text goes into a field of `capacity` bytes: it
// takes at most capacity - 1 characters and refuses those that Windows-1251
// lacks.  The caption goes above it, both into `layout`.
QLineEdit *addLabeledEdit(QBoxLayout *layout, const QString &name, const QString &caption, int capacity);

struct DialogButtons {
    QPushButton *OKButton, *CancelButton, *HelpButton;
};

// OK (the default), `cancelCaption` and `helpCaption`, right-aligned in
// `layout`; OK accepts, cancel rejects, help opens `topic`.
DialogButtons addDialogButtons(QDialog *dialog, QBoxLayout *layout, const QString &topic,
                               const QString &cancelCaption = QStringLiteral("Отмена"),
                               const QString &helpCaption = QStringLiteral("Справка"));

}  // namespace tessarin
