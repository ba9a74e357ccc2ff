#include "main/solver_messages.h"

#include "platform/platform.h"
#include "engine/engine.h"

namespace tessarin {

QString SolverMessage(uint16_t code) {
    const std::string_view text = engine::message(code);
    if (!text.empty()) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // A newer library may report more than this table knows; the number at
    // least lets the user say what happened.
    return QStringLiteral("Неизвестная ошибка вычислений (код %1)").arg(code);
}

void ShowSolverError(uint16_t code) {
    platform().message(MessageKind::Error, SolverMessage(code));
}

}  // namespace tessarin
