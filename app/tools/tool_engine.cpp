#include "tools/tool_engine.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include "main/base_lists.h"
#include "platform/text.h"
#include "solver.h"
#include "textbase/engine.h"

namespace tessarin {

namespace {

// A Windows-1251 text the libraries may read, or nothing when `text` has a
// character they cannot (a zero character would end the text early).
std::optional<QByteArray> baseText(const QString &text) {
    if (text.contains(QChar(0)) || !isRepresentable(text)) return std::nullopt;
    return toBase(text);
}

ObjectList **listOf(std::unique_ptr<ObjectList> &list, ObjectList *&address) {
    if (!list) list = std::make_unique<ObjectList>();
    address = list.get();
    return &address;
}

}  // namespace

QString functionName(int row) {
    if (row < 0 || row > 255) return {};
    char *out = textBuffer();
    out[0] = 0;
    FunctionName(static_cast<uint8_t>(row), &out);
    return textBufferText();
}

Evaluation evaluateExpression(const QString &expression) {
    const std::optional<QByteArray> text = baseText(expression);
    if (!text) return {{}, kInvalidSymbolCode};
    const textbase::ExpressionHandle parsed(CreateExpression(text->constData()));
    if (const uint16_t code = SolverLastResult()) return {{}, code};
    const textbase::ExpressionHandle result(CalcExpression(parsed.get()));
    if (const uint16_t code = SolverLastResult()) return {{}, code};
    char *out = textBuffer();
    out[0] = 0;
    GetStrExpression(result.get(), &out);
    return {textBufferText(), 0};
}

std::vector<FoundObject> findObjects(KindSet kinds, const QString &name, const QString &mark) {
    const std::optional<QByteArray> nameText = baseText(name), markText = baseText(mark);
    if (!nameText || !markText) return {};
    static std::unique_ptr<ObjectList> objects, kindList;
    ObjectList *objectsAddress = nullptr, *kindsAddress = nullptr;
    ObjectList **found = listOf(objects, objectsAddress);
    ObjectList **foundKinds = listOf(kindList, kindsAddress);
    (*foundKinds)->Count = 0;
    FindObjects(kinds, nameText->constData(), markText->constData(), found, foundKinds);
    std::vector<FoundObject> result;
    result.reserve((*found)->Count);
    for (int i = 0; i < (*found)->Count; ++i) {
        // A kinds slot holds the kind code in its low byte.
        const auto kind =
            static_cast<ObjectKind>(reinterpret_cast<uintptr_t>((*foundKinds)->Items[i]) & 0xFF);
        result.push_back({(*found)->Items[i], kind});
    }
    return result;
}

std::array<uint16_t, 10> baseStatistic() {
    BaseStatistics counts{};
    BaseStatistics *address = &counts;
    BaseStatistic(&address);
    std::array<uint16_t, 10> result{};
    std::copy(std::begin(counts.Count), std::end(counts.Count), result.begin());
    return result;
}

}  // namespace tessarin
