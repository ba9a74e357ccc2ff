// The desktop platform: real message boxes, dialogs, clipboard and the
// program's help window.
#include "platform/platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/desktop.h"

// Resources of a static library are registered only when something refers to
// them; the help window does.
static void initHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace tessarin {

QString captionOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return QStringLiteral("Ошибка");
        case MessageKind::Hint:
            return QStringLiteral("Указание");
        case MessageKind::Information:
            return QStringLiteral("Сообщение");
    }
    return {};
}

QString qtFileFilter(const QString &filter) {
    const QStringList parts = filter.split(u'|');
    if (parts.size() < 2) return filter;
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        entries << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
    return entries.join(QStringLiteral(";;"));
}

namespace {

// "Текстовые файлы|*.txt" gives "txt".
QString defaultSuffix(const QString &filter) {
    const QString pattern = filter.section(u'|', 1, 1).section(u';', 0, 0);
    return pattern.startsWith(QStringLiteral("*.")) ? pattern.mid(2) : QString();
}

const QString helpRoot = QStringLiteral("qrc:/help/");

bool helpPageExists(const QString &name) {
    initHelpResources();
    return QFile::exists(QStringLiteral(":/help/") + name + QStringLiteral(".html"));
}

// The context numbers of the controls, from the help's own table
// "contexts.txt": lines "number page" or "number page#place"; a line that
// starts with '#' is a comment.
const QHash<int, QString> &helpContexts() {
    static const QHash<int, QString> contexts = [] {
        initHelpResources();
        QHash<int, QString> table;
        QFile file(QStringLiteral(":/help/contexts.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return table;
        while (!file.atEnd()) {
            // '#' starts a comment only at the start of a line: within a
            // line it names a place on the page ("Formulas_Tab#data").
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.startsWith(u'#')) continue;
            const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
            bool number = false;
            if (fields.size() == 2) {
                const int context = fields[0].toInt(&number);
                if (number) table.insert(context, fields[1]);
            }
        }
        return table;
    }();
    return contexts;
}

// The help window of the program: one for the whole run, raised on every
// request.
class HelpWindow : public QWidget {
  public:
    HelpWindow() {
        setWindowTitle(QStringLiteral("Справка — Тессарин"));
        setAttribute(Qt::WA_DeleteOnClose);
        resize(760, 560);
        auto *contents = new QPushButton(QStringLiteral("Содержание"));
        auto *back = new QPushButton(QStringLiteral("Назад"));
        auto *forward = new QPushButton(QStringLiteral("Вперёд"));
        browser_ = new QTextBrowser;
        browser_->setOpenExternalLinks(false);
        connect(contents, &QPushButton::clicked, this, [this] { browser_->setSource(helpContentsPage()); });
        connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
        connect(browser_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
        back->setEnabled(false);
        forward->setEnabled(false);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(contents);
        buttons->addWidget(back);
        buttons->addWidget(forward);
        buttons->addStretch();
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(browser_);
    }

    void showPage(const QUrl &page) {
        browser_->setSource(page);
        show();
        raise();
        activateWindow();
    }

  private:
    QTextBrowser *browser_;
};

void showHelpPage(const QUrl &page) {
    static QPointer<HelpWindow> window;
    if (!window) window = new HelpWindow;
    window->showPage(page);
}

class DesktopPlatform : public Platform {
  public:
    void message(MessageKind kind, const QString &text) override {
        QMessageBox box(iconOf(kind), captionOf(kind), text, QMessageBox::Ok, nullptr);
        box.exec();
    }
    bool ask(const QString &caption, const QString &text) override {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                        nullptr);
        // "Да" is the answer that goes on, whatever Qt's translation says.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Да"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Нет"));
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    int runModal(QDialog &dialog) override { return dialog.exec(); }
    QString openFileName(const QString &caption, const QString &filter, const QString &directory,
                         int helpContext) override {
        QFileDialog dialog(nullptr, caption, directory, qtFileFilter(filter));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (helpContext != 0) {
            // Only Qt's own dialog takes another button.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            setHelpContext(&dialog, helpContext);
            if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
                QPushButton *help =
                    buttons->addButton(QStringLiteral("&Справка"), QDialogButtonBox::HelpRole);
                QObject::connect(help, &QPushButton::clicked, &dialog,
                                 [this, helpContext] { this->helpContext(helpContext); });
            }
        }
        return chosenFile(dialog);
    }
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggested) override {
        QFileDialog dialog(nullptr, caption);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(qtFileFilter(filter));
        // The dialog adds the filter's extension itself, so the overwrite it
        // asks about is the file that will be written.
        dialog.setDefaultSuffix(defaultSuffix(filter));
        dialog.selectFile(suggested);
        return chosenFile(dialog);
    }
    QString clipboardText() override { return QGuiApplication::clipboard()->text(); }
    void setClipboardText(const QString &text) override { QGuiApplication::clipboard()->setText(text); }
    bool printDocument(const QTextDocument &document, const QString &title) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(title);
        QPrintDialog dialog(&printer);
        if (dialog.exec() != QDialog::Accepted) return false;
        document.print(&printer);
        return true;
    }
    void helpContents() override { showHelpPage(helpContentsPage()); }
    void helpTopic(const QString &topic) override { showHelpPage(helpPageOfTopic(topic)); }
    void helpContext(int context) override { showHelpPage(helpPageOfContext(context)); }

  private:
    // The file the user chose in `dialog`; empty when cancelled.
    static QString chosenFile(QFileDialog &dialog) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().constFirst();
    }

    static QMessageBox::Icon iconOf(MessageKind kind) {
        switch (kind) {
            case MessageKind::Error:
                return QMessageBox::Critical;
            case MessageKind::Hint:
                return QMessageBox::Warning;
            case MessageKind::Information:
                return QMessageBox::Information;
        }
        return QMessageBox::NoIcon;
    }
};

Platform *installed = nullptr;

}  // namespace

QUrl helpContentsPage() {
    return QUrl(helpRoot + QStringLiteral("index.html"));
}

QUrl helpPageOfTopic(const QString &topic) {
    if (topic.isEmpty() || !helpPageExists(topic)) return helpContentsPage();
    return QUrl(helpRoot + topic + QStringLiteral(".html"));
}

QUrl helpPageOfContext(int context) {
    const auto found = helpContexts().constFind(context);
    if (found == helpContexts().cend()) return helpContentsPage();
    // A page may name a place on it: "Formulas_Tab#data".
    QUrl page = helpPageOfTopic(found.value().section(u'#', 0, 0));
    const QString place = found.value().section(u'#', 1);
    if (!place.isEmpty() && page != helpContentsPage()) page.setFragment(place);
    return page;
}

namespace {
constexpr const char *kHelpContextProperty = "helpContext";
}

void setHelpContext(QWidget *widget, int context) {
    widget->setProperty(kHelpContextProperty, context);
}

int helpContextOf(const QWidget *widget) {
    for (; widget; widget = widget->parentWidget()) {
        const int context = widget->property(kHelpContextProperty).toInt();
        if (context != 0) return context;
    }
    return 0;
}

Platform &platform() {
    static DesktopPlatform desktop;
    return installed ? *installed : desktop;
}

void setPlatform(Platform *p) {
    installed = p;
}

}  // namespace tessarin
