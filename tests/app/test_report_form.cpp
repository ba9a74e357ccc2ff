// The protocol window: what it shows, how it saves, and its help.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/recording_platform.h"
#include "main/context_help.h"
#include "main/report_form.h"

namespace tessarin::testing {
namespace {

class ReportForm : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        form.setLines(lines);
    }
    QByteArray fileBytes(const QString &name) const {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void writeFile(const QString &name, const QByteArray &bytes) const {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    const QStringList lines = {
        "Протокол решения", "", "Исходные данные:", "Время  t = 2  ч", "", "Ответ:", "Путь  s = 72 км"};
    RecordingPlatform platform;
    QTemporaryDir folder;
    TReportForm form;
};

TEST_F(ReportForm, ShowsTheLinesReadOnly) {
    EXPECT_EQ(form.windowTitle(), "Протокол решения");
    EXPECT_EQ(form.size(), QSize(663, 450));
    EXPECT_EQ(form.Memo->toPlainText().split('\n'), lines);
    EXPECT_TRUE(form.Memo->isReadOnly());
    EXPECT_EQ(form.Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(form.Memo->toolTip(), "Ход выполнения вычислений");
    EXPECT_EQ(helpContextOf(form.Memo), 65);
    EXPECT_TRUE(form.CloseButton->isDefault());
    EXPECT_EQ(form.CloseButton->toolTip(), "Закрыть окно");
    EXPECT_EQ(helpContextOf(form.CloseButton), 4);
    EXPECT_EQ(form.HelpButton->toolTip(), "Справочная информация");
    EXPECT_EQ(helpContextOf(form.HelpButton), 5);
    EXPECT_EQ(form.SaveSpeedButton->toolTip(), "Сохранить протокол в текстовый файл");
    EXPECT_TRUE(form.SaveSpeedButton->autoRaise());
}

TEST_F(ReportForm, CloseAcceptsAndHelpOpensItsTopic) {
    form.show();
    form.HelpButton->click();
    EXPECT_EQ(platform.helpShown, QStringList({"topic:Report_Command"}));
    form.CloseButton->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(ReportForm, SavesTheShownLinesAsUtf8) {
    const QString name = folder.filePath("Решение.txt");
    platform.fileAnswers.push_back(name);
    form.SaveSpeedButton->click();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(fileBytes(name), (lines.join('\n') + '\n').toUtf8());

    // Saving again over the same name replaces the file.
    form.setLines({"Протокол решения"});
    platform.fileAnswers.push_back(name);
    form.SaveSpeedButtonClick();
    EXPECT_EQ(fileBytes(name), QString("Протокол решения\n").toUtf8());
}

TEST_F(ReportForm, ANameWithoutExtensionGetsTheTextExtension) {
    platform.fileAnswers.push_back(folder.filePath("Решение"));
    form.SaveSpeedButtonClick();
    EXPECT_TRUE(QFile::exists(folder.filePath("Решение.txt")));
    EXPECT_TRUE(platform.confirmations.empty());

    // The file with the extension now exists: the dialog knew nothing of it,
    // so replacing it is asked about here, No keeping it.
    const QString name = folder.filePath("Решение.txt");
    writeFile(name, "earlier protocol\n");
    platform.fileAnswers.push_back(folder.filePath("Решение"));
    platform.confirmAnswers.push_back(false);
    form.SaveSpeedButtonClick();
    ASSERT_EQ(platform.confirmations.size(), 1u);
    EXPECT_EQ(platform.confirmations[0].text,
              QString("Файл \"%1\" уже существует. Заменить его?").arg(QDir::toNativeSeparators(name)));
    EXPECT_EQ(fileBytes(name), "earlier protocol\n");
    platform.fileAnswers.push_back(folder.filePath("Решение"));
    platform.confirmAnswers.push_back(true);
    form.SaveSpeedButtonClick();
    EXPECT_EQ(fileBytes(name), (lines.join('\n') + '\n').toUtf8());
}

TEST_F(ReportForm, ACancelledDialogWritesNothing) {
    platform.fileAnswers.push_back(QString());
    form.SaveSpeedButtonClick();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ReportForm, AFailedSaveSaysSoAndKeepsTheExistingFile) {
    // A name whose temporary companion cannot exist (too long for the file
    // system), and a folder that does not exist.
    const QString longName = folder.filePath(QString(250, 'p') + ".txt");
    writeFile(longName, "earlier protocol\n");
    const QString missingFolder = folder.filePath("нет/Протокол.txt");
    for (const QString &name : {longName, missingFolder}) {
        platform.messages.clear();
        platform.fileAnswers.push_back(name);
        form.SaveSpeedButtonClick();
        ASSERT_EQ(platform.messages.size(), 1u) << name.toStdString();
        EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
        EXPECT_EQ(platform.messages[0].text,
                  QString("Невозможно создать файл \"%1\"").arg(QDir::toNativeSeparators(name)));
    }
    EXPECT_EQ(fileBytes(longName), "earlier protocol\n");
    EXPECT_FALSE(QFile::exists(missingFolder));
}

}  // namespace
}  // namespace tessarin::testing
