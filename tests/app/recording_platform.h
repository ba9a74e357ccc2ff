// A platform that answers instead of the user and records what was shown.
// An unexpected modal dialog or message fails the test rather than blocking
// it, and so does an answer left unused.
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <QStringList>
#include <QTextDocument>
#include <deque>
#include <functional>

#include "platform/platform.h"

namespace tessarin::testing {

struct Shown {
    MessageKind kind;
    QString text;
    QString caption = captionOf(kind);
};

class RecordingPlatform : public Platform {
  public:
    RecordingPlatform() { setPlatform(this); }
    // An answer queued and never asked for means the program did not ask
    // what the test expected it to ask.
    ~RecordingPlatform() override {
        setPlatform(nullptr);
        if (!confirmAnswers.empty())
            ADD_FAILURE() << confirmAnswers.size() << " confirmation answer(s) unused";
        if (!fileAnswers.empty()) ADD_FAILURE() << fileAnswers.size() << " file dialog answer(s) unused";
        if (!dialogDrivers.empty()) ADD_FAILURE() << dialogDrivers.size() << " dialog driver(s) unused";
    }
    RecordingPlatform(const RecordingPlatform &) = delete;
    RecordingPlatform &operator=(const RecordingPlatform &) = delete;

    // What was shown, in order.
    std::vector<Shown> messages;
    std::vector<Shown> confirmations;
    QStringList helpShown;  // "contents", "topic:<name>", "context:<number>"
    QString clipboard;
    struct FileDialog {
        QString caption, filter, place;  // place: the directory or suggested name
        int helpContext;
    };
    std::vector<FileDialog> fileDialogs;
    struct Printed {
        QString title, text;  // the job's name and the document's plain text
    };
    std::vector<Printed> printed;

    // Answers, consumed in order.
    std::deque<bool> confirmAnswers;
    std::deque<QString> fileAnswers;
    // true: the user accepts the print dialog.
    std::deque<bool> printAnswers;
    // Each modal dialog is handed to the next driver, which may fill it in and
    // returns the dialog's result.
    std::deque<std::function<int(QDialog &)>> dialogDrivers;

    void message(MessageKind kind, const QString &text) override { messages.push_back({kind, text}); }
    bool ask(const QString &caption, const QString &text) override {
        // The kind whose caption this is; a caption of its own (a delete
        // question's) counts as a question of the Information kind.
        MessageKind kind = MessageKind::Information;
        for (MessageKind k : {MessageKind::Error, MessageKind::Hint})
            if (captionOf(k) == caption) kind = k;
        confirmations.push_back({kind, text, caption});
        if (confirmAnswers.empty()) {
            ADD_FAILURE() << "unexpected confirmation: " << text.toStdString();
            return false;
        }
        bool answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
    int runModal(QDialog &dialog) override {
        if (dialogDrivers.empty()) {
            ADD_FAILURE() << "unexpected modal dialog: " << dialog.windowTitle().toStdString();
            return QDialog::Rejected;
        }
        auto driver = std::move(dialogDrivers.front());
        dialogDrivers.pop_front();
        return driver(dialog);
    }
    QString openFileName(const QString &caption, const QString &filter, const QString &directory,
                         int helpContext) override {
        fileDialogs.push_back({caption, filter, directory, helpContext});
        return nextFile();
    }
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggested) override {
        fileDialogs.push_back({caption, filter, suggested, 0});
        return nextFile();
    }
    QString clipboardText() override { return clipboard; }
    void setClipboardText(const QString &text) override { clipboard = text; }
    bool printDocument(const QTextDocument &document, const QString &title) override {
        if (printAnswers.empty()) {
            ADD_FAILURE() << "unexpected print dialog: " << title.toStdString();
            return false;
        }
        const bool answer = printAnswers.front();
        printAnswers.pop_front();
        if (answer) printed.push_back({title, document.toPlainText()});
        return answer;
    }
    void helpContents() override { helpShown << "contents"; }
    void helpTopic(const QString &topic) override { helpShown << "topic:" + topic; }
    void helpContext(int context) override { helpShown << "context:" + QString::number(context); }

  private:
    QString nextFile() {
        if (fileAnswers.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return {};
        }
        QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }
};

}  // namespace tessarin::testing
