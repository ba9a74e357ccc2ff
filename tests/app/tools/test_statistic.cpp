// The statistics window over small bases.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>

#include "app/base_fixture.h"
#include "tools/statistic.h"
#include "tools/statistic_form.h"

namespace tessarin::testing {
namespace {

using Statistic = WindowOnBase;

QStringList counts(const TStatisticForm &statistic) {
    QStringList texts;
    for (int row = 0; row < kStatisticRows; ++row) texts << statistic.cellText(row, 1);
    return texts;
}

TEST_F(Statistic, AnEmptyBaseCountsNothing) {
    TStatisticForm statistic("Data.tob");
    EXPECT_EQ(statistic.windowTitle(), "Статистика");
    EXPECT_EQ(statistic.baseNameShown(), "Data.tob");
    EXPECT_EQ(statistic.cellText(0, 0), "Объекты");
    EXPECT_EQ(statistic.cellText(11, 0), "ИТОГО:");
    EXPECT_EQ(counts(statistic),
              QStringList({"Количество", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST_F(Statistic, OneGroupOfThreeDescribedFormulas) {
    Group *group = addGroup("Механика");
    for (const char *mark : {"a", "b", "c"}) {
        Formula *formula =
            addFormula(QStringLiteral("Формула ") + mark, QStringLiteral("%1=1").arg(mark), group);
        addVariable(mark, "Переменная", nullptr, formula);
    }
    TStatisticForm statistic(form->BaseName());
    EXPECT_EQ(counts(statistic),
              QStringList({"Количество", "1", "0", "3", "0", "0", "0", "0", "0", "3", "0", "7"}));
}

TEST_F(Statistic, TheTotalCountsDimensionClassesAndTies) {
    DimensionClass *length = addDimension({1, 0, 0, 0, 0, 0, 0, 0, 0});
    Quantity *path = addQuantity("Путь", length);
    addTie(path, addMeasure("м", "метр", 1, length));
    addPicture();
    TStatisticForm statistic(form->BaseName());
    EXPECT_EQ(counts(statistic),
              QStringList({"Количество", "0", "0", "0", "1", "1", "1", "1", "0", "0", "1", "5"}));
}

TEST(StatisticRows, FullKindsDoNotOverflowTheTotal) {
    std::array<uint16_t, 10> full;
    full.fill(65535);
    EXPECT_EQ(statisticRows(full)[11].count, "655350");
}

TEST_F(Statistic, RunsModallyWithHelpAndClose) {
    platform.dialogDrivers.push_back([](QDialog &dialog) {
        dialog.findChild<QPushButton *>("HelpButton")->click();
        dialog.findChild<QPushButton *>("CloseButton")->click();
        return dialog.result();
    });
    RunStatistics(form->BaseName());
    EXPECT_EQ(platform.helpShown, QStringList{"topic:Statistic_Command"});
}

}  // namespace
}  // namespace tessarin::testing
