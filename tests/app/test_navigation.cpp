// The main window's lists and its walk through the tree of groups and
// complexes, on small bases built in the tests.
#include <gtest/gtest.h>

#include "app/base_fixture.h"

namespace tessarin::testing {
namespace {

class Navigation : public WindowOnBase {};

TEST_F(Navigation, StartShowsTopLevelWithFirstRowCurrentAndNoVariables) {
    Group *mechanics = addGroup("Механика");
    addGroup("Геометрия");
    addFormula("Скорость", "v=s/t", mechanics);
    refill();
    EXPECT_EQ(column(form->ObjectsIDGrid, kObjectDescriptionColumn), QStringList({"Механика", "Геометрия"}));
    EXPECT_EQ(form->ObjectsIDGrid->CurrentRow(), 0);
    EXPECT_EQ(form->currentObject(), mechanics);
    EXPECT_EQ(form->VarsIDGrid->RowCount(), 0);
    EXPECT_EQ(form->ResultIDGrid->RowCount(), 0);
    EXPECT_EQ(form->LevelIDLabel->text(), "(верхний уровень)");
}

}  // namespace
}  // namespace tessarin::testing
