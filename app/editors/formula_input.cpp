#include "editors/formula_input.h"

#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>

#include "base.h"
#include "dialogs/dialog_kit.h"
#include "editors/labeled_edit.h"
#include "platform/platform.h"

namespace tessarin {

bool enterFormulaText(QString &text, QWidget *parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FormulaForm"));
    dialog.setWindowTitle(QStringLiteral("Формула"));
    auto *layout = new QVBoxLayout(&dialog);
    QLineEdit *edit =
        addLabeledEdit(layout, QString(), QStringLiteral("FormulaEdit"), sizeof(Formula::Content) - 1);
    edit->setText(text);
    const DialogButtons buttons = makeDialogButtons(dialog, QStringLiteral("Calculator_Command"));
    layout->addLayout(buttons.row);
    if (platform().runModal(dialog) != QDialog::Accepted) return false;
    text = edit->text();
    return true;
}

}  // namespace tessarin
