#include "tools/keypad.h"

#include <array>

#include "tools/tool_engine.h"

namespace tessarin {

namespace {

constexpr std::array<KeyDescription, 32> kKeys = {{
    {Key::Hyp, "HypButton", "Hyp", 0, 0},
    {Key::Inv, "InvButton", "Inv", 0, 1},
    {Key::Opp, "OppButton", "Opp", 0, 2},
    {Key::Pi, "PiButton", "pi", 0, 3},
    {Key::E, "EButton", "E", 0, 4},
    {Key::Clear, "ClearButton", "C", 0, 5},
    {Key::Sin, "SinButton", "sin", 1, 0},
    {Key::Ln, "LnButton", "ln", 1, 1},
    {Key::Digit7, "Digit7Button", "7", 1, 2},
    {Key::Digit8, "Digit8Button", "8", 1, 3},
    {Key::Digit9, "Digit9Button", "9", 1, 4},
    {Key::Divide, "DivideButton", "/", 1, 5},
    {Key::Cos, "CosButton", "cos", 2, 0},
    {Key::Log2, "Log2Button", "log2", 2, 1},
    {Key::Digit4, "Digit4Button", "4", 2, 2},
    {Key::Digit5, "Digit5Button", "5", 2, 3},
    {Key::Digit6, "Digit6Button", "6", 2, 4},
    {Key::Multiply, "MultiplyButton", "*", 2, 5},
    {Key::Tg, "TgButton", "tg", 3, 0},
    {Key::Lg, "LgButton", "lg", 3, 1},
    {Key::Digit1, "Digit1Button", "1", 3, 2},
    {Key::Digit2, "Digit2Button", "2", 3, 3},
    {Key::Digit3, "Digit3Button", "3", 3, 4},
    {Key::Minus, "MinusButton", "-", 3, 5},
    {Key::Square, "SquareButton", "x^2", 4, 0},
    {Key::Power, "PowerButton", "x^y", 4, 1},
    {Key::Digit0, "Digit0Button", "0", 4, 2},
    {Key::Point, "PointButton", ",", 4, 3},
    {Key::Exp, "ExpButton", "exp", 4, 4},
    {Key::Plus, "PlusButton", "+", 4, 5},
    {Key::LeftBracket, "LeftBracketButton", "(", 5, 2},
    {Key::RightBracket, "RightBracketButton", ")", 5, 3},
}};

bool has(uint8_t mode, uint8_t bit) {
    return (mode & bit) != 0;
}

// The text of a key that appends the same in every mode.
QString fixedText(Key key) {
    switch (key) {
        case Key::Exp:
            return QStringLiteral("E");
        case Key::Point:
            return QStringLiteral(".");
        case Key::Divide:
            return QStringLiteral("/");
        case Key::Multiply:
            return QStringLiteral("*");
        case Key::Minus:
            return QStringLiteral("-");
        case Key::Plus:
            return QStringLiteral("+");
        case Key::LeftBracket:
            return QStringLiteral("(");
        case Key::RightBracket:
            return QStringLiteral(")");
        case Key::Pi:
            return QStringLiteral("3.14159265359");
        case Key::E:
            return QStringLiteral("2.71828182846");
        default:
            break;
    }
    if (key >= Key::Digit0 && key <= Key::Digit9)
        return QString(QChar(u'0' + (static_cast<int>(key) - static_cast<int>(Key::Digit0))));
    return {};
}

// A trigonometric key: "h" for Hyp, then "a" for Inv, before the direct or
// the reciprocal name.
QString trigonometricCaption(const char *direct, const char *reciprocal, uint8_t mode) {
    QString caption;
    if (has(mode, kHypMode)) caption += u'h';
    if (has(mode, kInvMode)) caption += u'a';
    return caption + QLatin1String(has(mode, kOppMode) ? reciprocal : direct);
}

}  // namespace

std::span<const KeyDescription> keypadKeys() {
    return kKeys;
}

bool isFunctionKey(Key key) {
    return key >= Key::Sin && key <= Key::Power;
}

bool isModeKey(Key key) {
    return key >= Key::Hyp;
}

uint8_t modeBit(Key key) {
    switch (key) {
        case Key::Hyp:
            return kHypMode;
        case Key::Inv:
            return kInvMode;
        case Key::Opp:
            return kOppMode;
        default:
            return 0;
    }
}

int functionRow(Key key, uint8_t mode) {
    const bool hyp = has(mode, kHypMode), inv = has(mode, kInvMode), opp = has(mode, kOppMode);
    const int trigonometric = (hyp ? 12 : 0) + (inv ? 1 : 0);
    switch (key) {
        case Key::Sin:
            return 0 + trigonometric + (opp ? 10 : 0);
        case Key::Cos:
            return 2 + trigonometric + (opp ? 6 : 0);
        case Key::Tg:
            return 4 + trigonometric + (opp ? 2 : 0);
        case Key::Ln:
            return inv ? 26 : 27;
        case Key::Log2:
            return inv ? 28 : 29;
        case Key::Lg:
            return inv ? 30 : 31;
        case Key::Square:
            return inv ? 25 : 24;
        case Key::Power:
            return inv ? 33 : (opp ? 34 : 32);
        default:
            return -1;
    }
}

QString appendedText(Key key, uint8_t mode) {
    const int row = functionRow(key, mode);
    return row >= 0 ? functionName(row) : fixedText(key);
}

QString keyCaption(Key key, uint8_t mode) {
    const bool inv = has(mode, kInvMode);
    switch (key) {
        case Key::Sin:
            return trigonometricCaption("sin", "csc", mode);
        case Key::Cos:
            return trigonometricCaption("cos", "sec", mode);
        case Key::Tg:
            return trigonometricCaption("tg", "ctg", mode);
        case Key::Ln:
            return inv ? QStringLiteral("e^x") : QStringLiteral("ln");
        case Key::Log2:
            return inv ? QStringLiteral("2^x") : QStringLiteral("log2");
        case Key::Lg:
            return inv ? QStringLiteral("10^x") : QStringLiteral("lg");
        case Key::Square:
            return inv ? QStringLiteral("sqrt") : QStringLiteral("x^2");
        // Inv wins in what the key appends, so it wins in what the key reads.
        case Key::Power:
            return inv                   ? QStringLiteral("rtx")
                   : has(mode, kOppMode) ? QStringLiteral("logx")
                                         : QStringLiteral("x^y");
        default:
            break;
    }
    for (const KeyDescription &description : kKeys)
        if (description.key == key) return QString::fromLatin1(description.caption);
    return {};
}

QString pressKey(const QString &expression, Key key, uint8_t mode) {
    if (key == Key::Clear) return {};
    if (isModeKey(key)) return expression;
    return (expression + appendedText(key, mode)).left(kMaxExpressionLength);
}

}  // namespace tessarin
