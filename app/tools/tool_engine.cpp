#include "tools/tool_engine.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/engine.h"
#include "platform/text.h"
#include "solver.h"

namespace tessarin {

namespace {

// A Windows-1251 text the libraries may read, or nothing when `text` has a
// character they cannot (a zero character would end the text early).
std::optional<QByteArray> baseText(const QString &text) {
    if (text.contains(QChar(0)) || !isRepresentable(text)) return std::nullopt;
    return toBase(text);
}

// The Base library's result lists: one for the objects, one for their kinds.
ObjectList *resultList(int which) {
    static const std::unique_ptr<ObjectList> lists[2] = {std::make_unique<ObjectList>(),
                                                         std::make_unique<ObjectList>()};
    return lists[which].get();
}

}  // namespace

QString functionName(int row) {
    if (row < 0 || row > 255) return {};
    return fromBase(engine::outputText([row](char **out) { FunctionName(static_cast<uint8_t>(row), out); }));
}

Evaluation evaluateExpression(const QString &expression) {
    const std::optional<QByteArray> text = baseText(expression);
    if (!text) return {{}, kInvalidSymbolCode};
    const auto parsed = engine::parse(std::string_view(text->constData(), static_cast<size_t>(text->size())));
    if (!parsed.ok()) return {{}, parsed.code};
    const auto value = engine::calculate(parsed.value.get());
    if (!value.ok()) return {{}, value.code};
    return {fromBase(engine::text(value.value.get())), 0};
}

std::vector<FoundObject> findObjects(KindSet kinds, const QString &name, const QString &mark) {
    const std::optional<QByteArray> nameText = baseText(name), markText = baseText(mark);
    if (!nameText || !markText) return {};
    ObjectList *objects = resultList(0), *kindList = resultList(1);
    kindList->Count = 0;
    FindObjects(kinds, nameText->constData(), markText->constData(), &objects, &kindList);
    std::vector<FoundObject> found;
    found.reserve(objects->Count);
    for (int i = 0; i < objects->Count; ++i) {
        // A kinds slot holds the kind code in its low byte.
        const auto kind = static_cast<ObjectKind>(reinterpret_cast<uintptr_t>(kindList->Items[i]) & 0xFF);
        found.push_back({objects->Items[i], kind});
    }
    return found;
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
