// Calculation on the formulas tab and the units tab, the variable buttons and
// the protocol, on a small base of motion formulas in several units.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "app/base_fixture.h"
#include "main/solver_messages.h"

namespace tessarin::testing {
namespace {

// Drives the main window's calculation through a fixture that builds a small base of length and
// time units, one described formula in kilometres and hours and one complex whose variables are
// not described. The tests work the window only through its grids, buttons and actions. They move
// variables between the source and result lists, type values into the sources grid and run the
// calculate action. Then they check the results grid, the messages the recording platform
// collected and the last protocol. Every protocol window must be answered by a dialog driver
// queued before the action that opens it. Parameterised suites cover the report modes, failed
// calculations, the units tab and changing a variable's unit.
constexpr std::array<int8_t, 9> kLength = {1, 0, 0, 0, 0, 0, 0, 0, 0};
// Differs from kLength only in which entry is set, so the two dimension classes built from them
// are distinct and a length unit never converts into a time unit.
constexpr std::array<int8_t, 9> kTime = {0, 0, 1, 0, 0, 0, 0, 0, 0};

// A group with the formula s=v*t (the path in kilometres, the time in hours,
// the speed in the base unit) and a complex F=m*a, a=v/t whose variables are
// not described.
class Calculation : public WindowOnBase {
  protected:
    // Coefficients are relative to the base unit: the metre is 1, the kilometre 1000, the
    // millimetre 0.001 and the hour 3600. A tie pairs a quantity with one of its units and is what
    // a variable carries to say which unit its row shows. The path formula's s uses the kilometre
    // tie and t the hour tie, while v has no tie and so stays in the base unit.
    void SetUp() override {
        WindowOnBase::SetUp();
        DimensionClass *length = addDimension(kLength);
        DimensionClass *time = addDimension(kTime);
        distance = addQuantity("Длина", length);
        duration = addQuantity("Время", time);
        metre = addMeasure("м", "метр", 1, length);
        kilometre = addMeasure("км", "километр", 1000, length);
        Measure *millimetre = addMeasure("мм", "миллиметр", 0.001L, length);
        hour = addMeasure("ч", "час", 3600, time);
        metreTie = addTie(distance, metre);
        kilometreTie = addTie(distance, kilometre);
        // The millimetre gets a tie too, so the units tab lists three length units and a kilometre
        // value is carried into all of them.
        addTie(distance, millimetre);

        mechanics = addGroup("Механика");
        path = addFormula("Путь", "s=v*t", mechanics);
        addVariable("s", "Путь", nullptr, path, kilometreTie);
        hourTie = addTie(duration, hour);
        addVariable("t", "Время", nullptr, path, hourTie);
        // Without a tie this row is neither scaled on the way in nor on the way out, which is why
        // "10" for v reaches the engine unchanged.
        addVariable("v", "Скорость", nullptr, path);
        motion = addComplex("Движение", mechanics);
        // These two formulas share a, so the complex's own split puts F and a among the results
        // and m, t and v among the sources.
        addFormula("Сила", "F=m*a", nullptr, motion);
        addFormula("Ускорение", "a=v/t", nullptr, motion);
        refill();
    }

    // Makes the path formula the current object on the formulas tab; the source and result lists
    // are rebuilt from its stored form s=v*t.
    void showPath() { form->ShowLevel(okGroup, mechanics, path, okFormula); }
    // Makes the motion complex current, which also resets any changed split back to the complex's
    // own one.
    void showMotion() { form->ShowLevel(okGroup, mechanics, motion, okComplex); }

    // Finds the row by the name column. A missing name is recorded as a test failure, and the row
    // number is still returned as the grid gave it.
    static int rowOf(const TIDGrid *grid, const QString &name) {
        const int row = grid->FindRow(kVariableNameColumn, name);
        EXPECT_GE(row, 0) << "no row " << name.toStdString();
        return row;
    }
    // Types into the value column of the sources grid, as the user would before pressing
    // calculate.
    void setValue(const QString &name, const QString &value) {
        ui(form).VarsIDGrid->setCellText(kVariableValueColumn, rowOf(ui(form).VarsIDGrid, name), value);
    }
    // Reads the value column of the results grid. An empty string means the calculation left this
    // result unset.
    QString result(const QString &name) const {
        return ui(form).ResultIDGrid->CellText(kVariableValueColumn, rowOf(ui(form).ResultIDGrid, name));
    }
    // The move button acts on the current row of the sources grid, so the row must be selected
    // before the click.
    void makeResult(const QString &name) {
        ui(form).VarsIDGrid->setCurrentRow(rowOf(ui(form).VarsIDGrid, name));
        form->ToResultSpeedButtonClick();
    }
    // Mirror of makeResult: selects the row in the results grid, then moves it back to the
    // sources.
    void makeSource(const QString &name) {
        ui(form).ResultIDGrid->setCurrentRow(rowOf(ui(form).ResultIDGrid, name));
        form->ToVarsSpeedButtonClick();
    }
    // Drops a result from the results list without adding it to the sources; later tests show the
    // sources unchanged after an exclusion.
    void exclude(const QString &name) {
        ui(form).ResultIDGrid->setCurrentRow(rowOf(ui(form).ResultIDGrid, name));
        form->ExcludeSpeedButtonClick();
    }
    // The formula column of the object currently selected in the objects grid, which shows the
    // solved form while a formula is transposed.
    QString shownFormula() const {
        return ui(form).ObjectsIDGrid->CellText(kObjectFormulaColumn, ui(form).ObjectsIDGrid->CurrentRow());
    }
    QStringList sources() const { return column(ui(form).VarsIDGrid, kVariableNameColumn); }
    QStringList results() const { return column(ui(form).ResultIDGrid, kVariableNameColumn); }
    // The solution of the motion complex for F alone, from m, t and v.
    void solveMotionForForce() {
        showMotion();
        exclude("a");
        setValue("m", "2");
        setValue("v", "10");
        setValue("t", "5");
        form->CalcActionExecute();
    }

