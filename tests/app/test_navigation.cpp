// The main window's lists and its walk through the tree of groups and
// complexes, on small bases built in the tests.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/base_fixture.h"
#include "platform/raster.h"

namespace tessarin::testing {
namespace {

const std::array<int8_t, 9> kLength = {1, 0, 0, 0, 0, 0, 0, 0, 0};
const std::array<int8_t, 9> kSpeed = {1, 0, -1, 0, 0, 0, 0, 0, 0};

// A tree two groups deep with a complex, its formulas and a picture.
class Navigation : public WindowOnBase {
  protected:
    void SetUp() override {
        WindowOnBase::SetUp();
        picture = addPicture();
        mechanics = addGroup("Механика");
        geometry = addGroup("Геометрия");
        kinematics = addGroup("Кинематика", mechanics);
        motion = addComplex("Равноускоренное движение", kinematics, picture);
        speed = addFormula("Скорость", "v=v0+a*t", nullptr, motion);
        path = addFormula("Путь", "s=v0*t+a*t*t/2", nullptr, motion);
        average = addFormula("Средняя скорость", "v=s/t", kinematics);
        refill();
    }
    QStringList descriptions() const { return column(ui(form).ObjectsIDGrid, kObjectDescriptionColumn); }
    QStringList kinds() const {
        QStringList texts;
        for (int row = 0; row < ui(form).ObjectsIDGrid->RowCount(); ++row)
            texts << QString::number(ui(form).ObjectsIDGrid->CellImage(kObjectKindColumn, row));
        return texts;
    }
    void click(void *object) {
        ui(form).ObjectsIDGrid->SelectID(object);
        form->ObjectsIDGridClick();
    }
    bool pictureShown() const { return ui(form).PictureImage->autoFillBackground(); }
    // Whether the picture box shows exactly the drawing of `shown`.
    bool showsPicture(const Picture *shown) const {
        const QImage box = ui(form).PictureImage->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        return pictureShown() && box == pictureImage(shown->Bits).convertToFormat(QImage::Format_RGB32);
    }

