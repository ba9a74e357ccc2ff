// The formula and complex dialogs: the variable list that belongs to the
// text as it stands, the OK rules and their moments, the formula grid and
// its hand-over, and the keypad dialog's text.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "app/editors_fixture.h"
#include "controls/idcontrols.h"
#include "editors/complex_props.h"
#include "editors/complex_props_form.h"
#include "editors/formula_props.h"
#include "editors/formula_props_form.h"
#include "editors/vars_frame.h"
#include "engine/engine.h"
#include "main/solver_messages.h"

namespace tessarin::testing {
namespace {

class FormulaEditorTest : public EditorsOnBase {
  protected:
    VariableList list;
    RowsOf<VariableList> rows{list};

    QStringList marks() const {
        QStringList texts;
        for (Variable *record : list.records()) texts << fieldText(record->Mark);
        return texts;
    }
    Variable *row(const char *mark) const {
        for (Variable *record : list.records())
            if (fieldText(record->Mark) == QString::fromUtf8(mark)) return record;
        ADD_FAILURE() << "no row " << mark;
        return nullptr;
    }
    // The engine's message for a text it refuses.
    static QString refusal(const char *text) { return SolverMessage(engine::parse(text).code); }
};

// ---- formula ----

TEST_F(FormulaEditorTest, AnOpenedFormulaHasItsListUntilItsTextChanges) {
    Formula *stored = addFormula("Скорость", "v=s/t", nullptr);
    FormulaProps props(rows);
    props.Load(*stored);
    EXPECT_EQ(marks(), QStringList({"s", "t", "v"}));
    EXPECT_TRUE(props.ListBuilt());
    EXPECT_FALSE(props.VarsButtonEnabled());
    EXPECT_EQ(props.source(), stored);

    props.setContent(QStringLiteral("v=s/t+"));
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(props.ListBuilt());
    EXPECT_TRUE(props.VarsButtonEnabled());
    EXPECT_EQ(props.expression(), nullptr);
    EXPECT_STREQ(stored->Content, "v=s/t") << "the stored formula changed";
}

TEST_F(FormulaEditorTest, ARefusedTextGetsTheEnginesMessageAndNoList) {
    FormulaProps props(rows);
    auto formula = tessarin::newRecord<Formula>();
    props.Load(*formula);
    EXPECT_FALSE(props.ListBuilt()) << "an empty text builds nothing";
    EXPECT_TRUE(platform.messages.empty());

    props.setContent(QStringLiteral("a=(b"));
    EXPECT_FALSE(props.buildList());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(platform.messages[0].text, refusal("a=(b"));
    EXPECT_FALSE(props.ListBuilt());
    EXPECT_EQ(list.count(), 0);

    props.setContent(QStringLiteral("a=b+c"));
    EXPECT_TRUE(props.buildList());
    EXPECT_EQ(marks(), QStringList({"a", "b", "c"}));
}

TEST_F(FormulaEditorTest, FormulaOKNeedsDescriptionAndTextEachCutToItsField) {
    const struct {
        QString description, content;
        int keptDescription, keptContent;
        bool ok;
    } cases[] = {
        {"", "", 0, 0, false},
        {"Путь", "", 4, 0, false},
        {"", "s=v*t", 0, 5, false},
        {"Путь", "s=v*t", 4, 5, true},
        {QString(200, u'п'), QString(300, u'x'), 127, 255, true},
    };
    for (const auto &c : cases) {
        FormulaProps props(rows);
        props.setDescription(c.description);
        props.setContent(c.content);
        EXPECT_EQ(props.description(), c.description.left(c.keptDescription));
        EXPECT_EQ(props.content(), c.content.left(c.keptContent));
        EXPECT_EQ(props.OKEnabled(), c.ok) << c.description.toStdString() << " " << c.content.toStdString();
    }
}

TEST_F(FormulaEditorTest, FormulaFormEntersTheKeypadsTextOnlyOnOK) {
    Picture *picture = addPicture();
    Formula *stored = addFormula("Скорость", "v=s/t", nullptr, nullptr, picture);
    TFormulaPropsForm form;
    form.Load(*stored);
    auto *content = form.findChild<QLineEdit *>(QStringLiteral("ContentLabeledEdit"));
    auto *vars = form.findChild<QPushButton *>(QStringLiteral("VarsButton"));
    auto *keypad = form.findChild<QToolButton *>(QStringLiteral("FormulaSpeedButton"));
    ASSERT_TRUE(content && vars && keypad);
    EXPECT_EQ(keypad->toolTip(), QStringLiteral("Ввод формулы"));
    EXPECT_EQ(content->text(), QStringLiteral("v=s/t"));
    EXPECT_FALSE(vars->isEnabled());
    EXPECT_EQ(form.varsFrame().list().count(), 3);
    ASSERT_NE(form.picture(), nullptr);
    EXPECT_NE(form.picture(), picture) << "the frame holds a copy";

    platform.dialogDrivers.push_back([](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(QStringLiteral("x=1"));
        return int(QDialog::Rejected);
    });
    keypad->click();
    EXPECT_EQ(content->text(), QStringLiteral("v=s/t"));
    EXPECT_FALSE(vars->isEnabled());

    platform.dialogDrivers.push_back([](QDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("Edit"));
        EXPECT_EQ(edit->text(), QStringLiteral("v=s/t"));
        edit->setText(QStringLiteral("v=s/(t+t0)"));
        return int(QDialog::Accepted);
    });
    keypad->click();
    EXPECT_EQ(form.model().content(), QStringLiteral("v=s/(t+t0)"));
    EXPECT_TRUE(vars->isEnabled()) << "the keypad's text is an edit of the formula text";
    EXPECT_EQ(form.varsFrame().list().count(), 0);
    vars->click();
    EXPECT_EQ(form.varsFrame().list().count(), 4);
    EXPECT_FALSE(vars->isEnabled());

