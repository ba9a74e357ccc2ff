// What every dialog of the program shares: the row of OK, "Отмена" and
// "Справка", the help button that opens the dialog's topic, centring on the
// screen, and the guard of a window's shown flag.
#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;
class QToolButton;
class QWidget;

namespace tessarin {

// "&Справка" with its help context; a click opens `topic` ("Params_Command",
// ...) through the platform.
QPushButton *makeHelpButton(const QString &topic, QWidget *parent = nullptr);

// OK (default, accepts), "О&тмена" (rejects) and "&Справка", each with its
// help context and its object name (OKButton, CancelButton, HelpButton).
struct DialogButtons {
    QPushButton *OKButton, *CancelButton, *HelpButton;
    // The three right-aligned in a row, for the dialog's layout to take.
    QBoxLayout *row;
};
DialogButtons makeDialogButtons(QDialog &dialog, const QString &helpTopic);

// A tool button showing `glyph` (an arrow, a sign) with `hint` as its tool
// and status tip, as the variable lists' buttons are.
QToolButton *makeGlyphButton(const QString &name, const QString &hint, const QString &glyph);

// Gives the focus to the first field of `dialog` that takes text, so the
// user starts typing at once: with OK disabled until a name is typed Qt
// would give it to "Отмена", and a space would cancel the dialog.
void focusFirstField(QDialog &dialog);

// Moves `window` so that its frame is centred on the primary screen.
void centreOnScreen(QWidget &window);

// Clears a window's shown flag for the scope: changes the window makes to
// itself meanwhile (tabs shown, hidden or chosen) are not the user's.
class ShownGuard {
  public:
    explicit ShownGuard(bool &shown) : shown_(shown), was_(shown) { shown_ = false; }
    ~ShownGuard() { shown_ = was_; }
    ShownGuard(const ShownGuard &) = delete;
    ShownGuard &operator=(const ShownGuard &) = delete;

  private:
    bool &shown_;
    bool was_;
};

}  // namespace tessarin
