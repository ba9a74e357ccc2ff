// The keypad as tables: what every key appends and reads in each of the
// eight modes, and the frame that applies the keys to its edit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <array>
#include <map>
#include <set>

#include "solver.h"
#include "tools/button_panel_frame.h"
#include "tools/keypad.h"

namespace tessarin {
namespace {

class Keypad : public ::testing::Test {
  protected:
    void SetUp() override { SolverInit(); }
    void TearDown() override { SolverDone(); }
};

// Modes in the order of their bits: none, Hyp, Inv, Hyp+Inv, Opp, Opp+Hyp,
// Opp+Inv, Opp+Hyp+Inv.
using PerMode = std::array<const char *, kKeypadModes>;

TEST_F(Keypad, FunctionKeysAppendTheEnginesNameOfTheirRowInEveryMode) {
    const struct {
        Key key;
        PerMode appends;
    } table[] = {
        {Key::Sin, {"sin", "sh", "arcsin", "arcsh", "cosec", "csch", "arccosec", "arccsch"}},
        {Key::Cos, {"cos", "ch", "arccos", "arcch", "sec", "sech", "arcsec", "arcsech"}},
        {Key::Tg, {"tg", "th", "arctg", "arcth", "ctg", "cth", "arcctg", "arccth"}},
        {Key::Ln, {"ln", "ln", "exp", "exp", "ln", "ln", "exp", "exp"}},
        {Key::Log2, {"log2", "log2", "pow2", "pow2", "log2", "log2", "pow2", "pow2"}},
        {Key::Lg, {"lg", "lg", "pow10", "pow10", "lg", "lg", "pow10", "pow10"}},
        {Key::Square, {"sqr", "sqr", "sqrt", "sqrt", "sqr", "sqr", "sqrt", "sqrt"}},
        {Key::Power, {"pow", "pow", "root", "root", "log", "log", "root", "root"}},
    };
    for (const auto &row : table)
        for (uint8_t mode = 0; mode < kKeypadModes; ++mode) {
            SCOPED_TRACE(::testing::Message() << "key " << int(row.key) << ", mode " << int(mode));
            EXPECT_EQ(appendedText(row.key, mode), QString::fromLatin1(row.appends[mode]));
            // No bracket is added: the user types the argument's brackets.
            EXPECT_EQ(pressKey("2*", row.key, mode), "2*" + QString::fromLatin1(row.appends[mode]));
        }
}

TEST_F(Keypad, CaptionsFollowTheModeAndTellWhatTheKeyAppends) {
    const struct {
        Key key;
        PerMode reads;
    } table[] = {
        {Key::Sin, {"sin", "hsin", "asin", "hasin", "csc", "hcsc", "acsc", "hacsc"}},
        {Key::Cos, {"cos", "hcos", "acos", "hacos", "sec", "hsec", "asec", "hasec"}},
        {Key::Tg, {"tg", "htg", "atg", "hatg", "ctg", "hctg", "actg", "hactg"}},
        {Key::Ln, {"ln", "ln", "e^x", "e^x", "ln", "ln", "e^x", "e^x"}},
        {Key::Log2, {"log2", "log2", "2^x", "2^x", "log2", "log2", "2^x", "2^x"}},
        {Key::Lg, {"lg", "lg", "10^x", "10^x", "lg", "lg", "10^x", "10^x"}},
        {Key::Square, {"x^2", "x^2", "sqrt", "sqrt", "x^2", "x^2", "sqrt", "sqrt"}},
        // With Opp and Inv down the key appends root, and says so.
        {Key::Power, {"x^y", "x^y", "rtx", "rtx", "logx", "logx", "rtx", "rtx"}},
    };
    for (const auto &row : table)
        for (uint8_t mode = 0; mode < kKeypadModes; ++mode)
            EXPECT_EQ(keyCaption(row.key, mode), QString::fromLatin1(row.reads[mode]))
                << "key " << int(row.key) << ", mode " << int(mode);
    const std::map<QString, QString> powerCaptionFor = {{"pow", "x^y"}, {"root", "rtx"}, {"log", "logx"}};
    for (uint8_t mode = 0; mode < kKeypadModes; ++mode)
        EXPECT_EQ(keyCaption(Key::Power, mode), powerCaptionFor.at(appendedText(Key::Power, mode)));
}

TEST_F(Keypad, OtherKeysAppendTheSameInEveryMode) {
    const struct {
        Key key;
        const char *appends;
    } table[] = {
        {Key::Digit0, "0"},         {Key::Digit5, "5"},
        {Key::Digit9, "9"},         {Key::Exp, "E"},
        {Key::Point, "."},  // a point, never a comma
        {Key::Divide, "/"},         {Key::Multiply, "*"},
        {Key::Minus, "-"},          {Key::Plus, "+"},
        {Key::LeftBracket, "("},    {Key::RightBracket, ")"},
        {Key::Pi, "3.14159265359"}, {Key::E, "2.71828182846"},
    };
    for (const auto &row : table)
        for (uint8_t mode = 0; mode < kKeypadModes; ++mode) {
            EXPECT_EQ(pressKey("1", row.key, mode), "1" + QString::fromLatin1(row.appends))
                << "key " << int(row.key) << ", mode " << int(mode);
            EXPECT_EQ(keyCaption(row.key, mode), keyCaption(row.key, 0));
        }
    for (uint8_t mode = 0; mode < kKeypadModes; ++mode) {
        EXPECT_EQ(pressKey("12+3", Key::Clear, mode), "");
        for (Key modeKey : {Key::Hyp, Key::Inv, Key::Opp}) EXPECT_EQ(pressKey("12+3", modeKey, mode), "12+3");
    }
}

TEST_F(Keypad, EveryKeyHasItsOwnPlaceAndNameAndNoKeyOverfillsTheExpression) {
    std::set<std::pair<int, int>> places;
    std::set<QString> names;
    for (const KeyDescription &key : keypadKeys()) {
        EXPECT_TRUE(places.insert({key.row, key.column}).second) << key.name;
        EXPECT_TRUE(names.insert(QLatin1String(key.name)).second) << key.name;
    }
    EXPECT_EQ(places.size(), 32u);
    const QString full(kMaxExpressionLength - 2, u'1');
    EXPECT_EQ(pressKey(full, Key::Pi, 0), full + "3.");
    EXPECT_EQ(pressKey(full + "11", Key::Digit1, 0).size(), kMaxExpressionLength);
}

TEST_F(Keypad, FrameAppliesKeysToItsEditAndRecaptionsOnEveryModeKey) {
    TButtonPanelFrame frame;
    EXPECT_EQ(frame.Mode(), 0);
    for (Key key : {Key::Digit1, Key::Point, Key::Digit5, Key::Multiply}) frame.button(key)->click();
    EXPECT_EQ(frame.Text(), "1.5*");
    EXPECT_EQ(frame.edit()->cursorPosition(), 4);

    frame.button(Key::Hyp)->click();
    frame.button(Key::Inv)->click();
    EXPECT_EQ(frame.Mode(), kHypMode | kInvMode);
    EXPECT_TRUE(frame.button(Key::Hyp)->isChecked());
    EXPECT_EQ(frame.button(Key::Sin)->text(), "hasin");
    frame.button(Key::Sin)->click();
    EXPECT_EQ(frame.Text(), "1.5*arcsh");

    frame.button(Key::Hyp)->click();  // released: Inv alone
    EXPECT_FALSE(frame.button(Key::Hyp)->isChecked());
    EXPECT_EQ(frame.button(Key::Sin)->text(), "asin");
    EXPECT_EQ(frame.button(Key::Power)->text(), "rtx");
    frame.button(Key::Opp)->click();
    EXPECT_EQ(frame.button(Key::Power)->text(), "rtx");
    frame.button(Key::Inv)->click();  // Opp alone
    EXPECT_EQ(frame.button(Key::Power)->text(), "logx");
    frame.button(Key::Power)->click();
    EXPECT_EQ(frame.Text(), "1.5*arcshlog");

    frame.button(Key::Clear)->click();
    EXPECT_EQ(frame.Text(), "");
    EXPECT_EQ(frame.Mode(), kOppMode);  // "C" leaves the mode
}

}  // namespace
}  // namespace tessarin
