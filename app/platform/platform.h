// The one seam between the program and the desktop: message boxes, modal
// dialogs, file dialogs, the clipboard and help.  Program code never calls
// QMessageBox, QFileDialog, QClipboard or QDialog::exec directly; it asks
// platform().  Tests install a Platform of their own that answers and records,
// so no test ever blocks on a real modal window.
#pragma once

#include <QString>

class QDialog;
class QTextDocument;
class QWidget;

namespace tessarin {

// Message boxes without owner window; each kind has its caption.
enum class MessageKind {
    Error,        // "Ошибка"
    Hint,         // "Указание"
    Information,  // "Сообщение"
};

QString captionOf(MessageKind kind);

class Platform {
  public:
    virtual ~Platform() = default;

    // An OK-only message box.
    virtual void message(MessageKind kind, const QString &text) = 0;
    // Yes and No, No the default; true for Yes.  `ask` takes the box's
    // caption itself: a delete question is captioned with what it deletes.
    bool confirm(MessageKind kind, const QString &text) { return ask(captionOf(kind), text); }
    virtual bool ask(const QString &caption, const QString &text) = 0;
    // Runs a modal dialog and returns its result (QDialog::Accepted or Rejected).
    virtual int runModal(QDialog &dialog) = 0;
    // File dialogs; an empty result means the user cancelled.  `filter` is in
    // the program's "Description|*.ext" form.  A dialog with a help context
    // has a help button that opens that context's page, as F1 does.
    virtual QString openFileName(const QString &caption, const QString &filter, const QString &directory,
                                 int helpContext) = 0;
    virtual QString saveFileName(const QString &caption, const QString &filter, const QString &suggested) = 0;
    // The system clipboard's plain text.
    virtual QString clipboardText() = 0;
    virtual void setClipboardText(const QString &text) = 0;
    // The system's print dialog for `document`, printing it when the user
    // accepts; false when the user cancelled.  `title` names the print job.
    virtual bool printDocument(const QTextDocument &document, const QString &title) = 0;
    // Help: the contents, a named topic ("Params_Command", ...), or the page of
    // a control's help context number.
    virtual void helpContents() = 0;
    virtual void helpTopic(const QString &topic) = 0;
    virtual void helpContext(int context) = 0;
};

// Help context numbers on widgets: F1 on a control, or a click on it in
// what's-this mode, opens the page of the nearest control with a number.
void setHelpContext(QWidget *widget, int context);
// The number of `widget` or of its nearest ancestor that has one; 0 for none.
int helpContextOf(const QWidget *widget);

// The platform in force: the desktop one unless a test installed its own.
Platform &platform();
// Installs `p` (not owned) in place of the desktop; null restores the desktop.
void setPlatform(Platform *p);

}  // namespace tessarin
