// The main window opens the tools: find with the kinds of where the user
// stands, statistics of its base, and the calculator sharing the window's
// clipboard text length.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTest>

#include "app/base_fixture.h"
#include "app/main_form_access.h"
#include "tools/button_panel_frame.h"
#include "tools/calculator_form.h"
#include "tools/find_form.h"
#include "tools/statistic_form.h"

namespace tessarin::testing {
namespace {

class ToolCommands : public WindowOnBase {
  protected:
    void SetUp() override {
        WindowOnBase::SetUp();
        mechanics = addGroup("Механика");
        motion = addComplex("Движение", mechanics);
        speed = addFormula("Скорость", "v=s/t", mechanics);
        addFormula("Путь", "s=v*t", nullptr, motion);
        refill();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The kinds the find window opens with.
    KindSet presetOfFind() {
        KindSet kinds = 0xFFFF;
        platform.dialogDrivers.push_back([&](QDialog &dialog) {
            kinds = dynamic_cast<TFindForm &>(dialog).model().kinds();
            return int(QDialog::Rejected);
        });
        actions(form).FindAction->trigger();
        return kinds;
    }

    Group *mechanics;
    Complex *motion;
    Formula *speed;
};

TEST_F(ToolCommands, FindPresetsTheKindsOfWhereTheUserStands) {
    ui(form).ObjectsIDGrid->setFocus();
    EXPECT_EQ(presetOfFind(), 0x2);  // the top level: groups
    form->ShowLevel(1, mechanics, speed, 3);
    ui(form).ObjectsIDGrid->setFocus();
    EXPECT_EQ(presetOfFind(), 0x2 | 0x4 | 0x8);
    form->ShowLevel(2, motion, nullptr, 0);
    ui(form).ObjectsIDGrid->setFocus();
    EXPECT_EQ(presetOfFind(), 0x8);
    ui(form).VarsIDGrid->setFocus();
    EXPECT_EQ(presetOfFind(), 0x200);
    actions(form).MeasureAction->trigger();
    EXPECT_EQ(presetOfFind(), 0x40);
    actions(form).ConstantsAction->trigger();
    EXPECT_EQ(presetOfFind(), 0x100);
}

TEST_F(ToolCommands, GotoFromFindShowsTheObjectOnTheWindow) {
    actions(form).ConstantsAction->trigger();
    platform.dialogDrivers.push_back([&](QDialog &dialog) {
        auto &find = dynamic_cast<TFindForm &>(dialog);
        find.setKindChecked(okFormula, true);
        find.setConditions("", "s/t");
        find.FindButtonClick();
        find.GotoButtonClick();
        return int(QDialog::Rejected);
    });
    actions(form).FindAction->trigger();
    EXPECT_EQ(ui(form).PageControl->currentIndex(), kFormulasPage);
    EXPECT_EQ(form->currentObject(), speed);
}

TEST_F(ToolCommands, StatisticsCountTheWindowsBase) {
    QStringList shown;
    platform.dialogDrivers.push_back([&](QDialog &dialog) {
        auto &statistic = dynamic_cast<TStatisticForm &>(dialog);
        shown << statistic.baseNameShown() << statistic.cellText(11, 1);
        return int(QDialog::Accepted);
    });
    actions(form).StatisticAction->trigger();
    EXPECT_EQ(shown, QStringList({form->BaseName(), "4"}));
}

TEST_F(ToolCommands, CalculatorCopySetsTheWindowsClipboardTextLength) {
    EXPECT_EQ(actions(form).CalculatorAction->shortcut(), QKeySequence("Ctrl+F9"));
    platform.dialogDrivers.push_back([&](QDialog &dialog) {
        auto &calculator = dynamic_cast<TCalculatorForm &>(dialog);
        calculator.keypad()->setText("12*12");
        calculator.EqualsButtonClick();
        calculator.CopyActionExecute();
        return int(QDialog::Rejected);
    });
    actions(form).CalculatorAction->trigger();
    EXPECT_EQ(platform.clipboard, "144");
    EXPECT_EQ(state(form).Clipboard.length, 3);
}

}  // namespace
}  // namespace tessarin::testing