    form.findChild<QPushButton *>(QStringLiteral("HelpButton"))->click();
    EXPECT_EQ(platform.helpShown, QStringList{QStringLiteral("topic:Formula_Edit")});
}

// ---- complex ----

TEST_F(FormulaEditorTest, AnOpenedComplexListsItsFormulasAndTheirVariables) {
    Complex *complex = addComplex("Равномерное движение", nullptr);
    addFormula("Путь", "s=v*t", nullptr, complex);
    addFormula("Скорость", "v=a*t", nullptr, complex);
    ComplexProps props(rows);
    props.Load(*complex);
    ASSERT_EQ(props.rows().size(), 2u);
    EXPECT_EQ(props.rows()[0].description, QStringLiteral("Путь"));
    EXPECT_EQ(props.rows()[1].content, QStringLiteral("v=a*t"));
    EXPECT_EQ(marks(), QStringList({"a", "s", "t", "v"}));
    EXPECT_TRUE(props.ListBuilt());
    EXPECT_TRUE(props.OKEnabled());
}

TEST_F(FormulaEditorTest, ComplexOKFollowsDescriptionAndHandOversNotRowButtons) {
    auto complex = tessarin::newRecord<Complex>();
    ComplexProps props(rows);
    props.Load(*complex);
    EXPECT_FALSE(props.OKEnabled());
    props.setDescription(QStringLiteral("Система"));
    EXPECT_FALSE(props.OKEnabled()) << "no rows";
    props.addRow();
    EXPECT_FALSE(props.OKEnabled()) << "adding a row alone does not evaluate the rule";
    props.handOver(ComplexProps::kContentColumn, 0, QStringLiteral("a=b"));
    EXPECT_TRUE(props.OKEnabled());
    props.deleteRow(0);
    EXPECT_TRUE(props.OKEnabled()) << "deleting a row alone does not evaluate the rule";
    props.setDescription(QStringLiteral("Система уравнений"));
    EXPECT_FALSE(props.OKEnabled());
}

TEST_F(FormulaEditorTest, AnyChangeOfTheFormulasMakesTheListStaleAndTheRebuildKeepsDescriptions) {
    Complex *complex = addComplex("Движение", nullptr);
    addFormula("Путь", "s=v*t", nullptr, complex);
    ComplexProps props(rows);
    props.Load(*complex);
    setFieldText(row("s")->Description, QStringLiteral("Путь, описанный в окне"));

    const struct {
        const char *change;
        std::function<void()> make;
    } changes[] = {
        {"hand-over", [&] { props.handOver(ComplexProps::kContentColumn, 0, QStringLiteral("s=v*t+s0")); }},
        {"add", [&] { props.addRow(); }},
        {"keypad", [&] { props.enterFormula(1, QStringLiteral("v=a*t")); }},
        {"delete", [&] { props.deleteRow(1); }},
    };
    for (const auto &c : changes) {
        props.buildList();  // the row added last is empty until the keypad fills it
        c.make();
        EXPECT_FALSE(props.ListBuilt()) << c.change;
        EXPECT_TRUE(props.VarsButtonEnabled()) << c.change;
        EXPECT_GT(list.count(), 0) << c.change << ": the stale list stays on show";
        if (props.rows().back().content.isEmpty()) continue;
        ASSERT_TRUE(props.buildList()) << c.change;
        EXPECT_EQ(fieldText(row("s")->Description), QStringLiteral("Путь, описанный в окне")) << c.change;
    }
    EXPECT_EQ(marks(), QStringList({"s", "s0", "t", "v"}));
    ASSERT_EQ(platform.messages.size(), 1u) << "the empty row added";
    EXPECT_EQ(platform.messages[0].text, refusal(""));
}

TEST_F(FormulaEditorTest, TheFirstRefusedRowStopsTheBuildAndKeepsTheListItHad) {
    Complex *complex = addComplex("Движение", nullptr);
    addFormula("Путь", "s=v*t", nullptr, complex);
    ComplexProps props(rows);
    props.Load(*complex);
    props.addRow();
    props.handOver(ComplexProps::kContentColumn, 1, QStringLiteral("v=a*(t"));
    props.addRow();
    props.handOver(ComplexProps::kContentColumn, 2, QStringLiteral("a=)"));
    EXPECT_FALSE(props.buildList());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, refusal("v=a*(t"));
    EXPECT_FALSE(props.ListBuilt());
    EXPECT_EQ(marks(), QStringList({"s", "t", "v"}));
}

