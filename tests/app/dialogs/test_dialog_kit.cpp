// What every dialog shares: the help context numbers against the help's own
// table, the button row, centring and the shown-flag guard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <set>

#include "app/recording_platform.h"
#include "dialogs/dialog_kit.h"
#include "dialogs/help_contexts.h"

namespace tessarin {
namespace {

// The numbers the help's table leads to a page.
std::set<int> tableNumbers() {
    std::set<int> numbers;
    QFile file(QStringLiteral(":/help/contexts.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
        bool number = false;
        const int context = line.split(' ').front().toInt(&number);
        EXPECT_TRUE(number) << line.toStdString();
        numbers.insert(context);
    }
    return numbers;
}

TEST(DialogKit, EveryHelpContextHasItsPageAndEveryPageItsNumber) {
    const std::set<int> ours(std::begin(kHelpContexts), std::end(kHelpContexts));
    EXPECT_EQ(ours.size(), std::size(kHelpContexts)) << "a number listed twice";
    EXPECT_EQ(ours, tableNumbers());
}

TEST(DialogKit, ButtonRowAcceptsRejectsAndOpensTheTopic) {
    testing::RecordingPlatform platform;
    const struct {
        const char *name;
        int context;
        int result;  // -1: the dialog stays open
    } cases[] = {{"OKButton", kOkButtonContext, QDialog::Accepted},
                 {"CancelButton", kCancelButtonContext, QDialog::Rejected},
                 {"HelpButton", kHelpButtonContext, -1}};
    for (const auto &c : cases) {
        QDialog dialog;
        const DialogButtons buttons = makeDialogButtons(dialog, QStringLiteral("Group_Edit"));
        EXPECT_TRUE(buttons.OKButton->isDefault());
        EXPECT_EQ(buttons.CancelButton->text(), QStringLiteral("О&тмена"));
        EXPECT_EQ(buttons.HelpButton->text(), QStringLiteral("&Справка"));
        auto *button = dialog.findChild<QPushButton *>(QString::fromLatin1(c.name));
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(helpContextOf(button), c.context) << c.name;
        dialog.open();
        button->click();
        EXPECT_EQ(dialog.isVisible(), c.result < 0) << c.name;
        if (c.result >= 0) {
            EXPECT_EQ(dialog.result(), c.result) << c.name;
        }
    }
    EXPECT_EQ(platform.helpShown, QStringList{QStringLiteral("topic:Group_Edit")});
}

TEST(DialogKit, CentresOnTheScreen) {
    const QScreen *screen = QApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QWidget window;
    window.resize(300, 200);
    centreOnScreen(window);
    const QPoint centre = screen->availableGeometry().center();
    EXPECT_LE(std::abs(window.geometry().center().x() - centre.x()), 1);
    EXPECT_LE(std::abs(window.geometry().center().y() - centre.y()), 1);
}

TEST(DialogKit, ShownGuardRestoresTheFlagItFound) {
    for (const bool before : {false, true}) {
        bool shown = before;
        {
            const ShownGuard guard(shown);
            EXPECT_FALSE(shown);
            {
                const ShownGuard inner(shown);
                EXPECT_FALSE(shown);
            }
            EXPECT_FALSE(shown);
        }
        EXPECT_EQ(shown, before);
    }
}

}  // namespace
}  // namespace tessarin
