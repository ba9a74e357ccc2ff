// The keypad as data: every key, where it sits, and the one rule that says
// what a key appends to the expression and what it reads in each mode.  The
// frame that shows the keys only looks them up here, so the whole keypad is
// tested as tables without pressing a button.
#pragma once

#include <QString>
#include <cstdint>
#include <span>

namespace tessarin {

// The mode is three independent bits.
inline constexpr uint8_t kHypMode = 1;
inline constexpr uint8_t kInvMode = 2;
inline constexpr uint8_t kOppMode = 4;
inline constexpr int kKeypadModes = 8;

// The longest expression: the program's text buffer less its zero byte.
inline constexpr int kMaxExpressionLength = 65535;

enum class Key : uint8_t {
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Exp,
    Point,
    Divide,
    Multiply,
    Minus,
    Plus,
    LeftBracket,
    RightBracket,
    Pi,
    E,
    Clear,
    Sin,
    Cos,
    Tg,
    Ln,
    Log2,
    Lg,
    Square,
    Power,
    Hyp,
    Inv,
    Opp,
};

struct KeyDescription {
    Key key;
    const char *name;     // the button's object name
    const char *caption;  // the caption in mode 0
    int row, column;      // place on the keypad
};

// Every key, mode keys included, in the keypad's reading order.
std::span<const KeyDescription> keypadKeys();

bool isFunctionKey(Key key);
bool isModeKey(Key key);
// The mode bit a mode key toggles; 0 for other keys.
uint8_t modeBit(Key key);

// The function-table row a function key appends in `mode`; -1 for the
// other keys.
int functionRow(Key key, uint8_t mode);
// The text a key appends in `mode`; empty for "C" and the mode keys.
QString appendedText(Key key, uint8_t mode);
// What the key reads in `mode`.
QString keyCaption(Key key, uint8_t mode);
// The expression after pressing `key`: "C" empties it, a mode key leaves
// it, every other key appends its text, cut to the longest expression.
QString pressKey(const QString &expression, Key key, uint8_t mode);

}  // namespace tessarin
