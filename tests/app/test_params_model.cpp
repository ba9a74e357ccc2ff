// The parameters dialog as model and form: the working copy, what the
// dialog offers, and the form showing and taking the model's settings.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

#include "main/params_form.h"
#include "main/params_model.h"

namespace tessarin {
namespace {

TEST(ParamsModel, WorkingCopyTakesOnlyWhatTheDialogOffers) {
    const struct {
        RunSettings loaded;
        int chosen;  // the report mode chosen afterwards
        RunSettings expected;
    } cases[] = {
        {.loaded = {true, 2}, .chosen = 3, .expected = {true, 3}},
        {.loaded = {false, 7}, .chosen = -1, .expected = {false, 0}},  // an unknown mode reads as "Никогда"
        {.loaded = {false, 1}, .chosen = 4, .expected = {false, 1}},  // a mode beyond the list is ignored
        {.loaded = {true, 3}, .chosen = 0, .expected = {true, 0}},
    };
    for (const auto &c : cases) {
        ParamsModel model;
        model.load(c.loaded);
        model.setReportMode(c.chosen);
        EXPECT_EQ(model.settings(), c.expected) << int(c.loaded.ReportMode) << " then " << c.chosen;
    }
    ParamsModel model;
    model.setUserMode(true);
    EXPECT_TRUE(model.settings().UserMode);
    EXPECT_EQ(ParamsModel::reportModeItems().size(), kReportAlways + 1);
}

// The form shows the model and every change of a control reaches it.
TEST(ParamsForm, ShowsAndTakesTheSettings) {
    TParamsForm form;
    form.setSettings({true, 2});
    auto *userMode = form.findChild<QCheckBox *>(QStringLiteral("UserModeCheckBox"));
    auto *modes = form.findChild<QButtonGroup *>(QStringLiteral("ReportViewButtons"));
    ASSERT_NE(userMode, nullptr);
    ASSERT_NE(modes, nullptr);
    EXPECT_TRUE(userMode->isChecked());
    EXPECT_EQ(modes->checkedId(), 2);
    EXPECT_EQ(modes->button(1)->text(), ParamsModel::reportModeItems()[1]);

    userMode->setChecked(false);
    modes->button(kReportComplexes)->click();
    EXPECT_EQ(form.settings(), (RunSettings{false, kReportComplexes}));

    form.setSettings({false, 9});
    EXPECT_EQ(modes->checkedId(), kReportNever);
    EXPECT_EQ(form.settings(), (RunSettings{false, kReportNever}));
}

}  // namespace
}  // namespace tessarin
