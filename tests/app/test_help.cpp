// The help the program carries: every topic a dialog names and every context
// number a control carries leads to a real page, and to the place on it.
#include <gtest/gtest.h>

#include <QFile>
#include <QUrl>

#include "platform/desktop.h"

namespace tessarin {
namespace {

QString pageText(const QUrl &page) {
    QFile file(QStringLiteral(":") + page.path());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(Help, EveryNamedTopicHasItsOwnPage) {
    for (const char *topic :
         {"Params_Command", "Report_Command", "Task_Command", "Formula_Edit", "Complex_Edit", "Measure_Edit",
          "Unit_Edit", "Constant_Edit", "Group_Edit", "Variable_Edit", "QuantityEditor_Command",
          "Find_Command", "Calculator_Command", "Statistic_Command"}) {
        const QUrl page = helpPageOfTopic(QString::fromLatin1(topic));
        EXPECT_EQ(page.fileName(), QString::fromLatin1(topic) + ".html") << topic;
        EXPECT_FALSE(pageText(page).isEmpty()) << topic;
    }
    EXPECT_EQ(helpPageOfTopic(QStringLiteral("No_Such_Topic")), helpContentsPage());
}

// The numbers of the main window, its lists and dialogs; each page, and the
// place on it where the table names one, exists.
TEST(Help, ContextNumbersLeadToTheirPlaces) {
    const struct {
        int context;
        const char *page;
        const char *place;  // empty: the top of the page
    } cases[] = {
        {1, "MainForm.html", ""},
        {64, "MainForm.html", "tabs"},
        {57, "Formulas_Tab.html", "objects"},
        {52, "Formulas_Tab.html", "data"},
        {53, "Formulas_Tab.html", "result"},
        {58, "Measures_Tab.html", ""},
        {60, "Measures_Tab.html", "units"},
        {61, "Constants_Tab.html", ""},
        {63, "QuantityEditor_Command.html", "grid"},
        {65, "Report_Command.html", ""},
        {55, "Params_Command.html", "usermode"},
        {56, "Params_Command.html", "report"},
        {1001, "MainForm.html", "base"},
    };
    for (const auto &c : cases) {
        const QUrl page = helpPageOfContext(c.context);
        EXPECT_EQ(page.fileName(), QString::fromLatin1(c.page)) << c.context;
        EXPECT_EQ(page.fragment(), QString::fromLatin1(c.place)) << c.context;
        const QString text = pageText(page);
        EXPECT_FALSE(text.isEmpty()) << c.context;
        if (*c.place)
            EXPECT_TRUE(text.contains(QStringLiteral("name=\"%1\"").arg(QString::fromLatin1(c.place))))
                << c.page << " has no place " << c.place;
    }
    EXPECT_EQ(helpPageOfContext(99999), helpContentsPage());
}

TEST(Help, FileFiltersTakeTheDialogsForm) {
    EXPECT_EQ(qtFileFilter(QStringLiteral("Базы данных|*.tob")), QStringLiteral("Базы данных (*.tob)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("Рисунки|*.bmp;*.png|Все|*.*")),
              QStringLiteral("Рисунки (*.bmp *.png);;Все (*.*)"));
    EXPECT_EQ(qtFileFilter(QStringLiteral("*.txt")), QStringLiteral("*.txt"));
}

}  // namespace
}  // namespace tessarin
