// The calculator and the formula input dialog: "=" through the engine,
// copy and paste through the platform, and input that the engine refuses.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include "app/recording_platform.h"
#include "solver.h"
#include "tools/button_panel_frame.h"
#include "tools/calculator.h"
#include "tools/calculator_form.h"
#include "tools/formula_form.h"

namespace tessarin::testing {
namespace {

class Calculator : public ::testing::Test {
  protected:
    void SetUp() override { SolverInit(); }
    void TearDown() override { SolverDone(); }

    void press(std::initializer_list<Key> keys) {
        for (Key key : keys) form.keypad()->button(key)->click();
    }
    void equals() { form.findChild<QPushButton *>("EqualsButton")->click(); }
    void trigger(const char *action) { form.findChild<QAction *>(action)->trigger(); }
    QStringList messages() const {
        QStringList texts;
        for (const Shown &shown : platform.messages) {
            EXPECT_EQ(shown.kind, MessageKind::Error);
            texts << shown.text;
        }
        return texts;
    }

    RecordingPlatform platform;
    int clipboardTextLength = 0;
    TCalculatorForm form{clipboardTextLength};
};

TEST_F(Calculator, EqualsReplacesTheTextByTheEnginesValue) {
    EXPECT_EQ(form.windowTitle(), "Калькулятор");
    press({Key::Digit1, Key::Plus, Key::Digit2});
    equals();
    EXPECT_EQ(form.keypad()->Text(), "3");
    EXPECT_TRUE(platform.messages.empty());
    // The value goes on with the next keys.
    press({Key::Multiply, Key::LeftBracket, Key::Digit2, Key::Minus, Key::Digit5, Key::RightBracket});
    equals();
    EXPECT_EQ(form.keypad()->Text(), "-9");
    form.keypad()->setText("sqrt(16)+pow(2,3)");
    equals();
    EXPECT_EQ(form.keypad()->Text(), "12");
}

TEST_F(Calculator, RefusedTextsShowTheEnginesMessageAndStayAsTyped) {
    const struct {
        QString text;
        QString message;
    } cases[] = {
        {"", "Пустое выражение"},
        {"1/0", "Деление на ноль"},
        {"(1+2", "Число правых и левых скобок не совпадает"},
        {"1+2)", "Правых скобок больше чем левых"},
        {"sin", "Завершающая функция без аргумента"},
        // Characters a Windows-1251 text cannot hold are invalid symbols,
        // and so is a zero character, which would end the text early.
        {"1+中", "Неверный символ в выражении"},
        {QStringLiteral("1+2") + QChar(0) + "+5", "Неверный символ в выражении"},
    };
    for (const auto &c : cases) {
        platform.messages.clear();
        form.keypad()->setText(c.text);
        equals();
        EXPECT_EQ(messages(), QStringList{c.message}) << c.text.left(20).toStdString();
        EXPECT_EQ(form.keypad()->Text(), c.text) << c.text.left(20).toStdString();
    }
}

TEST_F(Calculator, SixtyKibibytesEvaluateWithoutAMessage) {
    // A sum of 30,720 ones.
    QString ones = "1";
    while (ones.size() + 2 <= 60 * 1024) ones += "+1";
    form.keypad()->setText(ones);
    equals();
    EXPECT_EQ(form.keypad()->Text(), QString::number(ones.size() / 2 + 1));
    // The engine reads a number from its first 24 characters.
    const QString digits(60 * 1024, u'7');
    form.keypad()->setText(digits.left(24));
    equals();
    const QString first24 = form.keypad()->Text();
    form.keypad()->setText(digits);
    equals();
    EXPECT_EQ(form.keypad()->Text(), first24);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Calculator, CopyThenPasteGivesTheTextBackAndSetsTheSharedLength) {
    form.keypad()->setText("2*pi");
    trigger("CopyAction");
    EXPECT_EQ(platform.clipboard, "2*pi");
    EXPECT_EQ(clipboardTextLength, 4);
    press({Key::Clear});
    trigger("PasteAction");
    EXPECT_EQ(form.keypad()->Text(), "2*pi");
    EXPECT_EQ(form.keypad()->edit()->cursorPosition(), 4);

    // Text another program put there is pasted whole, not cut to the
    // length of the program's own last copy.
    platform.clipboard = "12345678+1";
    trigger("PasteAction");
    EXPECT_EQ(form.keypad()->Text(), "12345678+1");
    EXPECT_EQ(clipboardTextLength, 4);
}

TEST_F(Calculator, HugeOrBinaryClipboardTextIsCutToTheBufferAndRefusedByEquals) {
    QString binary;
    binary.reserve(100000);
    for (int i = 0; i < 100000; ++i) binary += QChar(static_cast<char16_t>((i * 7919) & 0xFFFF));
    platform.clipboard = binary;
    trigger("PasteAction");
    EXPECT_EQ(form.keypad()->Text().size(), kMaxExpressionLength);
    EXPECT_EQ(form.keypad()->Text(), binary.left(kMaxExpressionLength));
    equals();
    EXPECT_EQ(messages(), QStringList{"Неверный символ в выражении"});
    EXPECT_EQ(form.keypad()->Text(), binary.left(kMaxExpressionLength));
    // A key on a full edit appends nothing more.
    press({Key::Digit1});
    EXPECT_EQ(form.keypad()->Text().size(), kMaxExpressionLength);

    EXPECT_EQ(pastedExpression(QString(kMaxExpressionLength + 1, u'9')).size(), kMaxExpressionLength);
    EXPECT_EQ(pastedExpression(""), "");
}

TEST_F(Calculator, HelpAndExit) {
    trigger("HelpAction");
    EXPECT_EQ(platform.helpShown, QStringList{"topic:Calculator_Command"});
    form.show();
    trigger("ExitAction");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(Calculator, RunsModallyThroughThePlatform) {
    QString title;
    platform.dialogDrivers.push_back([&](QDialog &dialog) {
        title = dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    RunCalculator(clipboardTextLength);
    EXPECT_EQ(title, "Калькулятор");
}

TEST_F(Calculator, FormulaDialogGivesTheTypedTextBackOnlyOnOK) {
    for (const bool ok : {true, false}) {
        QString text = "v=s/t";
        platform.dialogDrivers.push_back([&](QDialog &dialog) {
            auto &input = dynamic_cast<TFormulaForm &>(dialog);
            EXPECT_EQ(input.windowTitle(), "Формула");
            EXPECT_EQ(input.formula(), "v=s/t");
            input.keypad()->button(Key::Multiply)->click();
            input.keypad()->button(Key::Inv)->click();
            input.keypad()->button(Key::Square)->click();
            input.findChild<QPushButton *>("HelpButton")->click();
            input.findChild<QPushButton *>(ok ? "OKButton" : "CancelButton")->click();
            return input.result();
        });
        EXPECT_EQ(RunFormula(text), ok);
        EXPECT_EQ(text, ok ? "v=s/t*sqrt" : "v=s/t");
    }
    EXPECT_EQ(platform.helpShown, QStringList({"topic:Calculator_Command", "topic:Calculator_Command"}));
}

}  // namespace
}  // namespace tessarin::testing
