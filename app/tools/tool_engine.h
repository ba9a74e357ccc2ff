// The tools' calls into the libraries, all in one place: each copies the
// answer out of the library's buffers at once and hands back plain values.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "base.h"

namespace tessarin {

// The Solver's name of row `row` of its function table ("sin", "root", ...).
QString functionName(int row);

// The engine's text of an evaluated expression, or the result code that
// stopped it (text empty).
struct Evaluation {
    QString text;
    uint16_t code = 0;
};
// Parses and evaluates `expression`.  A text with a character that a
// Windows-1251 text cannot hold, or with a zero character, never reaches
// the engine and is refused as the engine refuses an invalid symbol.
Evaluation evaluateExpression(const QString &expression);
inline constexpr uint16_t kInvalidSymbolCode = 2;

// One object found in the base, with its kind.
struct FoundObject {
    void *object = nullptr;
    ObjectKind kind = okNone;
};
// The objects of the kinds in `kinds` whose name or description holds
// `name` (letter case aside) and whose mark holds `mark` (letter case
// mattering), in the base's order; an empty text sets no condition.  A text
// with a character no record can hold finds nothing.
std::vector<FoundObject> findObjects(KindSet kinds, const QString &name, const QString &mark);

// The ten counts of the open base, kinds 1 (groups) to 10 (pictures).
std::array<uint16_t, 10> baseStatistic();

}  // namespace tessarin
