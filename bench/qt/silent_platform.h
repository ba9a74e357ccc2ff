// A platform for benchmarks: nothing may wait for a user, so messages are
// only recorded, questions are answered No and every dialog is rejected.
#pragma once

#include <QDialog>
#include <QStringList>

#include "platform/platform.h"

namespace tessarin::bench {

class SilentPlatform : public Platform {
  public:
    SilentPlatform() { setPlatform(this); }
    ~SilentPlatform() override { setPlatform(nullptr); }
    SilentPlatform(const SilentPlatform &) = delete;
    SilentPlatform &operator=(const SilentPlatform &) = delete;

    // Every message, confirmation and dialog title that reached the platform.
    QStringList shown;

    void message(MessageKind kind, const QString &text) override { shown << captionOf(kind) + ": " + text; }
    bool ask(const QString &caption, const QString &text) override {
        shown << caption + "? " + text;
        return false;
    }
    int runModal(QDialog &dialog) override {
        shown << "dialog: " + dialog.windowTitle();
        return QDialog::Rejected;
    }
    QString openFileName(const QString &, const QString &, const QString &, int) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString clipboardText() override { return clipboard_; }
    void setClipboardText(const QString &text) override { clipboard_ = text; }
    bool printDocument(const QTextDocument &, const QString &title) override {
        shown << "print: " + title;
        return false;
    }
    void helpContents() override {}
    void helpTopic(const QString &) override {}
    void helpContext(int) override {}

  private:
    QString clipboard_;
};

// The platform that the entry point installed for the whole run.
SilentPlatform &silentPlatform();

}  // namespace tessarin::bench