TEST_F(FormulaEditorTest, CellsAreCutToTheirFieldsAndDuplicatesStartStale) {
    auto complex = tessarin::newRecord<Complex>();
    setFieldText(complex->Name, QStringLiteral("Копия"));
    ComplexProps props(rows);
    props.Load(*complex);
    EXPECT_TRUE(props.ListBuilt()) << "a named complex is built on loading, rows or not";
    Formula *first = addFormula("Путь", "s=v*t", nullptr);
    props.LoadFormulas({first});
    EXPECT_FALSE(props.ListBuilt());
    props.handOver(ComplexProps::kDescriptionColumn, 0, QString(200, u'д'));
    props.handOver(ComplexProps::kContentColumn, 0, QString(300, u'x'));
    props.handOver(ComplexProps::kContentColumn, 5, QStringLiteral("x=1"));  // no such row
    EXPECT_EQ(props.rows()[0].description.size(), 127);
    EXPECT_EQ(props.rows()[0].content.size(), 255);
}

TEST_F(FormulaEditorTest, ComplexFormAddsDeletesAndEntersRowsThroughTheGrid) {
    auto complex = tessarin::newRecord<Complex>();
    TComplexPropsForm form;
    form.Load(*complex);
    auto *grid = form.findChild<TIDGrid *>(QStringLiteral("FormulaIDGrid"));
    auto *ok = form.findChild<QPushButton *>(QStringLiteral("OKButton"));
    auto *vars = form.findChild<QPushButton *>(QStringLiteral("VarsButton"));
    ASSERT_TRUE(grid && ok && vars);
    EXPECT_EQ(grid->Cols().Items(0).Caption(), QStringLiteral("Описание"));
    EXPECT_EQ(grid->Cols().Items(1).Caption(), QStringLiteral("Формула"));
    EXPECT_EQ(grid->RowCount(), 0);

    form.findChild<QLineEdit *>(QStringLiteral("DescriptionLabeledEdit"))->setText(QStringLiteral("Система"));
    form.findChild<QToolButton *>(QStringLiteral("AddSpeedButton"))->click();
    EXPECT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->CurrentRow(), 0);
    EXPECT_EQ(grid->CurrentColumn(), 0);
    EXPECT_FALSE(ok->isEnabled());
    grid->SetEditText(ComplexProps::kContentColumn, 0, QStringLiteral("F=m*a"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(vars->isEnabled());

    platform.dialogDrivers.push_back([](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("Edit"))->setText(QStringLiteral("F=m*g"));
        return int(QDialog::Accepted);
    });
    form.findChild<QToolButton *>(QStringLiteral("FormulaSpeedButton"))->click();
    EXPECT_EQ(grid->CellText(ComplexProps::kContentColumn, 0), QStringLiteral("F=m*g"));
    vars->click();
    EXPECT_EQ(form.varsFrame().list().count(), 3);
    EXPECT_FALSE(vars->isEnabled());

    form.findChild<QToolButton *>(QStringLiteral("AddSpeedButton"))->click();
    grid->SetEditText(ComplexProps::kContentColumn, 1, QStringLiteral("P=m*g"));
    EXPECT_TRUE(vars->isEnabled());
    grid->setCurrentRow(0);
    form.findChild<QToolButton *>(QStringLiteral("DeleteSpeedButton"))->click();
    ASSERT_EQ(grid->RowCount(), 1);
    EXPECT_EQ(grid->CellText(ComplexProps::kContentColumn, 0), QStringLiteral("P=m*g"));
    EXPECT_EQ(form.model().rows().size(), 1u);
    vars->click();
    EXPECT_EQ(form.varsFrame().list().count(), 3);
}

}  // namespace
}  // namespace tessarin::testing
