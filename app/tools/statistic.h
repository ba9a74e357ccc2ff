// What the statistics window shows: a caption and a count per row, the
// ten kinds of the base and their total.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace tessarin {

struct StatisticRow {
    QString caption;
    QString count;
};
inline constexpr int kStatisticRows = 12;

// The table for the ten counts of kinds 1 to 10, with its heading row and
// the total row.
std::array<StatisticRow, kStatisticRows> statisticRows(const std::array<uint16_t, 10> &counts);
// The table of the open base.
std::array<StatisticRow, kStatisticRows> baseStatisticRows();

}  // namespace tessarin
