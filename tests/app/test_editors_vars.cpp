// The variable list: its rows, the constant column, its buttons, the
// dimension check and the units it deduces.
#include <gtest/gtest.h>

#include <QPushButton>

#include "app/editors_fixture.h"
#include "controls/idcontrols.h"
#include "editors/vars_frame.h"

namespace tessarin::testing {
namespace {

class VariableListTest : public EditorsOnBase {
  protected:
    VariableList list;

    QStringList marks() const {
        QStringList texts;
        for (Variable *record : list.records()) texts << fieldText(record->Mark);
        return texts;
    }
    Variable *row(const QString &mark) const {
        for (Variable *record : list.records())
            if (fieldText(record->Mark) == mark) return record;
        ADD_FAILURE() << "no row " << mark.toStdString();
        return nullptr;
    }
    // The variable dialog answers by giving the variable `tie`.
    void nextDialogTies(Tie *tie) {
        entries.onEditVariable = [tie](EditMode, Variable *&variable) {
            variable->Tie = tie;
            return true;
        };
    }
    void tieRow(const QString &mark, Tie *tie) {
        nextDialogTies(tie);
        ASSERT_TRUE(list.editProperties(row(mark)));
    }
};

TEST_F(VariableListTest, RowsComeInTheOrderOfTheirNames) {
    Parsed formula("b=a+c");
    list.build(formula.expression, nullptr);
    EXPECT_EQ(marks(), QStringList({"a", "b", "c"}));
    list.build(static_cast<Expression>(nullptr), nullptr);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(VariableListTest, StoredDescriptionsAreThoseOfTheSourceFormulaOnly) {
    Unit length = addUnit("Длина", "м", addDimension(1));
    Formula *own = addFormula("Своя", "a=b", nullptr);
    Formula *other = addFormula("Чужая", "b=a*2", nullptr);
    addVariable("a", "Сторона", nullptr, own, length.tie);
    addVariable("b", "Описание чужой формулы", nullptr, other);

    Parsed formula("a=b");
    list.build(formula.expression, own);
    EXPECT_EQ(VariableList::rowTexts(*row("a")), QStringList({"a", "Сторона", "Длина", "м", ""}));
    EXPECT_EQ(VariableList::rowTexts(*row("b")), QStringList({"b", "", "", "", ""}));
    // The rows are copies: the stored record stays as it was.
    EXPECT_NE(row("a"), FindUniqueObject(okVariable, "a", nullptr, own));
}

TEST_F(VariableListTest, ConstantColumnSaysWhetherTheVariableIsDescribedAsTheConstant) {
    Unit acceleration = addUnit("Ускорение", "м/с2", addDimension(1, 0, -2));
    Unit length = addUnit("Длина", "м", addDimension(1));
    addConstant("g", "Ускорение свободного падения", 9.80665L, acceleration.tie);
    struct Case {
        const char *mark;
        const char *description;
        Tie *tie;
        QString shown;
    } cases[] = {
        {"g", "Ускорение свободного падения", acceleration.tie, "да"},
        {"g", "Ускорение", acceleration.tie, "нет"},
        {"g", "Ускорение свободного падения", length.tie, "нет"},
        {"g", "Ускорение свободного падения", nullptr, "нет"},
        {"h", "Ускорение свободного падения", acceleration.tie, ""},
    };
    for (const Case &c : cases) {
        Owned<Variable> variable = tessarin::newRecord<Variable>();
        setFieldText(variable->Mark, c.mark);
        setFieldText(variable->Description, c.description);
        variable->Tie = c.tie;
        EXPECT_EQ(VariableList::constantText(*variable), c.shown) << c.mark << " " << c.description;
    }
}

TEST_F(VariableListTest, CheckIsOfferedUntilItSucceedsAndAgainAfterAnyPropertiesDialog) {
    Parsed formula("y=x");
    EXPECT_FALSE(list.propertiesEnabled());
    EXPECT_FALSE(list.checkEnabled());
    list.build(formula.expression, nullptr);
    EXPECT_TRUE(list.propertiesEnabled());
    EXPECT_TRUE(list.checkEnabled());

    EXPECT_TRUE(list.checkDimensions().ok());
    EXPECT_TRUE(list.DimensionsChecked());
    EXPECT_FALSE(list.checkEnabled());

    entries.onEditVariable = [](EditMode, Variable *&) { return false; };  // cancelled
    EXPECT_FALSE(list.editProperties(row("x")));
    EXPECT_EQ(modesOf(entries, "EditVariable"), std::vector<EditMode>{EditMode::Change});
    EXPECT_FALSE(list.DimensionsChecked());
    EXPECT_TRUE(list.checkEnabled());

    // A new text is checked anew.
    EXPECT_TRUE(list.checkDimensions().ok());
    Parsed changed("y=x+z");
    list.build(changed.expression, nullptr);
    EXPECT_FALSE(list.DimensionsChecked());
    EXPECT_TRUE(list.checkEnabled());
}

TEST_F(VariableListTest, DeducedDimensionTakesTheFirstQuantityAndItsUnitOfCoefficientOne) {
    struct Case {
        std::vector<std::pair<const char *, long double>> units;  // of the quantity, in order
        QString chosen;
    } cases[] = {
        {{{"км", 1000.0L}, {"м", 1.0L}}, "м"},
        {{{"км", 1000.0L}, {"мм", 0.001L}}, "км"},
        {{{"м", 1.0L}, {"км", 1000.0L}}, "м"},
    };
    int fresh = 0;
    for (const Case &c : cases) {
        BaseInit(toBase(dir.filePath(QStringLiteral("Case%1.tob").arg(++fresh))).constData());
        DimensionClass *length = addDimension(1);
        Unit velocity = addUnit("Скорость", "м/с", addDimension(1, 0, -1));
        Unit time = addUnit("Время", "с", addDimension(0, 0, 1));
        Quantity *first = addQuantity("Длина", length);
        addQuantity("Расстояние", length);
        for (const auto &[mark, coefficient] : c.units)
            addTie(first, addMeasure(mark, mark, coefficient, length));

        Parsed formula("s=v*t");
        list.build(formula.expression, nullptr);
        tieRow("v", velocity.tie);
        tieRow("t", time.tie);
        const VariableList::Outcome outcome = list.checkDimensions();
        EXPECT_EQ(outcome.kind, MessageKind::Information);
        EXPECT_EQ(outcome.text, "Размерности проверены. Замечаний нет");
        EXPECT_EQ(VariableList::rowTexts(*row("s")).mid(2, 2), QStringList({"Длина", c.chosen}));
        list.clear();
    }
}

TEST_F(VariableListTest, DimensionFaultIsTheEnginesMessageAndLeavesTheListUnchecked) {
    Unit length = addUnit("Длина", "м", addDimension(1));
    Unit time = addUnit("Время", "с", addDimension(0, 0, 1));
    Parsed formula("a=b+c");
    list.build(formula.expression, nullptr);
    tieRow("a", length.tie);
    tieRow("b", length.tie);
    tieRow("c", time.tie);
    const VariableList::Outcome outcome = list.checkDimensions();
    EXPECT_EQ(outcome.kind, MessageKind::Error);
    EXPECT_EQ(outcome.text, "Несовпадение размерностей");
    EXPECT_FALSE(list.DimensionsChecked());
    EXPECT_TRUE(list.checkEnabled());
}

// The engine keeps what one check inferred in every node; a second check
// after the units were corrected must judge the units as they are now.
TEST_F(VariableListTest, CheckAfterCorrectingUnitsIsNotMisledByTheFirst) {
    Unit length = addUnit("Длина", "м", addDimension(1));
    Unit time = addUnit("Время", "с", addDimension(0, 0, 1));
    Parsed formula("x=a*b+c");
    list.build(formula.expression, nullptr);
    tieRow("a", length.tie);
    tieRow("b", length.tie);
    tieRow("c", time.tie);
    EXPECT_EQ(list.checkDimensions().text, "Несовпадение размерностей");

    tieRow("a", time.tie);
    tieRow("b", nullptr);
    const VariableList::Outcome outcome = list.checkDimensions();
    EXPECT_TRUE(outcome.ok()) << outcome.text.toStdString();
    EXPECT_EQ(row("x")->Tie, time.tie);
    EXPECT_EQ(row("b")->Tie, nullptr);  // dimensionless: left undescribed
}

TEST_F(VariableListTest, DimensionWithoutQuantityAsksForANewQuantityAndUnit) {
    Unit length = addUnit("Длина", "м", addDimension(1));
    Quantity *added = nullptr;
    Measure *addedUnit = nullptr;
    entries.onEditQuantity = [&](EditMode, Quantity *&quantity) {
        EXPECT_EQ(quantity->DimensionClass->Exponent[0], 2);
        setFieldText(quantity->Name, "Площадь");
        quantity->DimensionClass = addDimension(2);
        added = quantity;
        return AddToBase(okQuantity, quantity) == 0xFF;
    };
    entries.onEditMeasure = [&](EditMode, Quantity *&quantity, Measure *&measure) {
        EXPECT_EQ(quantity, added);
        EXPECT_EQ(measure->DimensionClass, added->DimensionClass);
        setFieldText(measure->Mark, "м2");
        measure->Coefficient = 1;
        addedUnit = measure;
        EXPECT_EQ(AddToBase(okMeasure, measure), 0xFF);
        addTie(quantity, measure);
        return true;
    };
    Parsed formula("y=a*a");
    list.build(formula.expression, nullptr);
    tieRow("a", length.tie);
    EXPECT_TRUE(list.checkDimensions().ok());
    EXPECT_EQ(modesOf(entries, "EditQuantity"), std::vector<EditMode>{EditMode::Add});
    EXPECT_EQ(modesOf(entries, "EditMeasure"), std::vector<EditMode>{EditMode::Add});
    ASSERT_NE(row("y")->Tie, nullptr);
    EXPECT_EQ(row("y")->Tie->Quantity, added);
    EXPECT_EQ(row("y")->Tie->Measure, addedUnit);
}

TEST_F(VariableListTest, NewQuantityRefusedLeavesTheVariableUndescribed) {
    Unit length = addUnit("Длина", "м", addDimension(1));
    entries.onEditQuantity = [](EditMode, Quantity *&) { return false; };
    Parsed formula("y=a*a");
    list.build(formula.expression, nullptr);
    tieRow("a", length.tie);
    EXPECT_TRUE(list.checkDimensions().ok());
    EXPECT_EQ(row("y")->Tie, nullptr);
    EXPECT_TRUE(modesOf(entries, "EditMeasure").empty());
    EXPECT_EQ(allQuantities().size(), 1u);
}

TEST_F(VariableListTest, SystemIsCheckedMemberByMember) {
    Unit length = addUnit("Длина", "м", addDimension(1));
    Unit time = addUnit("Время", "с", addDimension(0, 0, 1));
    engine::CollectionHandle formulas = system({"q=r+s", "p=q*r"});
    list.build(formulas.get(), nullptr);
    EXPECT_EQ(marks(), QStringList({"p", "q", "r", "s"}));
    tieRow("r", length.tie);
    tieRow("s", time.tie);
    EXPECT_EQ(list.checkDimensions().text, "Несовпадение размерностей");

    tieRow("s", length.tie);
    EXPECT_TRUE(list.checkDimensions().ok());
    EXPECT_EQ(row("q")->Tie, length.tie);  // deduced from its first member
}

TEST_F(VariableListTest, RebuildingASystemKeepsWhatWasEditedInTheDialog) {
    Complex *complex = addComplex("Система", nullptr);
    addVariable("r", "Хранимое описание", complex, nullptr);
    engine::CollectionHandle first = system({"p=r"});
    list.build(first.get(), complex);
    entries.onEditVariable = [](EditMode, Variable *&variable) {
        setFieldText(variable->Description, "Набрано в диалоге");
        return true;
    };
    list.editProperties(row("r"));

    engine::CollectionHandle second = system({"p=r", "r=s"});
    list.rebuildKeeping(second.get(), complex);
    first.reset();
    EXPECT_EQ(marks(), QStringList({"p", "r", "s"}));
    EXPECT_EQ(fieldText(row("r")->Description), "Набрано в диалоге");
}

TEST_F(VariableListTest, GivenRecordsReplaceTheRowsOfTheirMarks) {
    Parsed formula("a=b");
    list.build(formula.expression, nullptr);
    std::vector<Owned<Variable>> copies;
    for (const char *mark : {"a", "z"}) {
        copies.push_back(tessarin::newRecord<Variable>());
        setFieldText(copies.back()->Mark, mark);
        setFieldText(copies.back()->Description, "Копия");
    }
    Variable *given = copies.front().get();
    list.fill(std::move(copies));
    EXPECT_EQ(marks(), QStringList({"a", "b", "z"}));
    EXPECT_EQ(row("a"), given);
}

// ---- the frame on a screen ----

class VarsFrameTest : public EditorsOnBase {};

TEST_F(VarsFrameTest, GridShowsTheRowsAndTheButtonsFollowTheList) {
    Unit length = addUnit("Длина", "м", addDimension(1));
    TVarsFrame frame;
    EXPECT_FALSE(child<QPushButton>(frame, "VarPropsButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(frame, "DimensionsButton")->isEnabled());
    Parsed formula("y=x");
    frame.build(formula.expression, nullptr);
    ASSERT_EQ(child<TIDGrid>(frame, "VarsIDGrid")->RowCount(), 2);
    EXPECT_EQ(child<TIDGrid>(frame, "VarsIDGrid")->CellText(0, 0), "x");

    child<TIDGrid>(frame, "VarsIDGrid")->setCurrentRow(0);
    entries.onEditVariable = [&](EditMode, Variable *&variable) {
        EXPECT_EQ(fieldText(variable->Mark), "x");
        variable->Tie = length.tie;
        return true;
    };
    frame.VarPropsButtonClick();
    EXPECT_EQ(child<TIDGrid>(frame, "VarsIDGrid")->CellText(2, 0), "Длина");
    EXPECT_EQ(child<TIDGrid>(frame, "VarsIDGrid")->CellText(3, 0), "м");

    EXPECT_TRUE(frame.DimensionsButtonClick());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(child<TIDGrid>(frame, "VarsIDGrid")->CellText(2, 1), "Длина");  // y deduced
    EXPECT_FALSE(child<QPushButton>(frame, "DimensionsButton")->isEnabled());
    EXPECT_TRUE(frame.DimensionsChecked());

    frame.clear();
    EXPECT_EQ(child<TIDGrid>(frame, "VarsIDGrid")->RowCount(), 0);
    EXPECT_FALSE(child<QPushButton>(frame, "VarPropsButton")->isEnabled());
}

}  // namespace
}  // namespace tessarin::testing
