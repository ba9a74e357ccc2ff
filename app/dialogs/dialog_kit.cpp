/*
 * Builds the pieces every dialog shares: named buttons carrying help contexts, the OK/Cancel/help
 * row wired to the dialog's accept and reject, glyph tool buttons, first-field focus and centring
 * on the screen. makeDialogButtons creates OK and Cancel through makeButton and the help button
 * through makeHelpButton, so each of the three gets an object name and a help context. The row it
 * returns has no parent until the caller's layout takes it.
 */
#include "dialogs/dialog_kit.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include "dialogs/help_contexts.h"
#include "platform/platform.h"

namespace tessarin {

namespace {

QPushButton *makeButton(const QString &caption, const char *name, int context, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    setHelpContext(button, context);
    return button;
}

}  // namespace

QToolButton *makeGlyphButton(const QString &name, const QString &hint, const QString &glyph) {
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(glyph);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setMinimumSize(32, 28);
    return button;
}

QPushButton *makeHelpButton(const QString &topic, QWidget *parent) {
    QPushButton *button = makeButton(QStringLiteral("&Справка"), "HelpButton", kHelpButtonContext, parent);
    // The lambda holds its own copy of topic, so the caller's string may go; with the button as
    // context object the connection ends with the button.
    QObject::connect(button, &QPushButton::clicked, button, [topic] { platform().helpTopic(topic); });
    return button;
}

DialogButtons makeDialogButtons(QDialog &dialog, const QString &helpTopic) {
    DialogButtons buttons;
    buttons.OKButton = makeButton(QStringLiteral("&OK"), "OKButton", kOkButtonContext, &dialog);
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    buttons.OKButton->setDefault(true);
    buttons.CancelButton =
        makeButton(QStringLiteral("О&тмена"), "CancelButton", kCancelButtonContext, &dialog);
    buttons.HelpButton = makeHelpButton(helpTopic, &dialog);
    QObject::connect(buttons.OKButton, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(buttons.CancelButton, &QPushButton::clicked, &dialog, &QDialog::reject);
    buttons.row = new QHBoxLayout;
    // The stretch goes in first, so the three buttons sit at the right edge.
    buttons.row->addStretch();
    for (QPushButton *button : {buttons.OKButton, buttons.CancelButton, buttons.HelpButton})
        buttons.row->addWidget(button);
    return buttons;
}

void focusFirstField(QDialog &dialog) {
    // Disabled, read-only and unfocusable edits are skipped; with no edit left the focus stays
    // where it was.
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
        if (edit->isEnabled() && !edit->isReadOnly() && edit->focusPolicy() != Qt::NoFocus) {
            edit->setFocus();
            return;
        }
}

void centreOnScreen(QWidget &window) {
    if (const QScreen *screen = QApplication::primaryScreen()) {
        // Example: a 400x300 window on an available area of 1920x1040 at the origin: the area's
        // centre is (959,519), the frame's left becomes 959-199=760 and its top 519-149=370. With
        // no primary screen the window is not moved.
        QRect frame(QPoint(), window.size());
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

}  // namespace tessarin