    // Handles into the base built by SetUp. Tests use them to add more records and to select
    // objects.
    Quantity *distance, *duration;
    Measure *metre, *kilometre, *hour;
    Tie *metreTie, *kilometreTie, *hourTie;
    Group *mechanics;
    Formula *path;
    Complex *motion;
};

// With the stored formula s=v*t, t is scaled by the hour's 3600 before evaluation and s is divided
// by 1000 for its kilometre row.
TEST_F(Calculation, ValuesGoInBaseUnitsAndResultsComeBackInTheRowsUnit) {
    showPath();
    setValue("v", "10");
    setValue("t", "2");
    form->CalcActionExecute();
    EXPECT_TRUE(platform.messages.empty());
    // 10 m/s for 2 h is 72000 m, shown in km.
    EXPECT_EQ(result("s"), "72");
    // The protocol is asserted first so that the dereferences below cannot run on a missing
    // protocol.
    ASSERT_NE(state(form).LastProtocol(), nullptr);
    // The hour's coefficient reaches the engine with the typed value; the
    // speed in the base unit goes as typed.
    EXPECT_TRUE(state(form).LastProtocol()->Substitution.contains("3600*2"))
        << state(form).LastProtocol()->Substitution.toStdString();
    // If v were scaled as well, the substitution would contain a multiplier in front of 10.
    EXPECT_FALSE(state(form).LastProtocol()->Substitution.contains("*10"));
    // Lines are joined with a carriage return and line feed. Each line carries the variable's
    // description, its name, the typed value and the unit's mark, if the row has one.
    EXPECT_EQ(state(form).LastProtocol()->InitialData, "Время  t = 2  ч\r\nСкорость  v = 10");
    EXPECT_EQ(state(form).LastProtocol()->Answer, "Путь  s = 72 км");
}

// A second click rebuilds the lists from the stored formula; the row then
// shows that formula again, and the calculation parses what the row shows.
TEST_F(Calculation, ASecondClickOnASolvedFormulaCalculatesItsStoredForm) {
    showPath();
    makeSource("s");
    makeResult("v");
    // Transposing is checked first, so the click below has a solved form to undo.
    ASSERT_EQ(shownFormula(), "v=s/t");
    // Clicking the object row again rebuilds both lists from the stored formula, discarding the
    // transposition.
    form->ObjectsIDGridClick();
    EXPECT_FALSE(state(form).Transposed);
    EXPECT_EQ(shownFormula(), "s=v*t");
    EXPECT_EQ(sources(), QStringList({"t", "v"}));
    EXPECT_EQ(results(), QStringList({"s"}));
    setValue("v", "10");
    setValue("t", "2");
    form->CalcActionExecute();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(result("s"), "72");
    // The formula is calculated in its stored form, so nothing is derived.
    EXPECT_TRUE(state(form).LastProtocol()->Derivation.isEmpty());
}

// The unit's coefficient multiplies the whole typed value: 1+1 hours are
// 7200 seconds, and a decimal comma reads as the point.
TEST_F(Calculation, AnExpressionOrACommaValueIsTakenWholeInItsUnit) {
    showPath();
    setValue("v", "10");
    // "1+1" is scaled as one term, 3600*(1+1)=7200 s, so s is again 72000 m or 72 km.
    setValue("t", "1+1");
    form->CalcActionExecute();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(result("s"), "72");
    setValue("v", "-10");
    // 0,5 h is 1800 s, and -10*1800=-18000 m, shown as -18 km. The protocol keeps the value as
    // typed, comma included.
    setValue("t", "0,5");
    form->CalcActionExecute();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(result("s"), "-18");
    EXPECT_EQ(state(form).LastProtocol()->InitialData, "Время  t = 0,5  ч\r\nСкорость  v = -10");
}

// A source left empty is passed to the engine as its own name, so the result is a symbolic
// expression instead of a number.
TEST_F(Calculation, AnEmptyValueLeavesASymbolScaledIntoTheResultsUnit) {
    showPath();
    setValue("t", "2");
    form->CalcActionExecute();
    EXPECT_TRUE(platform.messages.empty());
    // v m/s for 2 h is v*7200 m, a thousandth of that in km.
    EXPECT_EQ(result("s"), "0.001*(v*7200)");
    // The empty value is a symbol in the protocol too, not a number.
    EXPECT_EQ(state(form).LastProtocol()->InitialData, "Время  t = 2  ч\r\nСкорость  v");
}

TEST_F(Calculation, SolvingForAnotherVariableShowsTheSolvedFormulaAndItsDerivation) {
    showPath();
    // Once s is a source the formula has no result left, and the results list is empty until v is
    // moved over.
    makeSource("s");
    EXPECT_TRUE(results().isEmpty());
    makeResult("v");
    EXPECT_TRUE(platform.messages.empty());
    // Transposed marks that the shown formula is a solved form of the stored one, not the stored
    // one itself.
    EXPECT_TRUE(state(form).Transposed);
    EXPECT_EQ(results(), QStringList({"v"}));
    EXPECT_EQ(sources(), QStringList({"s", "t"}));
    const QString solved = shownFormula();
    EXPECT_EQ(solved, "v=s/t");

    // Substitution shows both coefficients: 1000*72 m over 3600*2 s is 72000/7200, so v=10 in the
    // base unit.
    setValue("s", "72");
    setValue("t", "2");
    form->CalcActionExecute();
    EXPECT_EQ(result("v"), "10");
    EXPECT_EQ(state(form).LastProtocol()->Substitution, "v=1000*72/(3600*2)");
    // The formulas section always names the stored formula; only the derivation shows the solved
    // form.
    EXPECT_EQ(state(form).LastProtocol()->Formulas, "Путь  s=v*t");
    EXPECT_EQ(state(form).LastProtocol()->Derivation, solved);
    const QStringList lines = protocolLines(*state(form).LastProtocol());
    // The heading is looked up by text, so the check does not depend on how many lines come before
    // it.
    const qsizetype heading = lines.indexOf("Вывод формул:");
    ASSERT_GE(heading, 0);
    EXPECT_EQ(lines[heading + 1], solved);
}

// A variable the engine cannot isolate becomes a result found numerically:
// the list keeps the stored formula, F9 asks for the values it needs, then
// finds every root, shows the smallest positive one and says so in the protocol.
TEST_F(Calculation, AVariableTheEngineCannotIsolateIsFoundNumerically) {
    // Mode 0 opens no protocol window, so no dialog driver is queued for this test.
    settings(form).ReportMode = 0;
    // x appears only in x*x, so the engine cannot isolate it and falls back to a numeric search.
    Formula *square = addFormula("Квадрат", "y=x*x+z", mechanics);
    form->ShowLevel(okGroup, mechanics, square, okFormula);
    makeSource("y");
    makeResult("x");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(results(), QStringList({"x"}));
    EXPECT_EQ(sources(), QStringList({"y", "z"}));
    // The list keeps the stored formula because no solved form exists to show.
    EXPECT_EQ(shownFormula(), "y=x*x+z");
    EXPECT_TRUE(actions(form).CalcAction->isEnabled());

    setValue("y", "10");
    form->CalcActionExecute();
    // z is still empty. A numeric search needs every other source as a number, so the window only
    // hints which values are missing and leaves x unset.
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Hint);
    EXPECT_EQ(platform.messages[0].text,
              "Переменная x не выражается из формулы и ищется численно. Для этого задайте значения: z");
    EXPECT_EQ(result("x"), "");

