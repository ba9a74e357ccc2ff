#include "tools/calculator.h"

#include "tools/keypad.h"
#include "tools/tool_engine.h"

namespace tessarin {

EqualsResult pressEquals(const QString &expression) {
    const Evaluation value = evaluateExpression(expression);
    if (value.code != 0) return {expression, value.code};
    return {value.text, 0};
}

QString pastedExpression(const QString &clipboardText) {
    return clipboardText.left(kMaxExpressionLength);
}

}  // namespace tessarin
