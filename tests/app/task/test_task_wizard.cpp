// The task wizard, first without its window: choosing formulas, task names and
// linking, the value lists and the calculation with its protocol, on a small
// base of motion formulas.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "app/base_fixture.h"
#include "main/solver_messages.h"
#include "task/task_form.h"
#include "task/task_model.h"

// Names and texts read as text in a failure.
inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tessarin::testing {
namespace {

// The three arrays differ, so each quantity below gets its own dimension class; kSpeed equals
// kLength minus kTime element by element, and the link tests rely on a time and a length having
// different classes.
constexpr std::array<int8_t, 9> kLength = {1, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<int8_t, 9> kTime = {0, 0, 1, 0, 0, 0, 0, 0, 0};
constexpr std::array<int8_t, 9> kSpeed = {1, 0, -1, 0, 0, 0, 0, 0, 0};

// The complex "Падение" (h=g*t*t/2, v=g*t, all variables described, g the
// constant of the base), then two plain formulas: "Скорость тела" v=a*t in
// m/s and s, and "Путь" s=v*t in km, km/h and hours.
class TaskWizard : public WindowOnBase {
  protected:
    // The base is filled before the model is built: the fall complex with its four described
    // variables, then the speed and path formulas in the group "Механика".
    void SetUp() override {
        WindowOnBase::SetUp();
        DimensionClass *length = addDimension(kLength);
        DimensionClass *time = addDimension(kTime);
        DimensionClass *speed = addDimension(kSpeed);
        Quantity *distance = addQuantity("Длина", length);
        Quantity *duration = addQuantity("Время", time);
        Quantity *velocity = addQuantity("Скорость", speed);
        // Each measure has a factor: 1 for м, с and м/с, 1000 for км, 3600 for ч and 1000/3600
        // (about 0.2778) for км/ч. The protocol's substitution s=v*3600*0.5 shows these factors
        // converting between the measures of one quantity.
        Tie *metre = addTie(distance, addMeasure("м", "метр", 1, length));
        Tie *kilometre = addTie(distance, addMeasure("км", "километр", 1000, length));
        Tie *second = addTie(duration, addMeasure("с", "секунда", 1, time));
        Tie *hour = addTie(duration, addMeasure("ч", "час", 3600, time));
        Tie *metresPerSecond = addTie(velocity, addMeasure("м/с", "метр в секунду", 1, speed));
        Tie *kilometresPerHour =
            addTie(velocity, addMeasure("км/ч", "километр в час", 1000.0L / 3600, speed));
        // The constant g has no group; the fall's variable g shares its description and has no
        // tie, which is what step 3 shows as a fixed value of 9.80665.
        addConstant("g", "Ускорение свободного падения", 9.80665L, nullptr);

        Group *mechanics = addGroup("Механика");
        fall = addComplex("Падение", mechanics);
        addFormula("Высота падения", "h=g*t*t/2", nullptr, fall);
        addFormula("Скорость падения", "v=g*t", nullptr, fall);
        // Every variable here has a tie except g; the speed formula's a is given no variable at
        // all, so its link row has no description.
        addVariable("h", "Высота", fall, nullptr, metre);
        addVariable("g", "Ускорение свободного падения", fall, nullptr);
        addVariable("t", "Время падения", fall, nullptr, second);
        addVariable("v", "Скорость в конце падения", fall, nullptr, metresPerSecond);

        speedFormula = addFormula("Скорость тела", "v=a*t", mechanics);
        addVariable("v", "Скорость", nullptr, speedFormula, metresPerSecond);
        addVariable("t", "Время разгона", nullptr, speedFormula, second);
        pathFormula = addFormula("Путь", "s=v*t", mechanics);
        addVariable("s", "Путь", nullptr, pathFormula, kilometre);
        addVariable("v", "Скорость", nullptr, pathFormula, kilometresPerHour);
        addVariable("t", "Время", nullptr, pathFormula, hour);
        // FormCreate builds step 1's list from the base as it is now, so it has to come after the
        // additions; tests that add objects later call it again.
        model.FormCreate();
    }

    // Finds an object's row in step 1's list by pointer; an absent object fails the test and gives
    // -1.
    int formulaRow(const void *object) const {
        for (size_t row = 0; row < model.formulas().size(); ++row)
            if (model.formulas()[row].object == object) return static_cast<int>(row);
        ADD_FAILURE() << "the formula list lacks an object";
        return -1;
    }
    // Chooses the objects and goes on to step 2.
    void link(std::initializer_list<const void *> objects) {
        // toggleFormula flips a row's mark, so an object named twice would end up unchosen.
        for (const void *object : objects) model.toggleFormula(formulaRow(object));
        // forward returns false both when it is refused and when it moves from step 1 to step 2,
        // so the step is asserted on its own. The ASSERT leaves only this helper, not the calling
        // test.
        EXPECT_FALSE(model.forward());
        ASSERT_EQ(model.step(), kLinkStep);
    }
    QStringList taskNames() const {
        QStringList names;
        // Task names in link-row order, which is how the expectations below compare them.
        for (const TaskLinkRow &row : model.links()) names << row.taskName;
        return names;
    }
    // indexOf gives the first row with the name, which matters once linking has given several rows
    // one name; an absent name is reported and yields -1.
    int linkRow(const QString &taskName) const {
        const QStringList names = taskNames();
        EXPECT_TRUE(names.contains(taskName)) << taskName.toStdString();
        return static_cast<int>(names.indexOf(taskName));
    }
    void chooseLinks(const QStringList &names) {
        // Each call flips a mark, so naming a row that is already chosen unchooses it.
        for (const QString &name : names) model.toggleLink(linkRow(name));
    }
    // Row names of a value list, in list order, for comparing sources and results as a whole.
    static QStringList names(const std::vector<TaskValueRow> &rows) {
        QStringList list;
        for (const TaskValueRow &row : rows) list << row.texts.name;
        return list;
    }
    // Looks the name up in the current source list, which changes as rows move between sources and
    // results.
    int sourceRow(const QString &name) const {
        const qsizetype row = names(model.sources()).indexOf(name);
        EXPECT_GE(row, 0) << "no source " << name.toStdString();
        return static_cast<int>(row);
    }
    int resultRow(const QString &name) const {
        const qsizetype row = names(model.results()).indexOf(name);
        EXPECT_GE(row, 0) << "no result " << name.toStdString();
        return static_cast<int>(row);
    }
    // The result's value as the list shows it, a text formatted by the model.
    QString result(const QString &name) const {
        return model.results()[static_cast<size_t>(resultRow(name))].texts.value;
    }
    void setValue(const QString &name, const QString &value) { model.setSourceValue(sourceRow(name), value); }

    // Base objects kept from SetUp to find their rows by pointer.
    Complex *fall;
    Formula *speedFormula, *pathFormula;
    // The wizard's model, driven directly; the window tests drive a form instead.
    TaskModel model;
};

// The complex comes first, with an empty formula text, and the two free formulas follow it.
TEST_F(TaskWizard, TheListShowsComplexesThenFreeFormulasAndForwardWaitsForAChoice) {
    ASSERT_EQ(model.formulas().size(), 3u);
    EXPECT_EQ(model.formulas()[0].kind, okComplex);
    EXPECT_EQ(model.formulas()[0].description, "Падение");
    EXPECT_TRUE(model.formulas()[0].formula.isEmpty());
    EXPECT_EQ(model.formulas()[1].object, speedFormula);
    EXPECT_EQ(model.formulas()[2].formula, "s=v*t");
    EXPECT_EQ(model.step(), kChooseStep);
    EXPECT_FALSE(model.forwardEnabled());
    EXPECT_FALSE(model.backEnabled());

    // Marking row 1 and then unmarking it brings the count back to zero, which disables forward
    // again.
    model.toggleFormula(1);
    EXPECT_TRUE(model.forwardEnabled());
    model.toggleFormula(1);
    EXPECT_EQ(model.CheckedFormulas(), 0);
    EXPECT_FALSE(model.forwardEnabled());
    // A stray click on the disabled button stays on step 1.
    EXPECT_FALSE(model.forward());
    EXPECT_EQ(model.step(), kChooseStep);
}

// With speed first, v and t are taken, so the path formula's v and t become v1 and t1. Its text is
// rewritten the same way: s=v*t becomes s=v1*t1.
TEST_F(TaskWizard, EqualNamesOfTwoFormulasStayApartUntilLinked) {
    link({speedFormula, pathFormula});
    EXPECT_EQ(taskNames(), QStringList({"v", "a", "t", "s", "v1", "t1"}));
    EXPECT_EQ(model.taskFormulas(), QStringList({"v=a*t", "s=v1*t1"}));
    // Each row tells where its variable comes from.
    const TaskLinkRow &renamed = model.links()[4];
    EXPECT_EQ(renamed.variableDescription, "Скорость");
    EXPECT_EQ(renamed.ownerDescription, "Путь");
    EXPECT_EQ(renamed.formula, "s=v*t");
    EXPECT_TRUE(model.links()[1].variableDescription.isEmpty());  // a is not described

    // forward also returns false when it moves on to step 3; only then does the button read
    // "Готово".
    EXPECT_FALSE(model.forward());
    EXPECT_EQ(model.step(), kValuesStep);
    EXPECT_EQ(model.forwardCaption(), "Готово");
    EXPECT_EQ(model.forwardHelpContext(), kOkButtonContext);
    // In the unlinked system the left-hand sides s and v are the results, and everything else is a
    // source; both lists are expected in name order.
    EXPECT_EQ(names(model.sources()), QStringList({"a", "t", "t1", "v1"}));
    EXPECT_EQ(names(model.results()), QStringList({"s", "v"}));
    // results()[0] is s, so its unit is the path formula's km.
    EXPECT_EQ(model.results()[0].texts.unit, "км");
}

TEST_F(TaskWizard, LinkingSpeedsInDifferentUnitsMakesThemOneVariable) {
    link({speedFormula, pathFormula});
    // The link button needs at least two chosen rows: it is disabled with none and enabled after
    // two.
    EXPECT_FALSE(model.linkEnabled());
    chooseLinks({"v", "v1"});
    EXPECT_TRUE(model.linkEnabled());
    // A successful link returns no text and clears every mark.
    EXPECT_EQ(model.link(), std::nullopt);
    EXPECT_EQ(model.CheckedLinks(), 0);
    // The linked rows take the name of the row highest in the list: v1 becomes v. In the next link
    // t1 is chosen first, yet t wins.
    EXPECT_EQ(taskNames(), QStringList({"v", "a", "t", "s", "v", "t1"}));
    EXPECT_EQ(model.taskFormulas(), QStringList({"v=a*t", "s=v*t1"}));

    // Linking a third row into the pair renames every row of the pair.
    chooseLinks({"t1", "t"});
    // t1 and t are linked the same way, so both formulas now share v and t.
    EXPECT_EQ(model.link(), std::nullopt);
    EXPECT_EQ(taskNames(), QStringList({"v", "a", "t", "s", "v", "t"}));

    // After the two links only a and t are left as sources, while s and v remain results.
    model.forward();
    EXPECT_EQ(names(model.sources()), QStringList({"a", "t"}));
    EXPECT_EQ(names(model.results()), QStringList({"s", "v"}));
    // The first row of a name describes it in step 3.
    EXPECT_EQ(model.sources()[1].texts.description, "Время разгона");
    EXPECT_EQ(model.sources()[1].texts.unit, "с");
}

// Rows linked before are one variable: when one of them joins another
// variable, all of them take its name, since the system knows no other.
TEST_F(TaskWizard, LinkingOneRowOfALinkedVariableRenamesAllItsRows) {
    // The names start as h, g, t, v, v1, a, t1, s, v2, t2. Linking t1 with t2 makes both t1, the
    // name of the higher row.
    link({fall, speedFormula, pathFormula});
    chooseLinks({"t1", "t2"});
    ASSERT_EQ(model.link(), std::nullopt);
    EXPECT_EQ(taskNames(), QStringList({"h", "g", "t", "v", "v1", "a", "t1", "s", "v2", "t1"}));
    // Row 2 is the fall's t and row 9 is the path's former t2. Linking them renames row 6 as well,
    // since it already shares that variable.
    model.toggleLink(2);  // t
    model.toggleLink(9);  // the second t1
    ASSERT_EQ(model.link(), std::nullopt);
    EXPECT_EQ(taskNames(), QStringList({"h", "g", "t", "v", "v1", "a", "t", "s", "v2", "t"}));
    EXPECT_EQ(model.taskFormulas(), QStringList({"h=g*t*t/2", "v=g*t", "v1=a*t", "s=v2*t"}));
    model.forward();
    // v2 was never linked, so it stays a source of s=v2*t, next to a, g and t.
    EXPECT_EQ(names(model.sources()), QStringList({"a", "g", "t", "v2"}));
}

TEST_F(TaskWizard, LinkingASpeedWithALengthIsRefusedAndRenamesNothing) {
    link({speedFormula, pathFormula});
    // t (a time) first, then s (a length), then t1: t loses its mark when
    // examined, s stops the link, s and t1 keep theirs.
    chooseLinks({"t", "s", "t1"});
    // The refusal comes back as text and renames nothing.
    EXPECT_EQ(model.link(), QString("У переменных \"t\" и \"s\" не совпадают размерности"));
    EXPECT_EQ(taskNames(), QStringList({"v", "a", "t", "s", "v1", "t1"}));
    EXPECT_EQ(model.taskFormulas(), QStringList({"v=a*t", "s=v1*t1"}));
    std::vector<bool> marks;
    for (const TaskLinkRow &row : model.links()) marks.push_back(row.chosen);
    // Only s and t1 keep their marks, which gives a count of 2.
    EXPECT_EQ(marks, std::vector<bool>({false, false, false, true, false, true}));
    EXPECT_EQ(model.CheckedLinks(), 2);
    // An undescribed variable has no dimension: linking it with a speed is refused too.
    model.toggleLink(linkRow("s"));
    model.toggleLink(linkRow("t1"));
    chooseLinks({"v", "a"});
    EXPECT_EQ(model.link(), QString("У переменных \"v\" и \"a\" не совпадают размерности"));
}

// A name already in the list gets the first free suffix; a suffixed name
// also avoids the formula's own names, or x would merge with the formula's x1.
TEST_F(TaskWizard, TaskNamesTakeTheFirstFreeSuffix) {
    // fall takes h, g, t and v. speed's v and t become v1 and t1, and path's v and t become v2 and
    // t2, each the first suffix still free.
    link({fall, speedFormula, pathFormula});
    EXPECT_EQ(taskNames(), QStringList({"h", "g", "t", "v", "v1", "a", "t1", "s", "v2", "t2"}));
    EXPECT_EQ(model.taskFormulas(), QStringList({"h=g*t*t/2", "v=g*t", "v1=a*t1", "s=v2*t2"}));
    EXPECT_EQ(model.links()[0].ownerDescription, "Падение");
    EXPECT_TRUE(model.links()[0].formula.isEmpty());

    // Back to step 1. The new objects only appear after FormCreate rebuilds the list.
    model.back();
    Complex *twice = addComplex("Удвоение", nullptr);
    addFormula("Икс", "x=2*t", nullptr, twice);
    Formula *sum = addFormula("Сумма", "y=x+x1", nullptr);
    model.FormCreate();
    link({sum, twice});
    // The complex comes first, giving x and t. Then sum gets y; its x cannot become x1, which is
    // sum's own name, so it becomes x2, while its x1 is unused and keeps its name.
    EXPECT_EQ(taskNames(), QStringList({"x", "t", "y", "x2", "x1"}));
    EXPECT_EQ(model.taskFormulas(), QStringList({"x=2*t", "y=x2+x1"}));
    // With y, y1 and y3 taken, the first free suffix is 2.
    EXPECT_EQ(TaskModel::UniqueLinkName("y", {"y", "y1", "y3"}), "y2");
}

TEST_F(TaskWizard, BackToStep2KeepsTheLinksAndBackToStep1StartsAnew) {
    link({speedFormula, pathFormula});
    chooseLinks({"v", "v1"});
    // v and v1 become one variable before going to step 3 and back.
    model.link();
    model.forward();
    model.back();
    EXPECT_EQ(model.step(), kLinkStep);
    EXPECT_EQ(model.forwardCaption(), "Далее >>");
    // Going back from step 3 empties the value lists, and forward builds them again from the
    // links.
    EXPECT_TRUE(model.sources().empty());
    EXPECT_EQ(taskNames(), QStringList({"v", "a", "t", "s", "v", "t1"}));
    model.forward();
    EXPECT_EQ(names(model.results()), QStringList({"s", "v"}));

    // Going back from step 2 to step 1 drops the links and the task formulas; only the formula
    // marks stay.
    model.back();
    model.back();
    EXPECT_EQ(model.step(), kChooseStep);
    EXPECT_FALSE(model.backEnabled());
    EXPECT_TRUE(model.links().empty());
    EXPECT_TRUE(model.taskFormulas().isEmpty());
    // The choice stays; the links start again from the formulas.
    model.forward();
    // The links are rebuilt from the formulas, so v1 and t1 have their suffixes again.
    EXPECT_EQ(taskNames(), QStringList({"v", "a", "t", "s", "v1", "t1"}));
}

TEST_F(TaskWizard, AConstantDescribedByItsNameShowsItsValueFixed) {
    link({fall});
    model.forward();
    ASSERT_EQ(names(model.sources()), QStringList({"g", "t"}));
    // g is first in name order and takes the constant's value, printed as 9.80665.
    const TaskValueRow &g = model.sources()[0];
    EXPECT_EQ(g.texts.value, "9.80665");
    EXPECT_FALSE(g.editable);
    // Setting a value on a row that is not editable leaves its value as it was.
    model.setSourceValue(0, "10");
    EXPECT_EQ(model.sources()[0].texts.value, "9.80665");
    EXPECT_TRUE(model.sources()[1].editable);
}

TEST_F(TaskWizard, OneTaskGivesItsWholeProtocol) {
    // How far a body falls in 2 s, and how fast it then is, in km/h.
    link({fall, pathFormula});
    chooseLinks({"v", "v1"});
    ASSERT_EQ(model.link(), std::nullopt);
    model.forward();
    EXPECT_EQ(names(model.sources()), QStringList({"g", "t", "t1"}));
    EXPECT_EQ(names(model.results()), QStringList({"h", "s", "v"}));
    setValue("t", "2");
    // The value is typed with a comma. The protocol's source data keeps it as typed, while the
    // substitution shows it as 0.5.
    setValue("t1", "0,5");
    EXPECT_EQ(model.calculate(), 0);
    EXPECT_TRUE(model.Calculated());
    // h=9.80665*2*2/2 = 19.6133 m and v=9.80665*2 = 19.6133 m/s. For s, v is converted to km/h,
    // 19.6133*3.6 = 70.60788, and times 0.5 h gives 35.30394 km.
    EXPECT_EQ(result("h"), "19.6133");
    EXPECT_EQ(result("v"), "19.6133");
    EXPECT_EQ(result("s"), "35.30394");
    ASSERT_NE(model.TaskProtocol(), nullptr);
    EXPECT_EQ(protocolLines(*model.TaskProtocol()).join("\n"),
              QString("Протокол решения\n"
                      "\n"
                      "Исходные данные:\n"
                      "Ускорение свободного падения  g = 9.80665\n"
                      "Время падения  t = 2  с\n"
                      "Время  t1 = 0,5  ч\n"
                      "\n"
                      "Найти:\n"
                      "Высота  h в м\n"
                      "Путь  s в км\n"
                      "Скорость в конце падения  v в м/с\n"
                      "\n"
                      "Расчётные формулы:\n"
                      "Высота падения  h=g*t*t/2\n"
                      "Скорость падения  v=g*t\n"
                      "Путь  s=v*t\n"
                      "\n"
                      "Подстановка значений:\n"
                      "h=9.80665*2*2/2\n"
                      "v=9.80665*2\n"
                      "s=v*3600*0.5\n"
                      "\n"
                      "Ответ:\n"
                      "Высота  h = 19.6133 м\n"
                      "Путь  s = 35.30394 км\n"
                      "Скорость в конце падения  v = 19.6133 м/с"));
}

// v is linked with v1 and t with t1, so the system is v=a*t and s=v*t, with s in km and t in
// seconds.
TEST_F(TaskWizard, AChangedSplitIsSolvedAndEveryCalculationStartsFromTheLinkedSystem) {
    link({speedFormula, pathFormula});
    chooseLinks({"v", "v1"});
    model.link();
    chooseLinks({"t", "t1"});
    model.link();
    model.forward();
    // Find the acceleration from the path: s and t given.
    model.toSources(resultRow("s"));
    model.toResult(sourceRow("a"));
    model.exclude(resultRow("v"));
    EXPECT_TRUE(model.SplitChanged());
    EXPECT_EQ(names(model.sources()), QStringList({"s", "t"}));
    EXPECT_EQ(names(model.results()), QStringList({"a"}));
    setValue("s", "0.01");
    setValue("t", "2");
    ASSERT_EQ(model.calculate(), 0);
    // s=0.01 km is 10 m, and a = s/t/t = 10/2/2 = 2.5. The derivation records how a was expressed
    // through s.
    EXPECT_EQ(result("a"), "2.5");
    EXPECT_EQ(model.TaskProtocol()->Derivation, "a=v/t  -> v=s/t  => a=s/t/t");
    // Other values give another answer: the first ones did not stay in the system.
    setValue("s", "0.02");
    // Changing a value clears the calculated state. The second answer, 20/2/2 = 5, shows that the
    // first values were not kept in the system.
    EXPECT_FALSE(model.Calculated());
    ASSERT_EQ(model.calculate(), 0);
    EXPECT_EQ(result("a"), "5");
    // The system stays as linked: back and forward again show its own split.
    model.back();
    model.forward();
    EXPECT_FALSE(model.SplitChanged());
    EXPECT_EQ(model.taskFormulas(), QStringList({"v=a*t", "s=v*t"}));
    EXPECT_EQ(names(model.sources()), QStringList({"a", "t"}));
    EXPECT_EQ(names(model.results()), QStringList({"s", "v"}));
    setValue("a", "5");
    setValue("t", "2");
    ASSERT_EQ(model.calculate(), 0);
    // a=5 and t=2 give v=10 m/s, and s=10*2 = 20 m = 0.02 km. With the split as linked, there is
    // no derivation.
    EXPECT_EQ(result("v"), "10");
    EXPECT_EQ(result("s"), "0.02");
    EXPECT_TRUE(model.TaskProtocol()->Derivation.isEmpty());
}

// The time from the path and the acceleration: v=a*t and s=v*t give no
// formula for t, so the system is solved numerically and the protocol says so.
TEST_F(TaskWizard, ASystemTheEngineCannotSolveIsSolvedNumerically) {
    link({speedFormula, pathFormula});
    chooseLinks({"v", "v1"});
    model.link();
    chooseLinks({"t", "t1"});
    model.link();
    model.forward();
    model.toSources(resultRow("s"));
    model.toResult(sourceRow("t"));
    // a and s are the sources and t and v the results; that split has no explicit formula for t.
    EXPECT_EQ(names(model.sources()), QStringList({"a", "s"}));
    EXPECT_EQ(names(model.results()), QStringList({"t", "v"}));
    setValue("a", "2");
    setValue("s", "0.032");  // 32 m = a*t*t: t = 4 s, v = 8 m/s
    ASSERT_EQ(model.calculate(), 0) << model.numericFailure().toStdString();
    EXPECT_EQ(result("t"), "4");
    EXPECT_EQ(result("v"), "8");
    EXPECT_EQ(model.TaskProtocol()->Derivation,
              "Система не решается в явном виде и решена численно (метод Ньютона); "
              "решение проверено подстановкой во все формулы");

    // No real solution: the reason, and no value.
    setValue("a", "-2");
    // With a negative acceleration s=a*t*t has no real root, so calculate returns kNumericFailure
    // and numericFailure holds the reason.
    EXPECT_EQ(model.calculate(), TaskModel::kNumericFailure);
    EXPECT_EQ(model.numericFailure(), "Численное решение системы не найдено: метод Ньютона не сошёлся "
                                      "ни из одного начального приближения");
}

TEST_F(TaskWizard, FailuresKeepTheWizardAndTheValues) {
    link({speedFormula, pathFormula});
    model.forward();
    // A value the engine cannot read.
    setValue("a", "2*-3");
    // A value that cannot be read gives a nonzero code. The typed text stays in the list and the
    // task is not marked calculated.
    const uint16_t syntax = model.calculate();
    EXPECT_NE(syntax, 0);
    EXPECT_FALSE(model.Calculated());
    EXPECT_EQ(model.sources()[static_cast<size_t>(sourceRow("a"))].texts.value, "2*-3");
    // The rows before the failing one are in the protocol.
    EXPECT_TRUE(model.TaskProtocol()->Answer.isEmpty());

    // All variables of v=a*t given: the system cannot be solved; the split
    // stays changed, so "Готово" tries it again rather than calculating
    // another split than the lists show.
    setValue("a", "2");
    // Moving v to the sources with a=2 and v=3 gives a formula whose variables are all given,
    // which is code 46.
    model.toSources(resultRow("v"));
    setValue("v", "3");
    EXPECT_EQ(model.calculate(), 46);
    EXPECT_EQ(SolverMessage(46), "Все переменные одной из формул являются исходными");
    EXPECT_TRUE(model.SplitChanged());
    EXPECT_EQ(model.sources()[static_cast<size_t>(sourceRow("v"))].texts.value, "3");
    // The split is still the changed one, so a second try gives the same code.
    EXPECT_EQ(model.calculate(), 46);

    // A typed character that the engine has no byte for.
    model.toResult(sourceRow("v"));
    setValue("a", "2€");
    EXPECT_EQ(model.calculate(), 2);
}

TEST_F(TaskWizard, AFormulaThatDoesNotParseAddsNoVariables) {
    // The formula is missing its closing parenthesis, so it contributes no link rows; the speed
    // formula alone still lets forward go on.
    Formula *broken = addFormula("Сломанная", "y=sin(x", nullptr);
    model.FormCreate();
    link({broken, speedFormula});
    EXPECT_EQ(taskNames(), QStringList({"v", "a", "t"}));
    EXPECT_TRUE(model.forwardEnabled());
    model.forward();
    setValue("a", "2");
    setValue("t", "3");
    ASSERT_EQ(model.calculate(), 0);
    EXPECT_EQ(result("v"), "6");
    // Its line is still among the chosen formulas.
    EXPECT_EQ(model.TaskProtocol()->Formulas, "Скорость тела  v=a*t\r\nСломанная  y=sin(x");
}

// ---------------------------------------------------------------- the window

// The window over the same base, driven as the user drives it: a click on a
// mark cell, the buttons, values typed into the grid.
class TaskWindow : public TaskWizard {
  protected:
    // The wizard's controls, found by their names.
    struct Controls {
        // The field names match the object names that controls() looks up.
        QTabWidget *PageControl;
        TIDGrid *FormulesIDGrid, *LinksIDGrid, *VarsIDGrid, *ResultIDGrid;
        QToolButton *LinkSpeedButton, *ToResultSpeedButton, *ToVarsSpeedButton, *ExcludeSpeedButton,
            *CalcSpeedButton;
        QPushButton *ForwardButton, *BackButton, *CancelButton, *HelpButton;
    };
    template <typename Control>
    static Control *find(const QDialog &dialog, const char *name) {
        // findChild searches every descendant by object name; a control that is not found is
        // reported with that name.
        auto *control = dialog.findChild<Control *>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // The controls are looked up again at each call, so helpers can take the form alone.
    static Controls controls(const QDialog &task) {
        return {find<QTabWidget>(task, "PageControl"),
                find<TIDGrid>(task, "FormulesIDGrid"),
                find<TIDGrid>(task, "LinksIDGrid"),
                find<TIDGrid>(task, "VarsIDGrid"),
                find<TIDGrid>(task, "ResultIDGrid"),
                find<QToolButton>(task, "LinkSpeedButton"),
                find<QToolButton>(task, "ToResultSpeedButton"),
                find<QToolButton>(task, "ToVarsSpeedButton"),
                find<QToolButton>(task, "ExcludeSpeedButton"),
                find<QToolButton>(task, "CalcSpeedButton"),
                find<QPushButton>(task, "ForwardButton"),
                find<QPushButton>(task, "BackButton"),
                find<QPushButton>(task, "CancelButton"),
                find<QPushButton>(task, "HelpButton")};
    }
    // The grid's click acts on the current cell, so the row and column are set before OnClick is
    // emitted. A click on another column chooses nothing.
    static void clickMark(TIDGrid *grid, int column, int row) {
        grid->setCurrentRow(row);
        grid->setCurrentColumn(column);
        emit grid->OnClick();
    }
    // The row whose cell in the given column holds the text; -1 is reported.
    static int gridRow(const TIDGrid *grid, int column, const QString &text) {
        const int row = grid->FindRow(column, text);
        EXPECT_GE(row, 0) << "no row " << text.toStdString();
        return row;
    }
    // Writes into column 2 (value) of the row whose column 0 (name) holds the name.
    static void type(TIDGrid *grid, const QString &name, const QString &value) {
        grid->SetEditText(2, gridRow(grid, 0, name), value);
    }
    // One entry per tab, in tab order; each step shows exactly one tab.
    static QList<bool> visibleTabs(const TTaskForm &task) {
        QList<bool> tabs;
        for (int index = 0; index < controls(task).PageControl->count(); ++index)
            tabs << controls(task).PageControl->isTabVisible(index);
        return tabs;
    }
    // Chooses the speed formula and goes on to step 3.
    void toValues(TTaskForm &task) {
        // Marks the speed formula in column 1, the mark column of the formula grid.
        clickMark(controls(task).FormulesIDGrid, 1,
                  gridRow(controls(task).FormulesIDGrid, 2, "Скорость тела"));
        // Two clicks: from step 1 to step 2, then on to step 3 without linking anything.
        controls(task).ForwardButton->click();
        controls(task).ForwardButton->click();
    }
};

TEST_F(TaskWindow, TheStepsShowOneTabAtATimeAndTheButtonsFollowTheRules) {
    TTaskForm task;
    EXPECT_EQ(task.windowTitle(), "Решение задачи");
    EXPECT_EQ(visibleTabs(task), QList<bool>({true, false, false}));
    EXPECT_EQ(controls(task).PageControl->tabText(0), "Выбор исходных формул. Шаг 1 из 3");
    EXPECT_FALSE(controls(task).ForwardButton->isEnabled());
    EXPECT_FALSE(controls(task).BackButton->isEnabled());
    // Column 0 shows the object's kind and column 1 its mark.
    EXPECT_EQ(controls(task).FormulesIDGrid->CellImage(0, 0), okComplex);
    EXPECT_EQ(controls(task).FormulesIDGrid->CellImage(1, 0), kNotChosenMark);

    // A click elsewhere than on the mark chooses nothing.
    controls(task).FormulesIDGrid->setCurrentColumn(2);
    emit controls(task).FormulesIDGrid->OnClick();
    EXPECT_FALSE(controls(task).ForwardButton->isEnabled());
    clickMark(controls(task).FormulesIDGrid, 1, gridRow(controls(task).FormulesIDGrid, 2, "Скорость тела"));
    clickMark(controls(task).FormulesIDGrid, 1, gridRow(controls(task).FormulesIDGrid, 2, "Путь"));
    EXPECT_EQ(controls(task).FormulesIDGrid->CellImage(1, gridRow(controls(task).FormulesIDGrid, 2, "Путь")),
              kChosenMark);
    ASSERT_TRUE(controls(task).ForwardButton->isEnabled());

    controls(task).ForwardButton->click();
    EXPECT_EQ(visibleTabs(task), QList<bool>({false, true, false}));
    EXPECT_TRUE(controls(task).BackButton->isEnabled());
    EXPECT_FALSE(controls(task).LinkSpeedButton->isEnabled());
    // In the link grid, column 2 is the task name and column 3 the owner; row 4 is the path's
    // renamed v.
    EXPECT_EQ(controls(task).LinksIDGrid->CellText(2, 4), "v1");
    EXPECT_EQ(controls(task).LinksIDGrid->CellText(3, 4), "Путь");
    clickMark(controls(task).LinksIDGrid, 0, gridRow(controls(task).LinksIDGrid, 2, "t"));
    clickMark(controls(task).LinksIDGrid, 0, gridRow(controls(task).LinksIDGrid, 2, "s"));
    ASSERT_TRUE(controls(task).LinkSpeedButton->isEnabled());
    controls(task).LinkSpeedButton->click();
    // The refused link reaches the user as one error message carrying the model's text.
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(platform.messages[0].text, "У переменных \"t\" и \"s\" не совпадают размерности");
    // t lost its mark on the way, s kept its own.
    EXPECT_EQ(controls(task).LinksIDGrid->CellImage(0, gridRow(controls(task).LinksIDGrid, 2, "t")),
              kNotChosenMark);
    EXPECT_EQ(controls(task).LinksIDGrid->CellImage(0, gridRow(controls(task).LinksIDGrid, 2, "s")),
              kChosenMark);
    EXPECT_FALSE(controls(task).LinkSpeedButton->isEnabled());

    controls(task).ForwardButton->click();
    EXPECT_EQ(visibleTabs(task), QList<bool>({false, false, true}));
    EXPECT_EQ(controls(task).ForwardButton->text(), "Готово");
    EXPECT_EQ(helpContextOf(controls(task).ForwardButton), 1);
    EXPECT_TRUE(controls(task).ToVarsSpeedButton->isEnabled());
    // With row 0 current, the first exclude removes s and the second removes v, emptying the
    // results, which disables both buttons.
    controls(task).ResultIDGrid->setCurrentRow(0);
    controls(task).ExcludeSpeedButton->click();
    controls(task).ExcludeSpeedButton->click();
    EXPECT_EQ(controls(task).ResultIDGrid->RowCount(), 0);
    EXPECT_FALSE(controls(task).ToVarsSpeedButton->isEnabled());
    EXPECT_FALSE(controls(task).ExcludeSpeedButton->isEnabled());

    // Step 3 back to step 2 restores the "Далее >>" caption; going back again reaches step 1 and
    // empties the link grid.
    controls(task).BackButton->click();
    EXPECT_EQ(controls(task).ForwardButton->text(), "Далее >>");
    EXPECT_EQ(helpContextOf(controls(task).ForwardButton), 48);
    controls(task).BackButton->click();
    EXPECT_EQ(visibleTabs(task), QList<bool>({true, false, false}));
    EXPECT_EQ(controls(task).LinksIDGrid->RowCount(), 0);
    EXPECT_FALSE(controls(task).BackButton->isEnabled());
    controls(task).HelpButton->click();
    EXPECT_EQ(platform.helpShown, QStringList({"topic:Task_Command"}));
}

TEST_F(TaskWindow, DoneCalculatesAndShowsTheProtocolAndAFailureBringsTheWizardBack) {
    QStringList protocol;
    // The platform hands each modal dialog to the next driver, in the order they are queued.
    platform.dialogDrivers.push_back([this](QDialog &dialog) {
        auto &task = dynamic_cast<TTaskForm &>(dialog);
        toValues(task);
        // The value cannot be read, so "Готово" fails and shows an error message.
        type(controls(task).VarsIDGrid, "a", "2*-3");
        type(controls(task).VarsIDGrid, "t", "3");
        controls(task).ForwardButton->click();
        return dialog.result();
    });
    // The wizard is shown a second time after the failure and keeps step 3 and the typed values.
    platform.dialogDrivers.push_back([this](QDialog &dialog) {
        auto &task = dynamic_cast<TTaskForm &>(dialog);
        // Back on step 3 as it was left, with the message shown meanwhile.
        EXPECT_EQ(platform.messages.size(), 1u);
        EXPECT_EQ(visibleTabs(task), QList<bool>({false, false, true}));
        EXPECT_EQ(controls(task).VarsIDGrid->CellText(2, gridRow(controls(task).VarsIDGrid, 0, "a")), "2*-3");
        type(controls(task).VarsIDGrid, "a", "2");
        controls(task).ForwardButton->click();
        return dialog.result();
    });
    // The third modal is the protocol; its text is taken from the Memo control.
    platform.dialogDrivers.push_back([&protocol](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Протокол решения");
        protocol = dialog.findChild<QPlainTextEdit *>("Memo")->toPlainText().split('\n');
        return int(QDialog::Accepted);
    });
    settings(form).ReportMode = 0;  // the wizard's protocol opens whatever the mode
    actions(form).TaskAction->trigger();
    // All three drivers were used: the wizard twice and the protocol once.
    EXPECT_TRUE(platform.dialogDrivers.empty());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    // a=2 and t=3 give v=2*3=6 m/s, and the protocol names t by the speed formula's description.
    EXPECT_TRUE(protocol.contains("Скорость  v = 6 м/с")) << protocol.join('\n').toStdString();
    EXPECT_TRUE(protocol.contains("Время разгона  t = 3  с"));
}

TEST_F(TaskWindow, CancelLeavesAtOnceAndACalculatedTaskIsNotCalculatedAgain) {
    // The driver returns Rejected right away, which is how the cancelled wizard ends; no message
    // and no protocol follow.
    platform.dialogDrivers.push_back([this](QDialog &dialog) {
        toValues(dynamic_cast<TTaskForm &>(dialog));
        return int(QDialog::Rejected);
    });
    actions(form).TaskAction->trigger();
    EXPECT_TRUE(platform.dialogDrivers.empty());
    EXPECT_TRUE(platform.messages.empty());

    QString answer;
    platform.dialogDrivers.push_back([this](QDialog &dialog) {
        auto &task = dynamic_cast<TTaskForm &>(dialog);
        toValues(task);
        type(controls(task).VarsIDGrid, "a", "2");
        type(controls(task).VarsIDGrid, "t", "3");
        // The calculate button fills the result grid; column 2 of row 0 holds v's value.
        controls(task).CalcSpeedButton->click();
        EXPECT_EQ(controls(task).ResultIDGrid->CellText(2, 0), "6");
        controls(task).ForwardButton->click();
        return dialog.result();
    });
    platform.dialogDrivers.push_back([&answer](QDialog &dialog) {
        // The last line of the protocol text is its answer line.
        answer = dialog.findChild<QPlainTextEdit *>("Memo")->toPlainText().split('\n').last();
        return int(QDialog::Accepted);
    });
    actions(form).TaskAction->trigger();
    EXPECT_EQ(answer, "Скорость  v = 6 м/с");
    EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace tessarin::testing
