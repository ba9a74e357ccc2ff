#include "main/report_form.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "main/context_help.h"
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
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(text.toUtf8());
    return file.commit();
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
    setHelpContext(Memo, 65);

    CloseButton = new QPushButton(QStringLiteral("Закрыть"));
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setDefault(true);
    setHint(CloseButton, QStringLiteral("Закрыть окно"));
    setHelpContext(CloseButton, 4);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    HelpButton = new QPushButton(QStringLiteral("Справка"));
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    setHint(HelpButton, QStringLiteral("Справочная информация"));
    setHelpContext(HelpButton, 5);
    connect(HelpButton, &QPushButton::clicked, this, [this] { HelpButtonClick(); });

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
    centreOnScreen();
}

void TReportForm::centreOnScreen() {
    if (const QScreen *screen = QApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TReportForm::setLines(const QStringList &lines) {
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TReportForm::SaveSpeedButtonClick() {
    const QString suggested = QDir::current().filePath(QStringLiteral("Протокол.txt"));
    const QString chosen = platform().saveFileName(QStringLiteral("Сохранить протокол"), kFilter, suggested);
    if (chosen.isEmpty()) return;
    const QString name = withTextExtension(chosen);
    if (!writeTextFile(name, Memo->toPlainText() + QLatin1Char('\n')))
        platform().message(
            MessageKind::Error,
            QStringLiteral("Невозможно создать файл \"%1\"").arg(QDir::toNativeSeparators(name)));
}

void TReportForm::HelpButtonClick() {
    platform().helpTopic(QStringLiteral("Report_Command"));
}

}  // namespace tessarin