    Picture *picture;
    Group *mechanics, *geometry, *kinematics;
    Complex *motion;
    Formula *speed, *path, *average;
};

TEST_F(Navigation, StartShowsTopLevelWithFirstRowCurrentAndNoVariables) {
    EXPECT_EQ(descriptions(), QStringList({"Механика", "Геометрия"}));
    EXPECT_EQ(kinds(), QStringList({"1", "1"}));
    EXPECT_EQ(form->currentObject(), mechanics);
    EXPECT_EQ(ui(form).VarsIDGrid->RowCount(), 0);
    EXPECT_EQ(ui(form).ResultIDGrid->RowCount(), 0);
    EXPECT_EQ(ui(form).LevelIDLabel->text(), "(верхний уровень)");
    EXPECT_FALSE(actions(form).CalcAction->isEnabled());
    EXPECT_FALSE(ui(form).LevelUpSpeedButton->isEnabled());
}

TEST_F(Navigation, WalkingInAndOutFollowsTheTreeAndNamesTheLevel) {
    form->IntoSpeedButtonClick();  // into Механика
    EXPECT_EQ(descriptions(), QStringList({"Кинематика"}));
    EXPECT_EQ(ui(form).LevelIDLabel->text(), "Механика");
    form->IntoSpeedButtonClick();  // into Кинематика: subgroups, complexes, formulas
    EXPECT_EQ(descriptions(), QStringList({"Равноускоренное движение", "Средняя скорость"}));
    EXPECT_EQ(kinds(), QStringList({"2", "3"}));
    EXPECT_EQ(column(ui(form).ObjectsIDGrid, kObjectFormulaColumn), QStringList({"", "v=s/t"}));
    EXPECT_EQ(ui(form).LevelIDLabel->text(), "Механика\\ Кинематика");
    form->IntoSpeedButtonClick();  // into the complex
    EXPECT_EQ(descriptions(), QStringList({"Скорость", "Путь"}));
    EXPECT_EQ(ui(form).LevelIDLabel->text(), "Механика\\ Кинематика\\ Равноускоренное движение");
    EXPECT_EQ(ui(form).LevelIDLabel->IDKind, 2);
    EXPECT_EQ(ui(form).LevelIDLabel->ID, motion);
    // A formula has no inside.
    form->IntoSpeedButtonClick();
    EXPECT_EQ(ui(form).LevelIDLabel->ID, motion);

    form->LevelUpSpeedButtonClick();  // a complex goes to its group
    EXPECT_EQ(ui(form).LevelIDLabel->ID, kinematics);
    form->LevelUpSpeedButtonClick();
    EXPECT_EQ(ui(form).LevelIDLabel->ID, mechanics);
    form->LevelUpSpeedButtonClick();
    EXPECT_EQ(ui(form).LevelIDLabel->IDKind, 0);
    form->LevelUpSpeedButtonClick();  // the top stays the top
    EXPECT_EQ(descriptions(), QStringList({"Механика", "Геометрия"}));

    form->ShowLevel(2, motion, nullptr, 0);
    form->TopLevelSpeedButtonClick();
    EXPECT_EQ(ui(form).LevelIDLabel->text(), "(верхний уровень)");
    EXPECT_EQ(ui(form).LevelIDLabel->ID, nullptr);
}

TEST_F(Navigation, EnteringAnEmptyGroupShowsNothingToCalculate) {
    click(geometry);
    form->IntoSpeedButtonClick();
    EXPECT_EQ(ui(form).ObjectsIDGrid->RowCount(), 0);
    EXPECT_EQ(ui(form).VarsIDGrid->RowCount(), 0);
    EXPECT_FALSE(pictureShown());
    EXPECT_FALSE(actions(form).CalcAction->isEnabled());
    EXPECT_FALSE(ui(form).IntoSpeedButton->isEnabled());
    EXPECT_TRUE(ui(form).TopLevelSpeedButton->isEnabled());
}

TEST_F(Navigation, FormulaShowsItsVariablesAndTheComplexsPicture) {
    Quantity *velocity = addQuantity("Скорость", addDimension(kSpeed));
    Measure *kmh = addMeasure("км/ч", "километр в час", 1000.0L / 3600, velocity->DimensionClass);
    Variable *v0 = addVariable("v0", "Начальная скорость", motion, nullptr, addTie(velocity, kmh));
    Variable *own = addVariable("t", "Время разгона", nullptr, speed);
    form->ShowLevel(2, motion, speed, 3);
    EXPECT_TRUE(showsPicture(picture));
    EXPECT_EQ(column(ui(form).ResultIDGrid, kVariableNameColumn), QStringList({"v"}));
    // Sorted by name; a formula's own variable wins over the complex's.
    EXPECT_EQ(column(ui(form).VarsIDGrid, kVariableNameColumn), QStringList({"a", "t", "v0"}));
    EXPECT_EQ(column(ui(form).VarsIDGrid, kVariableDescriptionColumn),
              QStringList({"", "Время разгона", "Начальная скорость"}));
    EXPECT_EQ(column(ui(form).VarsIDGrid, kVariableUnitColumn), QStringList({"", "", "км/ч"}));
    EXPECT_EQ(ui(form).VarsIDGrid->ID(1), own);
    EXPECT_EQ(ui(form).VarsIDGrid->ID(2), v0);
    EXPECT_NE(state(form).CurrentExpression(), nullptr);
    form->RefreshCommands();
    EXPECT_TRUE(actions(form).CalcAction->isEnabled());

    // A formula's own picture wins over its complex's.
    Picture *drawing = addPicture();
    drawing->Bits[30 * 120 + 15] = 0xFF;
    path->Picture = drawing;
    form->ShowLevel(2, motion, path, 3);
    EXPECT_TRUE(showsPicture(drawing));
    EXPECT_FALSE(showsPicture(picture));

    // A formula of a group without a picture clears the box.
    form->ShowLevel(1, kinematics, average, 3);
    EXPECT_FALSE(pictureShown());
    EXPECT_EQ(column(ui(form).VarsIDGrid, kVariableNameColumn), QStringList({"s", "t"}));
}

TEST_F(Navigation, ComplexListsTheSystemsSourcesAndResults) {
    form->ShowLevel(1, kinematics, motion, 2);
    EXPECT_EQ(form->currentObject(), motion);
    EXPECT_NE(state(form).CurrentCollection(), nullptr);
    EXPECT_EQ(state(form).CurrentExpression(), nullptr);
    EXPECT_EQ(column(ui(form).ResultIDGrid, kVariableNameColumn), QStringList({"s", "v"}));
    EXPECT_EQ(column(ui(form).VarsIDGrid, kVariableNameColumn), QStringList({"a", "t", "v0"}));
    // Values typed are lost when the row is clicked again.
    ui(form).VarsIDGrid->setCellText(kVariableValueColumn, 0, "9.8");
    form->ObjectsIDGridClick();
    EXPECT_EQ(ui(form).VarsIDGrid->CellText(kVariableValueColumn, 0), "");
}

TEST_F(Navigation, ConstantValueIsShownFixedOnlyForTheSameNameAndTie) {
    DimensionClass *acceleration = addDimension({1, 0, -2, 0, 0, 0, 0, 0, 0});
    Quantity *accelerationQuantity = addQuantity("Ускорение", acceleration);
    Tie *metric =
        addTie(accelerationQuantity, addMeasure("м/с^2", "метр на секунду в квадрате", 1, acceleration));
    Tie *other = addTie(accelerationQuantity,
                        addMeasure("см/с^2", "сантиметр на секунду в квадрате", 0.01L, acceleration));
    addConstant("a", "Ускорение свободного падения", 9.80665L, metric);
    struct Case {
        const char *description;
        Tie *tie;
        bool fixed;
    };
    for (const Case &c :
         {Case{"Ускорение свободного падения", metric, true},
          Case{"Ускорение свободного падения", other, false}, Case{"Ускорение", metric, false}}) {
        SCOPED_TRACE(c.description);
        Variable *variable = addVariable("a", c.description, nullptr, speed, c.tie);
        form->ShowLevel(2, motion, speed, 3);
        const int row = ui(form).VarsIDGrid->FindRow(kVariableNameColumn, "a");
        EXPECT_EQ(ui(form).VarsIDGrid->ID(row), variable);
        EXPECT_EQ(ui(form).VarsIDGrid->CellText(kVariableValueColumn, row), c.fixed ? "9.80665" : "");
        EXPECT_EQ(ui(form).VarsIDGrid->RowEdited(row), !c.fixed);
        void *gone = variable;
        RemoveFromBase(okVariable, &gone);
        DisposeObject(&gone);
    }
}

TEST_F(Navigation, UnitsAndConstantsTabsListTheBase) {
    DimensionClass *length = addDimension(kLength);
    Quantity *distance = addQuantity("Расстояние", length);
    Quantity *height = addQuantity("Высота", length);
    Measure *metre = addMeasure("м", "метр", 1, length);
    Measure *kilometre = addMeasure("км", "километр", 1000, length);
    addTie(distance, metre);
    Tie *distanceInKilometres = addTie(distance, kilometre);
    addTie(height, metre);
    addConstant("c", "Скорость света", 299792458, nullptr);
    addConstant("R0", "Радиус Земли", 6371000, distanceInKilometres);
    refill();
    // The quantity list and the editor are sorted by name.
    EXPECT_EQ(ui(form).QuantityIDComboBox->itemText(0), "Высота");
    EXPECT_EQ(column(ui(form).QuantitiesIDGrid, 0), QStringList({"Высота", "Расстояние"}));
    EXPECT_EQ(column(ui(form).QuantitiesIDGrid, 1), QStringList({"1", "1"}));
    EXPECT_EQ(column(ui(form).MeasuresIDGrid, kMeasureNameColumn), QStringList({"метр"}));
    ui(form).QuantityIDComboBox->setSelectedID(distance);
    form->QuantityIDComboBoxChange();
    EXPECT_EQ(column(ui(form).MeasuresIDGrid, kMeasureNameColumn), QStringList({"километр", "метр"}));
    EXPECT_EQ(column(ui(form).MeasuresIDGrid, kMeasureCoefficientColumn), QStringList({"1000", "1"}));
    EXPECT_EQ(column(ui(form).MeasuresIDGrid, kMeasureValueColumn), QStringList({"0", "0"}));
    EXPECT_EQ(column(ui(form).ConstantsIDGrid, kConstantNameColumn),
              QStringList({"Радиус Земли", "Скорость света"}));
    EXPECT_EQ(column(ui(form).ConstantsIDGrid, kConstantQuantityColumn), QStringList({"Расстояние", ""}));
    EXPECT_EQ(column(ui(form).ConstantsIDGrid, kConstantMeasureColumn), QStringList({"км", ""}));
}

TEST_F(Navigation, FoundObjectsAreBroughtIntoView) {
    DimensionClass *length = addDimension(kLength);
    Quantity *distance = addQuantity("Расстояние", length);
    Measure *kilometre = addMeasure("км", "километр", 1000, length);
    addTie(distance, kilometre);
    Constant *light = addConstant("c", "Скорость света", 299792458, nullptr);
    Variable *time = addVariable("t", "Время", motion, nullptr);
    refill();

    form->ShowObject(okFormula, average);
    EXPECT_EQ(ui(form).PageControl->currentIndex(), kFormulasPage);
    EXPECT_EQ(ui(form).LevelIDLabel->ID, kinematics);
    EXPECT_EQ(form->currentObject(), average);
    EXPECT_EQ(ui(form).VarsIDGrid->RowCount(), 2);

    form->ShowObject(okVariable, time);
    EXPECT_EQ(ui(form).LevelIDLabel->ID, kinematics);
    EXPECT_EQ(form->currentObject(), motion);

    form->ShowObject(okGroup, kinematics);
    EXPECT_EQ(ui(form).LevelIDLabel->ID, mechanics);

    form->ShowObject(okMeasure, kilometre);
    EXPECT_EQ(ui(form).PageControl->currentIndex(), kMeasuresPage);
    EXPECT_TRUE(actions(form).MeasureAction->isChecked());
    EXPECT_EQ(ui(form).MeasuresIDGrid->SelectedID(), kilometre);

    form->ShowObject(okConstant, light);
    EXPECT_EQ(ui(form).PageControl->currentIndex(), kConstantsPage);
    EXPECT_EQ(ui(form).ConstantsIDGrid->SelectedID(), light);

    form->ShowObject(okQuantity, distance);
    EXPECT_EQ(ui(form).PageControl->currentIndex(), kQuantitiesPage);
    EXPECT_FALSE(ui(form).PageControl->isTabVisible(kFormulasPage));
    EXPECT_FALSE(actions(form).FormulaAction->isEnabled());

    // A measure whose class has no quantity: only the tab changes.
    form->CloseBitBtnClick();
    Measure *lonely = addMeasure("кд", "кандела", 1, addDimension({0, 0, 0, 0, 0, 0, 1, 0, 0}));
    form->ShowObject(okMeasure, lonely);
    EXPECT_EQ(ui(form).PageControl->currentIndex(), kMeasuresPage);
    EXPECT_EQ(ui(form).MeasuresIDGrid->SelectedID(), kilometre);
}

// A formula has no inside: a double click on its row neither enters it nor
// rebuilds its lists, so a solved form and the values typed so far stay.
TEST_F(Navigation, ADoubleClickOnAFormulaRowChangesNothing) {
    struct Case {
        const char *where;
        int levelKind;
        void *level;
        Formula *formula;
    };
    const Case cases[] = {{"a formula of a group", okGroup, kinematics, average},
                          {"a formula of a complex", okComplex, motion, speed}};
    const auto shownState = [this] {
        QStringList texts = {ui(form).LevelIDLabel->text(), QString::number(ui(form).LevelIDLabel->IDKind),
                             QString::number(ui(form).ObjectsIDGrid->CurrentRow()),
                             QString::number(state(form).Transposed)};
        texts << descriptions() << column(ui(form).ObjectsIDGrid, kObjectFormulaColumn);
        for (const TIDGrid *grid : {ui(form).VarsIDGrid, ui(form).ResultIDGrid})
            texts << "|" << column(grid, kVariableNameColumn) << column(grid, kVariableValueColumn);
        return texts;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        form->ShowLevel(c.levelKind, c.level, c.formula, okFormula);
        // Solve for the first source instead of the result, then type values.
        ui(form).ResultIDGrid->setCurrentRow(0);
        form->ToVarsSpeedButtonClick();
        ui(form).VarsIDGrid->setCurrentRow(0);
        form->ToResultSpeedButtonClick();
        ASSERT_TRUE(state(form).Transposed);
        for (int row = 0; row < ui(form).VarsIDGrid->RowCount(); ++row)
            ui(form).VarsIDGrid->setCellText(kVariableValueColumn, row, QString::number(row + 2));
        const QStringList before = shownState();
        ASSERT_NE(
            ui(form).ObjectsIDGrid->CellText(kObjectFormulaColumn, ui(form).ObjectsIDGrid->CurrentRow()),
            fromBase(c.formula->Content));

        emit ui(form).ObjectsIDGrid->OnDblClick();
        EXPECT_EQ(shownState(), before);
        EXPECT_EQ(ui(form).LevelIDLabel->ID, c.level);
        EXPECT_EQ(form->currentObject(), c.formula);
        EXPECT_TRUE(actions(form).CalcAction->isEnabled());
    }
}

// The search dialog's "Перейти" may come from any tab; a found formula of a
// complex is shown among the complex's formulas, a found complex in its group.
TEST_F(Navigation, AFoundFormulaOrComplexIsShownAtItsLevel) {
    struct Case {
        const char *what;
        void (TMainForm::*from)();  // the tab the search started on
        int kind;
        void *object;
        int levelKind;
        void *level;
        QString levelText;
        QStringList listed, sources, results;
    };
    const Case cases[] = {
        {"a formula of a complex, from the constants",
         &TMainForm::ConstantsActionExecute,
         okFormula,
         speed,
         okComplex,
         motion,
         "Механика\\ Кинематика\\ Равноускоренное движение",
         {"Скорость", "Путь"},
         {"a", "t", "v0"},
         {"v"}},
        {"a formula of a complex, from the quantity editor",
         &TMainForm::QuantityEditActionExecute,
         okFormula,
         path,
         okComplex,
         motion,
         "Механика\\ Кинематика\\ Равноускоренное движение",
         {"Скорость", "Путь"},
         {"a", "t", "v0"},
         {"s"}},
        {"a complex, from the units",
         &TMainForm::MeasureActionExecute,
         okComplex,
         motion,
         okGroup,
         kinematics,
         "Механика\\ Кинематика",
         {"Равноускоренное движение", "Средняя скорость"},
         {"a", "t", "v0"},
         {"s", "v"}},
        {"a complex, from the quantity editor",
         &TMainForm::QuantityEditActionExecute,
         okComplex,
         motion,
         okGroup,
         kinematics,
         "Механика\\ Кинематика",
         {"Равноускоренное движение", "Средняя скорость"},
         {"a", "t", "v0"},
         {"s", "v"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        form->TopLevelSpeedButtonClick();
        (form.get()->*c.from)();
        form->ShowObject(c.kind, c.object);
        EXPECT_EQ(ui(form).PageControl->currentIndex(), kFormulasPage);
        EXPECT_TRUE(actions(form).FormulaAction->isChecked());
        EXPECT_TRUE(actions(form).FormulaAction->isEnabled());
        EXPECT_FALSE(ui(form).PageControl->isTabVisible(kQuantitiesPage));
        EXPECT_EQ(ui(form).LevelIDLabel->IDKind, c.levelKind);
        EXPECT_EQ(ui(form).LevelIDLabel->ID, c.level);
        EXPECT_EQ(ui(form).LevelIDLabel->text(), c.levelText);
        EXPECT_EQ(descriptions(), c.listed);
        EXPECT_EQ(form->currentObject(), c.object);
        EXPECT_EQ(form->currentObjectKind(), c.kind);
        EXPECT_EQ(column(ui(form).VarsIDGrid, kVariableNameColumn), c.sources);
        EXPECT_EQ(column(ui(form).ResultIDGrid, kVariableNameColumn), c.results);
        EXPECT_TRUE(showsPicture(picture));
        if (c.kind == okComplex) {
            EXPECT_NE(state(form).CurrentCollection(), nullptr);
            EXPECT_EQ(state(form).CurrentExpression(), nullptr);
        } else {
            EXPECT_NE(state(form).CurrentExpression(), nullptr);
        }
        EXPECT_TRUE(actions(form).CalcAction->isEnabled());
    }
}

// The search dialog stays open over the window and keeps the keyboard focus;
// showing a found object must not pull the focus into the objects list.
TEST_F(Navigation, ShowingAFoundObjectLeavesTheFocusWhereItWas) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // Within the window: the source grid keeps the focus.
    form->ShowLevel(1, kinematics, average, 3);
    ui(form).VarsIDGrid->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ui(form).VarsIDGrid);
    form->ShowObject(okFormula, speed);
    ASSERT_EQ(form->currentObject(), speed);
    EXPECT_EQ(QApplication::focusWidget(), ui(form).VarsIDGrid);
    // The commands were computed for the focus where it is.
    EXPECT_FALSE(actions(form).NewAction->isEnabled());
    EXPECT_FALSE(actions(form).DeleteAction->isEnabled());

    // From another tab, with a search window in front holding the focus.
    form->ConstantsActionExecute();
    QDialog search;
    auto *text = new QLineEdit(&search);
    search.show();
    search.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&search));
    text->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), text);
    for (const auto &[kind, object] :
         {std::pair<int, void *>{okComplex, motion}, std::pair<int, void *>{okFormula, average}}) {
        SCOPED_TRACE(kind);
        form->ShowObject(kind, object);
        ASSERT_EQ(ui(form).PageControl->currentIndex(), kFormulasPage);
        ASSERT_EQ(form->currentObject(), object);
        EXPECT_EQ(QApplication::focusWidget(), text);
        EXPECT_NE(form->focusWidget(), ui(form).ObjectsIDGrid);
    }
}

