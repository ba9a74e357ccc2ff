// The find window on small bases: kinds and their bits, the results sorted
// by kind with their columns, "Заново", and "Перейти" on the main window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/base_fixture.h"
#include "app/main_form_access.h"
#include "main/icons.h"
#include "platform/platform.h"
#include "tools/find.h"
#include "tools/find_form.h"

namespace tessarin::testing {
namespace {

const std::array<int8_t, 9> kLength = {1, 0, 0, 0, 0, 0, 0, 0, 0};

// One object of every kind the window finds, formulas stored before groups.
class Find : public WindowOnBase {
  protected:
    void SetUp() override {
        WindowOnBase::SetUp();
        Group *mechanics = addGroup("Механика");
        speed = addFormula("Скорость тела", "v=s/t", mechanics);
        motion = addComplex("Движение", mechanics);
        kinematics = addGroup("Кинематика", mechanics);
        DimensionClass *length = addDimension(kLength);
        path = addQuantity("Путь", length);
        metre = addMeasure("м", "метр", 1, length);
        Tie *tie = addTie(path, metre);
        light = addConstant("c", "Скорость света", 299792458, tie);
        distance = addVariable("s", "Пройденный путь", nullptr, speed, tie);
        refill();
    }

    // A find window as the main window opens it, with the kinds of `preset`.
    std::unique_ptr<TFindForm> open(KindSet preset) {
        return std::make_unique<TFindForm>(preset, &kindImages, [this](ObjectKind kind, void *object) {
            shown.push_back({kind, object});
            form->ShowObject(kind, object);
        });
    }
    static QPushButton *button(TFindForm &find, const char *name) {
        return find.findChild<QPushButton *>(name);
    }
    static QStringList kindsShown(const TFindForm &find) {
        QStringList kinds;
        for (int row = 0; row < find.resultsGrid()->RowCount(); ++row)
            kinds << QString::number(find.resultsGrid()->CellImage(0, row));
        return kinds;
    }

    Formula *speed;
    Complex *motion;
    Group *kinematics;
    Quantity *path;
    Measure *metre;
    Constant *light;
    Variable *distance;
    std::vector<std::pair<ObjectKind, void *>> shown;
    const TImageList kindImages = kindImageList();
};

TEST_F(Find, SearchNeedsAKindAndPresetKindsAreChecked) {
    auto find = open(kindBit(okGroup) | kindBit(okFormula));
    EXPECT_EQ(find->windowTitle(), "Поиск");
    EXPECT_TRUE(find->findChild<QCheckBox *>("GroupCheckBox")->isChecked());
    EXPECT_TRUE(find->findChild<QCheckBox *>("FormulaCheckBox")->isChecked());
    EXPECT_FALSE(find->findChild<QCheckBox *>("ComplexCheckBox")->isChecked());
    EXPECT_EQ(find->model().kinds(), kindBit(okGroup) | kindBit(okFormula));
    EXPECT_FALSE(find->showsResults());
    QPushButton *findButton = button(*find, "FindButton");
    EXPECT_TRUE(findButton->isEnabled());
    find->setKindChecked(okGroup, false);
    find->setKindChecked(okFormula, false);
    EXPECT_FALSE(findButton->isEnabled());
    EXPECT_EQ(find->model().kinds(), 0);
    find->findChild<QCheckBox *>("VariableCheckBox")->click();
    EXPECT_TRUE(findButton->isEnabled());
    EXPECT_EQ(find->model().kinds(), 0x200);

    // Bits of kinds the window has no box for never count.
    EXPECT_FALSE(canFind(kindBit(okDimensionClass) | kindBit(okTie) | kindBit(okPicture) | 1));
    EXPECT_EQ(FindModel(0xFFFF).kinds(), 0x2 | 0x4 | 0x8 | 0x20 | 0x40 | 0x100 | 0x200);
}

TEST_F(Find, ResultsAreSortedByKindWithTheColumnsOfEachKind) {
    auto find = open(searchableKinds());
    button(*find, "FindButton")->click();
    ASSERT_TRUE(find->showsResults());
    EXPECT_EQ(find->foundCount(), "8");
    EXPECT_EQ(kindsShown(*find), QStringList({"1", "1", "2", "3", "5", "6", "8", "9"}));
    const TIDGrid *grid = find->resultsGrid();
    const struct {
        void *object;
        QString name, mark;
    } rows[] = {
        {motion, "Движение", ""}, {speed, "Скорость тела", "v=s/t"}, {path, "Путь", ""},
        {metre, "метр", "м"},     {light, "Скорость света", "c"},    {distance, "Пройденный путь", "s"},
    };
    for (const auto &row : rows) {
        int at = 0;
        while (at < grid->RowCount() && grid->ID(at) != row.object) ++at;
        ASSERT_LT(at, grid->RowCount()) << row.name.toStdString();
        EXPECT_EQ(grid->CellText(1, at), row.name);
        EXPECT_EQ(grid->CellText(2, at), row.mark);
    }
    EXPECT_EQ(grid->CellText(1, 0), "Механика");
    EXPECT_EQ(grid->CellText(1, 1), "Кинематика");
}

TEST_F(Find, NameIgnoresLetterCaseAndMarkKeepsIt) {
    const struct {
        KindSet kinds;
        QString name, mark;
        QStringList found;  // kinds of the rows
    } cases[] = {
        {searchableKinds(), "СКОРОСТЬ", "", {"3", "8"}},
        {searchableKinds(), "", "s", {"3", "9"}},
        {searchableKinds(), "", "S", {}},
        {searchableKinds(), "скорость", "v=", {"3"}},
        {kindBit(okGroup), "", "м", {}},  // groups have no mark
        {kindBit(okGroup) | kindBit(okFormula), "", "", {"1", "1", "3"}},
        {searchableKinds(), "中", "", {}},  // no record can hold it
    };
    for (const auto &c : cases) {
        FindModel model(c.kinds);
        model.find(c.name, c.mark);
        QStringList kinds;
        for (const FindResult &result : model.results()) kinds << QString::number(result.kind);
        EXPECT_EQ(kinds, c.found) << c.name.toStdString() << " / " << c.mark.toStdString();
    }
}

TEST_F(Find, NothingFoundShowsZeroAndGotoDoesNothing) {
    auto find = open(searchableKinds());
    find->setConditions("нет такого объекта", "");
    button(*find, "FindButton")->click();
    EXPECT_TRUE(find->showsResults());
    EXPECT_EQ(find->foundCount(), "0");
    EXPECT_EQ(find->resultsGrid()->RowCount(), 0);
    button(*find, "GotoButton")->click();
    EXPECT_TRUE(shown.empty());
}

TEST_F(Find, AgainReturnsToTheConditionsKeepingKindsAndTexts) {
    auto find = open(kindBit(okFormula));
    find->setConditions("скорость", "v");
    QPushButton *findButton = button(*find, "FindButton");
    EXPECT_EQ(helpContextOf(findButton), 10);
    findButton->click();
    EXPECT_EQ(findButton->text(), "Заново");
    EXPECT_EQ(helpContextOf(findButton), 11);
    EXPECT_EQ(find->resultsGrid()->RowCount(), 1);

    findButton->click();
    EXPECT_FALSE(find->showsResults());
    EXPECT_EQ(findButton->text(), "Поиск");
    EXPECT_EQ(helpContextOf(findButton), 10);
    EXPECT_EQ(find->resultsGrid()->RowCount(), 0);
    EXPECT_TRUE(find->model().results().empty());
    EXPECT_EQ(find->model().kinds(), kindBit(okFormula));
    EXPECT_EQ(find->findChild<QLineEdit *>("NameLabeledEdit")->text(), "скорость");
    EXPECT_EQ(find->findChild<QLineEdit *>("MarkLabeledEdit")->text(), "v");
    findButton->click();
    EXPECT_EQ(find->foundCount(), "1");
}

TEST_F(Find, GotoAndDoubleClickShowTheObjectOnTheMainWindowAndStayOpen) {
    auto find = open(kindBit(okFormula) | kindBit(okConstant));
    find->show();
    button(*find, "FindButton")->click();
    ASSERT_EQ(find->resultsGrid()->RowCount(), 2);
    button(*find, "GotoButton")->click();  // the first row: the formula
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(ObjectKind(okFormula), static_cast<void *>(speed)));
    EXPECT_EQ(form->currentObject(), speed);
    EXPECT_TRUE(find->isVisible());

