#include "tools/statistic.h"

#include "tools/tool_engine.h"

namespace tessarin {

std::array<StatisticRow, kStatisticRows> statisticRows(const std::array<uint16_t, 10> &counts) {
    static const QString captions[10] = {
        QStringLiteral("Группы"),
        QStringLiteral("Комплексы"),
        QStringLiteral("Формулы (в том числе в составе комплексов)"),
        QStringLiteral("Классы размерностей"),
        QStringLiteral("Величины"),
        QStringLiteral("Единицы измерения"),
        QStringLiteral("Единицы измерения (с учётов вхождения в величины)"),
        QStringLiteral("Константы"),
        QStringLiteral("Описанные переменные"),
        QStringLiteral("Иллюстрации"),
    };
    std::array<StatisticRow, kStatisticRows> rows;
    rows[0] = {QStringLiteral("Объекты"), QStringLiteral("Количество")};
    // Ten kinds of up to 65,535 objects each: the total needs more than 16 bits.
    long total = 0;
    for (size_t kind = 0; kind < counts.size(); ++kind) {
        rows[kind + 1] = {captions[kind], QString::number(counts[kind])};
        total += counts[kind];
    }
    rows[11] = {QStringLiteral("ИТОГО:"), QString::number(total)};
    return rows;
}

std::array<StatisticRow, kStatisticRows> baseStatisticRows() {
    return statisticRows(baseStatistic());
}

}  // namespace tessarin
