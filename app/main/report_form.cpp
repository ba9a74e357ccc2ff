#include "main/report_form.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/dialog_kit.h"
#include "dialogs/help_contexts.h"
#include "platform/platform.h"

namespace tessarin {

namespace {

const QString kFilter = QStringLiteral("Текстовые файлы|*.txt");

void setHint(QWidget *widget, const QString &hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// The name the user chose, with the filter's extension when none was typed.
QString withTextExtension(const QString &name) {
    return QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".txt") : name;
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
    auto *layout = new QGridLayout(this);
    layout->addWidget(SaveSpeedButton, 0, 0, Qt::AlignLeft);
    layout->addWidget(Memo, 1, 0);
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
}

void TReportForm::SaveSpeedButtonClick() {
    const QString chosen =
        platform().saveFileName(QStringLiteral("Сохранить протокол"), kFilter,
                                QDir(documentsFolder()).filePath(QStringLiteral("Протокол.txt")));
    if (chosen.isEmpty()) return;
    const QString name = withTextExtension(chosen);
    // The dialog asked about the name it returned, not about this one.
    if (name != chosen && QFileInfo::exists(name) &&
        !platform().confirm(
            MessageKind::Hint,
            QStringLiteral("Файл \"%1\" уже существует. Заменить его?").arg(QDir::toNativeSeparators(name))))
        return;
    if (!writeTextFile(name, Memo->toPlainText() + QLatin1Char('\n')))
        platform().message(
            MessageKind::Error,
            QStringLiteral("Невозможно создать файл \"%1\"").arg(QDir::toNativeSeparators(name)));
}

void TReportForm::HelpButtonClick() {
    platform().helpTopic(QStringLiteral("Report_Command"));
}

}  // namespace tessarin