// A file that is not a base leaves the current base connected, but read
// back from its file: the lists must hold the objects read back, never the
// freed ones.
TEST_F(Navigation, AFailedConnectionShowsTheBaseReadBack) {
    ui(form).ObjectsIDGrid->SelectID(mechanics);
    form->IntoSpeedButtonClick();
    QTemporaryDir elsewhere;
    const QString notABase = elsewhere.filePath("notes.tob");
    QFile notes(notABase);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("notes");
    notes.close();
    platform.fileAnswers.push_back(notABase);
    actions(form).LoadBaseAction->trigger();

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(ui(form).LevelIDLabel->text(), "(верхний уровень)");
    EXPECT_EQ(descriptions(), QStringList({"Механика", "Геометрия"}));
    void *readBack = FindUniqueObject(okGroup, toBase("Механика").constData(), nullptr, nullptr);
    ASSERT_NE(readBack, nullptr);
    EXPECT_EQ(form->currentObject(), readBack);
    form->IntoSpeedButtonClick();
    EXPECT_EQ(descriptions(), QStringList({"Кинематика"}));
}

TEST_F(Navigation, CommandsFollowTheFocusAndTheCurrentRows) {
    Variable *time = addVariable("t", "Время", nullptr, average);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->ShowLevel(1, kinematics, average, 3);
    struct Case {
        QWidget *focus;
        int sourceRow;
        bool change, copy, create, toResult, toSource;
    };
    // average is v=s/t: sources s (no variable) and t (described), result v.
    const Case cases[] = {
        {ui(form).ObjectsIDGrid, 0, true, true, true, false, true},
        {ui(form).VarsIDGrid, 0, false, false, false, false, true},
        {ui(form).VarsIDGrid, 1, true, true, false, false, true},
        {ui(form).ResultIDGrid, 0, false, false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focus->objectName().toStdString() + " row " + std::to_string(c.sourceRow));
        c.focus->setFocus();
        ui(form).VarsIDGrid->setCurrentRow(c.sourceRow);
        form->RefreshCommands();
        ASSERT_EQ(ui(form).VarsIDGrid->SelectedID(), c.sourceRow == 1 ? time : nullptr);
        EXPECT_EQ(actions(form).ChangeAction->isEnabled(), c.change);
        EXPECT_EQ(actions(form).CopyAction->isEnabled(), c.copy);
        EXPECT_EQ(actions(form).NewAction->isEnabled(), c.create);
        EXPECT_EQ(ui(form).ToResultSpeedButton->isEnabled(), c.toResult);
        EXPECT_EQ(ui(form).ToVarsSpeedButton->isEnabled(), c.toSource);
        EXPECT_FALSE(ui(form).ExcludeSpeedButton->isEnabled());
    }

    // With the result moved to the sources, an editable source may become the result.
    ui(form).ResultIDGrid->setRowCount(0);
    ui(form).VarsIDGrid->setFocus();
    form->RefreshCommands();
    EXPECT_TRUE(ui(form).ToResultSpeedButton->isEnabled());
    EXPECT_FALSE(actions(form).CalcAction->isEnabled());

    settings(form).UserMode = true;
    form->RefreshCommands();
    for (QAction *command : {actions(form).AddBaseAction, actions(form).CutAction, actions(form).NewAction,
                             actions(form).DoubleAction, actions(form).DeleteAction})
        EXPECT_FALSE(command->isVisible()) << command->objectName().toStdString();
    EXPECT_TRUE(actions(form).CopyAction->isVisible());
}

}  // namespace
}  // namespace tessarin::testing