    const_cast<TIDGrid *>(find->resultsGrid())->setCurrentRow(1);
    emit const_cast<TIDGrid *>(find->resultsGrid())->OnDblClick();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], std::make_pair(ObjectKind(okConstant), static_cast<void *>(light)));
    EXPECT_EQ(ui(form).PageControl->currentIndex(), kConstantsPage);
    EXPECT_EQ(ui(form).ConstantsIDGrid->SelectedID(), light);
    EXPECT_TRUE(find->isVisible());
}

TEST_F(Find, EveryKindCombinationAndTextsAtTheirLimitsKeepTheRules) {
    const QString texts[] = {"", "м", QString(32767, u'ж'), "中", QString(1, QChar(0)) + "м"};
    // Every subset of the seven boxes, half of them with the bits of the
    // kinds the window does not search.
    const KindSet stray = kindBit(okNone) | kindBit(okDimensionClass) | kindBit(okTie) | kindBit(okPicture);
    for (unsigned subset = 0; subset < 128; ++subset) {
        KindSet kinds = subset % 2 ? stray : 0;
        for (size_t box = 0; box < 7; ++box)
            if (subset & (1u << box)) kinds |= kindBit(findKindBoxes()[box].kind);
        for (const QString &name : texts)
            for (const QString &mark : {QString(), QStringLiteral("s"), QString(32767, u's')}) {
                FindModel model(kinds);
                model.find(name, mark);
                ObjectKind last = okNone;
                for (const FindResult &result : model.results()) {
                    ASSERT_TRUE(kinds & kindBit(result.kind) & searchableKinds()) << kinds;
                    ASSERT_GE(result.kind, last);
                    last = result.kind;
                }
            }
    }
}

TEST(FindPreset, KindsFollowWhereTheUserIs) {
    const struct {
        FindPlace place;
        int level;
        KindSet kinds;
    } cases[] = {
        {FindPlace::Objects, 0, 2},     {FindPlace::Objects, 1, 14},    {FindPlace::Objects, 2, 8},
        {FindPlace::Variables, 1, 512}, {FindPlace::Formulas, 1, 0},    {FindPlace::Measures, 0, 64},
        {FindPlace::Constants, 0, 256}, {FindPlace::Quantities, 0, 32},
    };
    for (const auto &c : cases) EXPECT_EQ(presetKinds(c.place, c.level), c.kinds) << int(c.place) << c.level;
}

}  // namespace
}  // namespace tessarin::testing
