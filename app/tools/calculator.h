// What the calculator decides, apart from its window: what "=" leaves in
// the edit and what a paste puts there.
#pragma once

#include <QString>
#include <cstdint>

namespace tessarin {

// The edit's text after "=": the engine's text of the value; or, when the
// engine refused the text, the text unchanged with the code of the refusal.
struct EqualsResult {
    QString expression;
    uint16_t code = 0;
};
EqualsResult pressEquals(const QString &expression);

// What a paste puts into the edit: the clipboard's whole text, cut to the
// longest expression the program's text buffer holds.
QString pastedExpression(const QString &clipboardText);

}  // namespace tessarin
