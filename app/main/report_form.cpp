#include "main/report_form.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/dialog_kit.h"
#include "dialogs/help_contexts.h"
#include "main/protocol_document.h"
#include "platform/platform.h"

namespace tessarin {

namespace {

const QString kFilter = QStringLiteral("Текстовые файлы|*.txt");
const QString kPdfFilter = QStringLiteral("Документы PDF|*.pdf");

void setHint(QWidget *widget, const QString &hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// The name the user chose, with the filter's extension when none was typed.
QString withExtension(const QString &name, const QString &extension) {
    return QFileInfo(name).suffix().isEmpty() ? name + u'.' + extension : name;
}

// Writes `text` as UTF-8 through a temporary file that replaces `name` only
// once it is complete, so a failed write leaves an earlier file as it was.
bool writeTextFile(const QString &name, const QString &text) {
    QSaveFile file(name);
    // Text mode writes the system's line ends.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    file.write(text.toUtf8());
    return file.commit();
}

// Where a user keeps documents; their home when the system names none.
QString documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

TReportForm::TReportForm(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReportForm"));
    setWindowTitle(QStringLiteral("Протокол решения"));

    SaveSpeedButton = new QToolButton;
    SaveSpeedButton->setObjectName(QStringLiteral("SaveSpeedButton"));
    SaveSpeedButton->setAutoRaise(true);
    SaveSpeedButton->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    setHint(SaveSpeedButton, QStringLiteral("Сохранить протокол в текстовый файл"));
    connect(SaveSpeedButton, &QToolButton::clicked, this, [this] { SaveSpeedButtonClick(); });

    Memo = new QPlainTextEdit;
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHint(Memo, QStringLiteral("Ход выполнения вычислений"));
    setHelpContext(Memo, kProtocolContext);

    DocumentView = new QTextBrowser;
    DocumentView->setObjectName(QStringLiteral("DocumentView"));
    DocumentView->setOpenLinks(false);
    setHint(DocumentView, QStringLiteral("Протокол, набранный как документ"));
    setHelpContext(DocumentView, kProtocolContext);

    ViewTabs = new QTabWidget;
    ViewTabs->setObjectName(QStringLiteral("ViewTabs"));
    ViewTabs->addTab(Memo, QStringLiteral("Текст"));
    ViewTabs->addTab(DocumentView, QStringLiteral("Документ"));

    PrintSpeedButton = new QToolButton;
    PrintSpeedButton->setObjectName(QStringLiteral("PrintSpeedButton"));
    PrintSpeedButton->setAutoRaise(true);
    PrintSpeedButton->setText(QStringLiteral("Печать..."));
    setHint(PrintSpeedButton, QStringLiteral("Напечатать протокол"));
    connect(PrintSpeedButton, &QToolButton::clicked, this, [this] { PrintSpeedButtonClick(); });

    PdfSpeedButton = new QToolButton;
    PdfSpeedButton->setObjectName(QStringLiteral("PdfSpeedButton"));
    PdfSpeedButton->setAutoRaise(true);
    PdfSpeedButton->setText(QStringLiteral("Сохранить как PDF..."));
    setHint(PdfSpeedButton, QStringLiteral("Сохранить протокол в документ PDF"));
    connect(PdfSpeedButton, &QToolButton::clicked, this, [this] { PdfSpeedButtonClick(); });

    CloseButton = new QPushButton(QStringLiteral("Закрыть"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    setHint(CloseButton, QStringLiteral("Закрыть окно"));
    setHelpContext(CloseButton, kCloseButtonContext);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    HelpButton = makeHelpButton(QStringLiteral("Report_Command"));
    HelpButton->setText(QStringLiteral("Справка"));
    setHint(HelpButton, QStringLiteral("Справочная информация"));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(CloseButton);
    buttons->addWidget(HelpButton);
    buttons->addStretch();
    auto *commands = new QHBoxLayout;
    commands->addWidget(SaveSpeedButton);
    commands->addWidget(PrintSpeedButton);
    commands->addWidget(PdfSpeedButton);
    commands->addStretch();
    auto *layout = new QGridLayout(this);
    layout->addLayout(commands, 0, 0);
    layout->addWidget(ViewTabs, 1, 0);
    layout->addLayout(buttons, 1, 1);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);

    FormCreate();
}

void TReportForm::FormCreate() {
    // Help needs no file of its own here: the application's context filter
    // serves every window, this one through the numbers set above.
    resize(663, 450);
    centreOnScreen(*this);
}

void TReportForm::setLines(const QStringList &lines) {
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
    setProtocol(*DocumentView->document(), lines);
    // Filled behind the view's back, the document would show where the
    // view's cursor was carried: at its end.
    DocumentView->moveCursor(QTextCursor::Start);
}

QString TReportForm::chosenFileName(const QString &caption, const QString &filter, const QString &suggested,
                                    const QString &extension) {
    const QString chosen =
        platform().saveFileName(caption, filter, QDir(documentsFolder()).filePath(suggested));
    if (chosen.isEmpty()) return {};
    const QString name = withExtension(chosen, extension);
    // The dialog asked about the name it returned, not about this one.
    if (name != chosen && QFileInfo::exists(name) &&
        !platform().confirm(
            MessageKind::Hint,
            QStringLiteral("Файл \"%1\" уже существует. Заменить его?").arg(QDir::toNativeSeparators(name))))
        return {};
    return name;
}

void TReportForm::SaveSpeedButtonClick() {
    const QString name = chosenFileName(QStringLiteral("Сохранить протокол"), kFilter,
                                        QStringLiteral("Протокол.txt"), QStringLiteral("txt"));
    if (name.isEmpty()) return;
    if (!writeTextFile(name, Memo->toPlainText() + QLatin1Char('\n')))
        platform().message(
            MessageKind::Error,
            QStringLiteral("Невозможно создать файл \"%1\"").arg(QDir::toNativeSeparators(name)));
}

void TReportForm::PrintSpeedButtonClick() {
    platform().printDocument(*DocumentView->document(), QStringLiteral("Протокол решения"));
}

void TReportForm::PdfSpeedButtonClick() {
    const QString name = chosenFileName(QStringLiteral("Сохранить протокол как PDF"), kPdfFilter,
                                        QStringLiteral("Протокол.pdf"), QStringLiteral("pdf"));
    if (name.isEmpty()) return;
    if (!writePdf(*DocumentView->document(), name))
        platform().message(
            MessageKind::Error,
            QStringLiteral("Невозможно создать файл \"%1\"").arg(QDir::toNativeSeparators(name)));
}

void TReportForm::HelpButtonClick() {
    platform().helpTopic(QStringLiteral("Report_Command"));
}

}  // namespace tessarin