    platform.messages.clear();
    setValue("z", "1");
    form->CalcActionExecute();
    EXPECT_TRUE(platform.messages.empty());
    // 10=x*x+1 gives x*x=9, so the roots are -3 and 3. The answer line holds the smallest positive
    // one, and the protocol also lists every root.
    EXPECT_EQ(result("x"), "3");
    const Protocol &protocol = *state(form).LastProtocol();
    EXPECT_EQ(protocol.Derivation, "x найдена численно из соотношения y=x*x+z (значение проверено подстановкой)");
    EXPECT_EQ(protocol.Substitution, "10=x*x+1");
    EXPECT_EQ(protocol.Answer, "x = 3\r\nВсе найденные действительные корни: x = -3; x = 3");
    const QStringList lines = protocolLines(protocol);
    ASSERT_GE(lines.indexOf("Вывод формул:"), 0);

    // No real root: the message, and the result stays empty.
    platform.messages.clear();
    // 10=x*x+20 would need x*x=-10, which has no real root, so an error is reported instead of a
    // hint.
    setValue("z", "20");
    form->CalcActionExecute();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(platform.messages[0].text,
              "Не найдено действительного значения переменной x, при котором выполняется формула y=x*x+z");

    // Another variable can still be made the result, solved from the stored form.
    platform.messages.clear();
    makeSource("x");
    makeResult("z");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(results(), QStringList({"z"}));
    // z can be isolated, and the solved form is built from the stored y=x*x+z.
    EXPECT_EQ(shownFormula(), "z=y-(x*x)");
}

// A root in the row's unit: the time of s = v0*t + a*t^2/2 in hours.
TEST_F(Calculation, ANumericRootComesBackInTheRowsUnit) {
    settings(form).ReportMode = 0;
    // Only t is described, with the hour tie; s, v0 and a have no tie and stay in base units.
    Formula *motionPath = addFormula("Путь при ускорении", "s=v0*t+a*sqr(t)/2", mechanics);
    addVariable("t", "Время", nullptr, motionPath, hourTie);
    refill();
    form->ShowLevel(okGroup, mechanics, motionPath, okFormula);
    makeSource("s");
    makeResult("t");
    // 100=5*t+2*t*t/2 gives t*t+5*t-100=0. Its positive root is (-5+sqrt(425))/2, about 7.8078 s,
    // and that is divided by 3600 for the hour row.
    setValue("s", "100");
    setValue("v0", "5");
    setValue("a", "2");
    form->CalcActionExecute();
    EXPECT_TRUE(platform.messages.empty());
    // 7.80776406404416 s in hours.
    EXPECT_EQ(result("t"), ValueToText(7.80776406404416L / 3600));
}

TEST_F(Calculation, AComplexWithAChangedSplitIsSolvedForTheWantedVariables) {
    showMotion();
    // The complex's own split before any change: both F and a are results.
    EXPECT_EQ(results(), QStringList({"F", "a"}));
    solveMotionForForce();
    EXPECT_TRUE(platform.messages.empty());
    // Excluding a changed the split, so SplitChanged stays set and the complex is solved for the
    // remaining results only.
    EXPECT_TRUE(state(form).SplitChanged);
    EXPECT_EQ(results(), QStringList({"F"}));
    EXPECT_EQ(result("F"), "4");
    EXPECT_EQ(state(form).LastProtocol()->Derivation, "F=m*a  -> a=v/t  => F=m*v/t");
    EXPECT_EQ(state(form).LastProtocol()->Substitution, "F=2*10/5");

    // The split stays changed: the next calculation solves again.
    setValue("v", "20");
    form->CalcActionExecute();
    EXPECT_EQ(result("F"), "8");
}

TEST_F(Calculation, AComplexsFailedSolutionRebuildsItsLists) {
    showMotion();
    // Moving a to the sources leaves a=v/t with every variable a source. The failure shows only
    // when calculating.
    makeSource("a");
    EXPECT_TRUE(state(form).SplitChanged);
    EXPECT_EQ(sources(), QStringList({"a", "m", "t", "v"}));
    setValue("m", "2");
    form->CalcActionExecute();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Все переменные одной из формул являются исходными");
    // After that failure the complex's own split is restored, the typed values are dropped and the
    // complex stays the current object.
    EXPECT_FALSE(state(form).SplitChanged);
    EXPECT_EQ(sources(), QStringList({"m", "t", "v"}));
    EXPECT_EQ(results(), QStringList({"F", "a"}));
    EXPECT_EQ(column(ui(form).VarsIDGrid, kVariableValueColumn), QStringList({"", "", ""}));
    EXPECT_EQ(form->currentObject(), motion);
    EXPECT_NE(state(form).CurrentCollection(), nullptr);
}

// A value the engine cannot read stops the calculation at its row: the
// message of its code, no result changed, no protocol window.
TEST_F(Calculation, AMalformedValueStopsTheCalculationWithTheEnginesMessage) {
    // Mode 3 opens the protocol window after every successful calculation, so each one needs a
    // queued driver. A failing one queues none and must open nothing.
    settings(form).ReportMode = 3;
    showPath();
    setValue("v", "10");
    setValue("t", "2");
    platform.dialogDrivers.push_back([](QDialog &) { return QDialog::Accepted; });
    form->CalcActionExecute();
    ASSERT_EQ(result("s"), "72");

    setValue("t", "1");
    // "2*(3" has an unclosed bracket. t is read before v, so the protocol already holds t when the
    // error stops the work.
    setValue("v", "2*(3");
    form->CalcActionExecute();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(captionOf(platform.messages[0].kind), "Ошибка");
    EXPECT_EQ(platform.messages[0].text, "Число правых и левых скобок не совпадает");
    EXPECT_EQ(result("s"), "72");
    // The protocol got as far as the row before the failing one.
    EXPECT_EQ(state(form).LastProtocol()->InitialData, "Время  t = 1  ч");
    EXPECT_TRUE(state(form).LastProtocol()->Answer.isEmpty());
    // Stays enabled so the partial protocol can still be opened by hand.
    EXPECT_TRUE(actions(form).ReportAction->isEnabled());

    // The same in a complex.
    platform.dialogDrivers.push_back([](QDialog &) { return QDialog::Accepted; });
    solveMotionForForce();
    ASSERT_EQ(result("F"), "4");
    platform.messages.clear();
    // "5)" has an extra closing bracket and fails the same way inside a complex.
    setValue("t", "5)");
    form->CalcActionExecute();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(result("F"), "4");
}

// A failure of the evaluation itself, for a formula and for a complex.
TEST_F(Calculation, ADivisionByZeroStopsTheCalculation) {
    // None of this formula's variables are described, so z=0 reaches the engine as typed and the
    // division fails on evaluation, not on reading.
    Formula *ratio = addFormula("Отношение", "y=x/z", mechanics);
    form->ShowLevel(okGroup, mechanics, ratio, okFormula);
    setValue("x", "1");
    setValue("z", "0");
    form->CalcActionExecute();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Деление на ноль");
    // No earlier calculation had filled y, so the results grid stays empty here rather than
    // keeping an old value.
    EXPECT_TRUE(result("y").isEmpty());
    EXPECT_TRUE(state(form).LastProtocol()->Answer.isEmpty());

    platform.messages.clear();
    showMotion();
    setValue("m", "2");
    setValue("v", "10");
    setValue("t", "0");
    form->CalcActionExecute();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Деление на ноль");
    // Both results of the complex's own split, F and a, stay empty: a=10/0 fails, and F depends on
    // it.
    EXPECT_EQ(column(ui(form).ResultIDGrid, kVariableValueColumn), QStringList({"", ""}));
}

// A stored formula of a complex that does not parse is reported rather than
// left out of the system.
TEST_F(Calculation, AComplexWithABrokenFormulaIsNotCalculated) {
    // "b=(c" never parses. Adding it to the complex makes the whole system fail with the bracket
    // message, and no result is filled.
    addFormula("Испорченная", "b=(c", nullptr, motion);
    showMotion();
    setValue("m", "2");
    setValue("v", "10");
    setValue("t", "5");
    form->CalcActionExecute();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Число правых и левых скобок не совпадает");
    EXPECT_EQ(column(ui(form).ResultIDGrid, kVariableValueColumn), QStringList({"", ""}));
}

TEST_F(Calculation, AValueWithoutAWindows1251FormIsRefused) {
    showPath();
    setValue("v", "10");
    // The appended character has no Windows-1251 form, so the value is refused when it is read and
    // s stays empty.
    setValue("t", "2☃");
    form->CalcActionExecute();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Неверный символ в выражении");
    EXPECT_TRUE(result("s").isEmpty());
}

TEST_F(Calculation, TheProtocolWindowShowsTheWholeSolution) {
    settings(form).ReportMode = 3;
    QStringList shown;
    // Captures the text of the dialog's plain text editor named "Memo", one entry per line, and
    // accepts the dialog.
    const auto readMemo = [&shown](QDialog &dialog) {
        shown = dialog.findChild<QPlainTextEdit *>("Memo")->toPlainText().split('\n');
        return QDialog::Accepted;
    };
    // Before the first calculation there is no protocol to show.
    form->ReportActionExecute();

    showPath();
    setValue("v", "10");
    setValue("t", "2");
    platform.dialogDrivers.push_back(readMemo);
    form->CalcActionExecute();
    // The layout: a title, then headed sections separated by blank lines. "Найти:" names the
    // wanted variable with its row's unit.
    EXPECT_EQ(shown,
              QStringList({"Протокол решения", "", "Исходные данные:", "Время  t = 2  ч", "Скорость  v = 10",
                           "", "Найти:", "Путь  s в км", "", "Расчётные формулы:", "Путь  s=v*t", "",
                           "Подстановка значений:", state(form).LastProtocol()->Substitution, "",
                           "Ответ:", "Путь  s = 72 км"}));
    // 10*3600*2=72000 in base units; the answer divides by 1000 for the kilometre row.
    EXPECT_EQ(state(form).LastProtocol()->Substitution, "s=10*3600*2");

    platform.dialogDrivers.push_back(readMemo);
    solveMotionForForce();
    // The complex's variables have no descriptions or units, so the lines carry only names and
    // values, and the derivation section appears because F was derived.
    EXPECT_EQ(shown, QStringList({"Протокол решения",
                                  "",
                                  "Исходные данные:",
                                  "m = 2",
                                  "t = 5",
                                  "v = 10",
                                  "",
                                  "Найти:",
                                  "F",
                                  "",
                                  "Расчётные формулы:",
                                  "Сила  F=m*a",
                                  "Ускорение  a=v/t",
                                  "",
                                  "Вывод формул:",
                                  "F=m*a  -> a=v/t  => F=m*v/t",
                                  "",
                                  "Подстановка значений:",
                                  "F=2*10/5",
                                  "",
                                  "Ответ:",
                                  "F = 4"}));

    // "&Протокол" shows the last protocol again.
    shown.clear();
    platform.dialogDrivers.push_back(readMemo);
    // Shows the stored protocol again without calculating, so its last line is still the complex's
    // answer.
    form->ReportActionExecute();
    EXPECT_EQ(shown.last(), "F = 4");
}

// Two wanted variables of a complex, each with its own derivation: the
// protocol shows one derivation a line.
TEST_F(Calculation, EachDerivationOfAComplexStandsOnItsOwnLine) {
    // Mode 1 opens the window only after a complex, so exactly one driver is queued for the one
    // calculation below.
    settings(form).ReportMode = 1;
    QStringList shown;
    platform.dialogDrivers.push_back([&shown](QDialog &dialog) {
        shown = dialog.findChild<QPlainTextEdit *>("Memo")->toPlainText().split('\n');
        return QDialog::Accepted;
    });
    showMotion();
    makeSource("F");
    makeResult("m");
    // F becomes a source and m a result, while a keeps its place among the results.
    ASSERT_EQ(sources(), QStringList({"F", "t", "v"}));
    ASSERT_EQ(results(), QStringList({"a", "m"}));
    setValue("F", "4");
    setValue("v", "10");
    setValue("t", "5");
    form->CalcActionExecute();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(result("a"), "2");
    EXPECT_EQ(result("m"), "2");
    // a=10/5=2 needs no derivation beyond its own formula. m=F/a has a replaced by v/t, so
    // m=4/(10/5)=2. The two derivations are joined with a carriage return and line feed.
    EXPECT_EQ(state(form).LastProtocol()->Derivation, "a=v/t\r\nm=F/a  -> a=v/t  => m=F/(v/t)");
    EXPECT_EQ(shown, QStringList({"Протокол решения",
                                  "",
                                  "Исходные данные:",
                                  "F = 4",
                                  "t = 5",
                                  "v = 10",
                                  "",
                                  "Найти:",
                                  "a",
                                  "m",
                                  "",
                                  "Расчётные формулы:",
                                  "Сила  F=m*a",
                                  "Ускорение  a=v/t",
                                  "",
                                  "Вывод формул:",
                                  "a=v/t",
                                  "m=F/a  -> a=v/t  => m=F/(v/t)",
                                  "",
                                  "Подстановка значений:",
                                  "a=10/5",
                                  "m=4/(10/5)",
                                  "",
                                  "Ответ:",
                                  "a = 2",
                                  "m = 2"}));
}

// A calculation that fails opens no protocol window, whatever the mode (the
// recording platform fails the test on a dialog nobody expects), and leaves
// the results of the last good calculation; "&Протокол" then shows the
// protocol as far as it got.
class FailedCalculation : public Calculation, public ::testing::WithParamInterface<uint8_t> {
  protected:
    // Runs a calculation that succeeds and opens the protocol window once.
    void calculateWithProtocol() {
        // Set by the driver only when a dialog is actually shown, so the assertions below prove
        // the window opened.
        bool opened = false;
        platform.dialogDrivers.push_back([&opened](QDialog &) {
            opened = true;
            return QDialog::Accepted;
        });
        form->CalcActionExecute();
        ASSERT_TRUE(platform.messages.empty());
        ASSERT_TRUE(opened);
    }
    // Expects exactly one division-by-zero message and clears the list so later checks start from
    // empty. No driver is queued, so a protocol window here would fail the test.
    void expectDivisionByZeroWithoutWindow() {
        form->CalcActionExecute();
        ASSERT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(platform.messages[0].text, "Деление на ноль");
        platform.messages.clear();
    }
    // Opens the last protocol through the action itself and returns its lines. The action must be
    // enabled even after a failed calculation.
    QStringList reportShown() {
        QStringList shown;
        platform.dialogDrivers.push_back([&shown](QDialog &dialog) {
            shown = dialog.findChild<QPlainTextEdit *>("Memo")->toPlainText().split('\n');
            return QDialog::Accepted;
        });
        EXPECT_TRUE(actions(form).ReportAction->isEnabled());
        actions(form).ReportAction->trigger();
        return shown;
    }
};

TEST_P(FailedCalculation, OfASolvedFormulaOpensNoProtocolAndKeepsTheResult) {
    // Modes 2 and 3 both open the protocol after a solved formula, so the first calculation must
    // show a window.
    settings(form).ReportMode = GetParam();
    Formula *product = addFormula("Произведение", "x=y*z", mechanics);
    form->ShowLevel(okGroup, mechanics, product, okFormula);
    makeSource("x");
    makeResult("y");
    // The solved form y=x/z is what fails below, not the stored x=y*z.
    ASSERT_EQ(shownFormula(), "y=x/z");
    setValue("x", "6");
    setValue("z", "3");
    calculateWithProtocol();
    ASSERT_EQ(result("y"), "2");

    setValue("z", "0");
    expectDivisionByZeroWithoutWindow();
    // The failure leaves the result of the previous good calculation in place.
    EXPECT_EQ(result("y"), "2");
    // The failed protocol has every section up to the substitution y=6/0. The answer section is
    // present but empty.
    EXPECT_EQ(reportShown(), QStringList({"Протокол решения",
                                          "",
                                          "Исходные данные:",
                                          "x = 6",
                                          "z = 0",
                                          "",
                                          "Найти:",
                                          "y",
                                          "",
                                          "Расчётные формулы:",
                                          "Произведение  x=y*z",
                                          "",
                                          "Вывод формул:",
                                          "y=x/z",
                                          "",
                                          "Подстановка значений:",
                                          "y=6/0",
                                          "",
                                          "Ответ:",
                                          ""}));
}

TEST_P(FailedCalculation, OfAComplexOpensNoProtocolAndKeepsTheResults) {
    settings(form).ReportMode = GetParam();
    showMotion();
    // a is excluded, so this calculation uses the changed split and derives F=m*v/t.
    exclude("a");
    setValue("m", "2");
    setValue("v", "10");
    setValue("t", "5");
    calculateWithProtocol();
    ASSERT_EQ(result("F"), "4");

    setValue("t", "0");
    expectDivisionByZeroWithoutWindow();
    EXPECT_EQ(result("F"), "4");
    EXPECT_EQ(reportShown(), QStringList({"Протокол решения",
                                          "",
                                          "Исходные данные:",
                                          "m = 2",
                                          "t = 0",
                                          "v = 10",
                                          "",
                                          "Найти:",
                                          "F",
                                          "",
                                          "Расчётные формулы:",
                                          "Сила  F=m*a",
                                          "Ускорение  a=v/t",
                                          "",
                                          "Вывод формул:",
                                          "F=m*a  -> a=v/t  => F=m*v/t",
                                          "",
                                          "Подстановка значений:",
                                          "F=2*10/0",
                                          "",
                                          "Ответ:",
                                          ""}));

    // The same with the complex's own split: both results stay.
    showMotion();
    setValue("m", "2");
    setValue("v", "10");
    setValue("t", "5");
    calculateWithProtocol();
    ASSERT_EQ(column(ui(form).ResultIDGrid, kVariableValueColumn), QStringList({"4", "2"}));
    setValue("t", "0");
    expectDivisionByZeroWithoutWindow();
    // Neither F nor a is overwritten by the failed calculation.
    EXPECT_EQ(column(ui(form).ResultIDGrid, kVariableValueColumn), QStringList({"4", "2"}));
}

// Only the modes that open the protocol after both a solved formula and a complex;
// calculateWithProtocol needs a window in both tests.
INSTANTIATE_TEST_SUITE_P(Modes, FailedCalculation, ::testing::Values(uint8_t{2}, uint8_t{3}));

// One report mode with whether a window is expected after calculating the stored formula, a solved
// formula and a complex.
struct ReportModeCase {
    uint8_t mode;
    bool afterStoredFormula, afterSolvedFormula, afterComplex;
};

class ReportModes : public Calculation, public ::testing::WithParamInterface<ReportModeCase> {};

// Which calculations open the protocol window by themselves.
TEST_P(ReportModes, OpenTheProtocolWindowAfterTheirCalculations) {
    const ReportModeCase c = GetParam();
    settings(form).ReportMode = c.mode;
    QStringList opened;
    // One answer for each window expected; a window more fails as unexpected,
    // one fewer leaves an answer unused.
    const int expected = int{c.afterStoredFormula} + int{c.afterSolvedFormula} + int{c.afterComplex};
    for (int i = 0; i < expected; ++i)
        platform.dialogDrivers.push_back([&opened](QDialog &dialog) {
            opened << dialog.windowTitle();
            return QDialog::Accepted;
        });
    // Tells whether any window opened since the last check and empties the record, so each step is
    // judged on its own.
    const auto openedNow = [&opened] {
        const bool any = !opened.isEmpty();
        opened.clear();
        return any;
    };

    showPath();
    setValue("v", "10");
    setValue("t", "2");
    form->CalcActionExecute();
    EXPECT_EQ(openedNow(), c.afterStoredFormula);

    // The same formula, now transposed to v=s/t, counts as a solved formula for the report mode.
    makeSource("s");
    makeResult("v");
    setValue("s", "72");
    setValue("t", "2");
    form->CalcActionExecute();
    EXPECT_EQ(openedNow(), c.afterSolvedFormula);

    showMotion();
    // With no values typed the complex still calculates symbolically, so the window rule is tested
    // without any error.
    form->CalcActionExecute();
    EXPECT_EQ(openedNow(), c.afterComplex);
    EXPECT_TRUE(platform.messages.empty());
}

// Each mode adds one more kind of calculation to the previous one: nothing, then complexes, then
// solved formulas, then the stored formula too.
INSTANTIATE_TEST_SUITE_P(Modes, ReportModes,
                         ::testing::Values(ReportModeCase{0, false, false, false},
                                           ReportModeCase{1, false, false, true},
                                           ReportModeCase{2, false, true, true},
                                           ReportModeCase{3, true, true, true}));

// ---------------------------------------------------------------- units tab

class UnitsTab : public Calculation {
  protected:
    void SetUp() override {
        Calculation::SetUp();
        // Switches to the units tab and selects the length quantity, so the units grid lists m, km
        // and mm.
        form->MeasureActionExecute();
        ui(form).QuantityIDComboBox->setSelectedID(distance);
        form->QuantityIDComboBoxChange();
    }
    int rowOfUnit(const QString &mark) const {
        return ui(form).MeasuresIDGrid->FindRow(kMeasureMarkColumn, mark);
    }
    // The row is made current before typing: the conversion starts from the current row.
    void typeIn(const QString &mark, const QString &value) {
        ui(form).MeasuresIDGrid->setCurrentRow(rowOfUnit(mark));
        ui(form).MeasuresIDGrid->setCellText(kMeasureValueColumn, rowOfUnit(mark), value);
    }
    QString valueIn(const QString &mark) const {
        return ui(form).MeasuresIDGrid->CellText(kMeasureValueColumn, rowOfUnit(mark));
    }
};

// The calculate action works on the units tab as well.
TEST_F(UnitsTab, AValueIsCarriedIntoEveryOtherUnit) {
    EXPECT_TRUE(actions(form).CalcAction->isEnabled());
    typeIn("км", "1");
    form->CalcActionExecute();
    // 1 km is 1000 m through the kilometre's 1000, and 1000/0.001 gives 1000000 mm.
    EXPECT_EQ(valueIn("мм"), "1000000");
    EXPECT_EQ(valueIn("м"), "1000");
    EXPECT_EQ(valueIn("км"), "1");
    // The units tab keeps no protocol.
    EXPECT_EQ(state(form).LastProtocol(), nullptr);
}

class UnitsTabRefusing : public UnitsTab, public ::testing::WithParamInterface<const char *> {};

// The refused input stays where it was typed, the other units show 0, and no message is shown.
TEST_P(UnitsTabRefusing, ConvertsNothing) {
    typeIn("км", GetParam());
    form->CalcActionExecute();
    EXPECT_EQ(valueIn("мм"), "0");
    EXPECT_EQ(valueIn("м"), "0");
    EXPECT_EQ(valueIn("км"), GetParam());
    EXPECT_TRUE(platform.messages.empty());
}

// Zero, a negative number, text and an empty cell are all refused.
INSTANTIATE_TEST_SUITE_P(Values, UnitsTabRefusing, ::testing::Values("0", "-1", "abc", ""));

// ---------------------------------------------------------------- unit of a variable

struct UnitChangeCase {
    // What is typed in the x row before the unit change.
    const char *value;
    // What the edit dialog answers. When true, the dialog also swaps the variable's tie to the
    // kilometre.
    bool accepted;
    const char *shownValue;
    const char *shownUnit;
};

class VariableUnitChange : public Calculation, public ::testing::WithParamInterface<UnitChangeCase> {};

// The row's value is converted from the old tie's unit to the new one once the dialog accepts.
TEST_P(VariableUnitChange, CarriesTheShownValueIntoTheNewUnit) {
    const UnitChangeCase c = GetParam();
    Formula *scale = addFormula("Масштаб", "y=2*x", mechanics);
    Variable *x = addVariable("x", "Отрезок", nullptr, scale, metreTie);
    form->ShowLevel(okGroup, mechanics, scale, okFormula);
    const int row = rowOf(ui(form).VarsIDGrid, "x");
    ui(form).VarsIDGrid->setCurrentRow(row);
    ui(form).VarsIDGrid->setCellText(kVariableValueColumn, row, c.value);
    Variable *edited = nullptr;
    EditMode mode = EditMode::Create;
    // Stands in for the variable edit dialog and records which variable and mode it was given.
    editors.onEditVariable = [&](EditMode m, Variable *&variable) {
        edited = variable;
        mode = m;
        if (c.accepted) variable->Tie = kilometreTie;
        return c.accepted;
    };
    form->ChangeVariableUnit(ui(form).VarsIDGrid);
    EXPECT_EQ(edited, x);
    EXPECT_EQ(mode, EditMode::Add);
    EXPECT_EQ(ui(form).VarsIDGrid->CellText(kVariableValueColumn, row), c.shownValue);
    EXPECT_EQ(ui(form).VarsIDGrid->CellText(kVariableUnitColumn, row), c.shownUnit);
}

// 5 m is 0.005 km. An empty value becomes x itself and an expression is kept whole, both scaled by
// 0.001. A refused dialog leaves value and unit untouched.
INSTANTIATE_TEST_SUITE_P(Cases, VariableUnitChange,
                         ::testing::Values(UnitChangeCase{"5", true, "0.005", "км"},
                                           UnitChangeCase{"", true, "0.001*(x)", "км"},
                                           UnitChangeCase{"2+y", true, "0.001*(2+y)", "км"},
                                           UnitChangeCase{"5", false, "5", "м"}));

// The dialog may replace the variable's tie and free the old one, or have
// the lists rebuilt; the conversion relies on neither.
TEST_F(Calculation, ChangingTheUnitSurvivesWhatTheDialogDoes) {
    Formula *scale = addFormula("Масштаб", "y=2*x", mechanics);
    // Made with newRecord and not added to the base, so the dialog below can free it without the
    // base holding it.
    auto *loose = newRecord<Tie>(okTie);  // a tie that no base holds
    loose->Quantity = distance;
    loose->Measure = kilometre;
    addVariable("x", "Отрезок", nullptr, scale, loose);
    form->ShowLevel(okGroup, mechanics, scale, okFormula);
    const int row = rowOf(ui(form).VarsIDGrid, "x");
    ui(form).VarsIDGrid->setCurrentRow(row);
    ui(form).VarsIDGrid->setCellText(kVariableValueColumn, row, "3");
    editors.onEditVariable = [this](EditMode, Variable *&variable) {
        void *old = variable->Tie;
        // The old tie is freed inside the dialog, yet the row still converts 3 km into 3000 m.
        DisposeObject(&old);
        variable->Tie = metreTie;
        return true;
    };
    form->ChangeVariableUnit(ui(form).VarsIDGrid);
    EXPECT_EQ(ui(form).VarsIDGrid->CellText(kVariableValueColumn, row), "3000");
    EXPECT_EQ(ui(form).VarsIDGrid->CellText(kVariableUnitColumn, row), "м");

    editors.onEditVariable = [this](EditMode, Variable *&variable) {
        variable->Tie = kilometreTie;
        // The dialog replaces the lists with the complex's. After it returns the value is not
        // written into any row, so every value cell stays empty.
        showMotion();
        return true;
    };
    form->ChangeVariableUnit(ui(form).VarsIDGrid);
    EXPECT_EQ(column(ui(form).VarsIDGrid, kVariableValueColumn), QStringList({"", "", ""}));
}

TEST_F(Calculation, ChangingTheUnitOfARowWithoutAVariableAsksNothing) {
    showMotion();
    // The complex's variables have no records, so this row has no Variable to edit, and the typed
    // value is left as it is.
    ui(form).VarsIDGrid->setCurrentRow(0);
    ui(form).VarsIDGrid->setCellText(kVariableValueColumn, 0, "5");
    // No answer is set: the recording editors fail the test if asked.
    form->ChangeVariableUnit(ui(form).VarsIDGrid);
    EXPECT_EQ(ui(form).VarsIDGrid->CellText(kVariableValueColumn, 0), "5");
}

// ---------------------------------------------------------------- variable buttons

TEST_F(Calculation, AFormulaCalculatesOnlyWithItsOneResult) {
    showPath();
    // Button states are only recomputed by RefreshCommands, so it is called before reading them.
    form->RefreshCommands();
    EXPECT_TRUE(actions(form).CalcAction->isEnabled());
    EXPECT_FALSE(ui(form).ExcludeSpeedButton->isEnabled());
    makeSource("s");
    // Without a result the formula cannot be calculated, and with an empty results list there is
    // nothing to move back.
    EXPECT_FALSE(actions(form).CalcAction->isEnabled());
    EXPECT_FALSE(ui(form).ToVarsSpeedButton->isEnabled());
    // The excluding button belongs to complexes; a formula ignores it.
    form->ExcludeSpeedButtonClick();
    EXPECT_EQ(sources(), QStringList({"s", "t", "v"}));
    // Without a result there is nothing to calculate and no protocol is begun.
    form->CalcActionExecute();
    EXPECT_EQ(state(form).LastProtocol(), nullptr);
    // Selecting a source alone does not update the buttons; the refresh after it does.
    ui(form).VarsIDGrid->setCurrentRow(rowOf(ui(form).VarsIDGrid, "t"));
    form->RefreshCommands();
    EXPECT_TRUE(ui(form).ToResultSpeedButton->isEnabled());
    makeResult("t");
    EXPECT_TRUE(actions(form).CalcAction->isEnabled());
    // A formula takes exactly one result, so the button that adds another is disabled once t is
    // the result.
    EXPECT_FALSE(ui(form).ToResultSpeedButton->isEnabled());
}

TEST_F(Calculation, TheButtonsMoveAComplexsVariablesBetweenTheLists) {
    showMotion();
    EXPECT_FALSE(state(form).SplitChanged);
    // In a complex any number of variables may be results; t joins F and a.
    makeResult("t");
    EXPECT_TRUE(state(form).SplitChanged);
    EXPECT_EQ(sources(), QStringList({"m", "v"}));
    EXPECT_EQ(results(), QStringList({"F", "a", "t"}));
    makeSource("F");
    EXPECT_EQ(sources(), QStringList({"F", "m", "v"}));
    EXPECT_EQ(results(), QStringList({"a", "t"}));
    exclude("a");
    // Excluding a removes it from the results without adding it to the sources.
    EXPECT_EQ(sources(), QStringList({"F", "m", "v"}));
    EXPECT_EQ(results(), QStringList({"t"}));
    // Excluding the last result leaves nothing to find.
    exclude("t");
    EXPECT_FALSE(actions(form).CalcAction->isEnabled());
    EXPECT_FALSE(ui(form).ExcludeSpeedButton->isEnabled());
    // Clicking the complex again restores its own split.
    form->ObjectsIDGridClick();
    EXPECT_FALSE(state(form).SplitChanged);
    EXPECT_EQ(results(), QStringList({"F", "a"}));
}

// With F given and a excluded, m is solved from F=m*a with a=v/t: m=4/(10/5)=2.
TEST_F(Calculation, AComplexSolvedTheOtherWayRound) {
    showMotion();
    makeSource("F");
    exclude("a");
    makeResult("m");
    setValue("F", "4");
    setValue("v", "10");
    setValue("t", "5");
    form->CalcActionExecute();
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(result("m"), "2");
}

// A source that shows a constant's fixed value is not the user's to solve
// for; an editable source of the same complex is.
TEST_F(Calculation, AComplexsFixedConstantRowCannotBecomeAResult) {
    // A third dimension class, so the constant's unit differs from the length and time units.
    DimensionClass *acceleration = addDimension({1, 0, -2, 0, 0, 0, 0, 0, 0});
    Tie *metric = addTie(addQuantity("Ускорение", acceleration),
                         addMeasure("м/с^2", "метр на секунду в квадрате", 1, acceleration));
    addConstant("g", "Ускорение свободного падения", 9.80665L, metric);
    Complex *fall = addComplex("Падение", mechanics);
    addFormula("Вес", "P=m*g", nullptr, fall);
    addFormula("Масса", "m=r*w", nullptr, fall);
    // Describing g in the complex with the constant's tie makes its source row show the constant's
    // fixed value.
    addVariable("g", "Ускорение свободного падения", fall, nullptr, metric);
    form->ShowLevel(okGroup, mechanics, fall, okComplex);
    ASSERT_EQ(sources(), QStringList({"g", "r", "w"}));
    ASSERT_EQ(results(), QStringList({"P", "m"}));
    ASSERT_EQ(ui(form).VarsIDGrid->CellText(kVariableValueColumn, rowOf(ui(form).VarsIDGrid, "g")),
              "9.80665");

    struct Case {
        const char *source;
        bool editable;
    };
    // w and r are ordinary sources and editable; g shows the constant and is not, and only the
    // editable rows enable the move-to-results button.
    for (const Case &c : {Case{"w", true}, Case{"g", false}, Case{"r", true}}) {
        SCOPED_TRACE(c.source);
        ui(form).VarsIDGrid->setCurrentRow(rowOf(ui(form).VarsIDGrid, c.source));
        form->VarsIDGridClick();
        EXPECT_EQ(ui(form).VarsIDGrid->RowEdited(ui(form).VarsIDGrid->CurrentRow()), c.editable);
        EXPECT_EQ(ui(form).ToResultSpeedButton->isEnabled(), c.editable);
        // The other two buttons follow the results, not the source row.
        EXPECT_TRUE(ui(form).ToVarsSpeedButton->isEnabled());
        EXPECT_TRUE(ui(form).ExcludeSpeedButton->isEnabled());
    }
}

// Another tab destroys the parsed formula; back on the formulas tab, F9
// calculates the solved form that the list still shows.
TEST_F(Calculation, ASolvedFormulaIsCalculatedAfterAVisitToAnotherTab) {
    // A key click goes to the active window, so the form must be active before F9 is sent.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    struct Case {
        const char *away;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"the units tab chosen", [this] { ui(form).PageControl->setCurrentIndex(kMeasuresPage); }},
        {"the constants tab from the menu", [this] { actions(form).ConstantsAction->trigger(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.away);
        showPath();
        makeSource("s");
        makeResult("v");
        ASSERT_EQ(shownFormula(), "v=s/t");
        setValue("s", "72");
        setValue("t", "2");
        c.leave();
        ASSERT_NE(ui(form).PageControl->currentIndex(), kFormulasPage);
        // Leaving the formulas tab discards the parsed expression. The calculation below must
        // rebuild it from the shown form.
        EXPECT_EQ(state(form).CurrentExpression(), nullptr);
        ui(form).PageControl->setCurrentIndex(kFormulasPage);
        EXPECT_EQ(shownFormula(), "v=s/t");
        EXPECT_EQ(results(), QStringList({"v"}));
        ASSERT_TRUE(actions(form).CalcAction->isEnabled());

        // F9 must reach the calculate action through the window, not through a direct call.
        QTest::keyClick(form.get(), Qt::Key_F9);
        EXPECT_TRUE(platform.messages.empty());
        EXPECT_EQ(result("v"), "10");
        ASSERT_NE(state(form).LastProtocol(), nullptr);
        // The same numbers as the direct solved-formula calculation: 1000*72/(3600*2)=10.
        EXPECT_EQ(state(form).LastProtocol()->Substitution, "v=1000*72/(3600*2)");
        EXPECT_EQ(state(form).LastProtocol()->Derivation, "v=s/t");
        EXPECT_EQ(state(form).LastProtocol()->Answer, "Скорость  v = 10");
    }
}

TEST(SolverMessages, CodesReadAsTheirTexts) {
    // SolverMessage maps the engine's error codes to the texts shown in the messages.
    EXPECT_EQ(SolverMessage(1), "Пустое выражение");
    EXPECT_EQ(SolverMessage(29), "Деление на ноль");
    EXPECT_EQ(SolverMessage(46), "Все переменные одной из формул являются исходными");
    // A code the table does not know still says what it is.
    EXPECT_TRUE(SolverMessage(47).contains("47"));
    EXPECT_TRUE(SolverMessage(0).contains("0"));
}

}  // namespace
}  // namespace tessarin::testing
