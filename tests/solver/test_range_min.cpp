// The range minimum that finds the tree builder's split points, against a
// plain scan of every range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "solver/range_min.h"

namespace {

using Values = std::vector<uint64_t>;

uint64_t scanned_min(const Values &values, size_t lo, size_t hi) {
    return *std::min_element(values.begin() + lo, values.begin() + hi);
}

// Arrays shaped the way split keys are: runs that rise or fall for long
// stretches (a long sum's operators), many equal "no split" entries, and
// plain noise; of lengths around the block size and its multiples.
std::vector<std::pair<std::string, Values>> shaped_arrays() {
    std::mt19937_64 rng(20261211);
    std::vector<std::pair<std::string, Values>> arrays;
    for (const size_t n : {1, 2, 63, 64, 65, 127, 128, 129, 200, 1000, 4097}) {
        Values rising(n), falling(n), noise(n), sparse(n);
        for (size_t i = 0; i < n; ++i) {
            rising[i] = i;
            falling[i] = n - i;
            noise[i] = rng() % 50;
            sparse[i] = rng() % 8 == 0 ? rng() % 1000 : std::numeric_limits<uint64_t>::max();
        }
        const std::string size = std::to_string(n);
        arrays.emplace_back("rising " + size, rising);
        arrays.emplace_back("falling " + size, falling);
        arrays.emplace_back("noise " + size, noise);
        arrays.emplace_back("sparse " + size, sparse);
    }
    return arrays;
}

TEST(RangeMin, AgreesWithAScanOnEveryRange) {
    std::mt19937 rng(7);
    for (const auto &[name, values] : shaped_arrays()) {
        SCOPED_TRACE(name);
        const solver::RangeMin table(values);
        const size_t n = values.size();
        if (n <= 200) {
            for (size_t lo = 0; lo < n; ++lo)
                for (size_t hi = lo + 1; hi <= n; ++hi)
                    ASSERT_EQ(table.min(lo, hi), scanned_min(values, lo, hi)) << lo << ".." << hi;
            continue;
        }
        std::uniform_int_distribution<size_t> position(0, n - 1);
        for (int query = 0; query < 20000; ++query) {
            size_t lo = position(rng), hi = position(rng);
            if (lo > hi) std::swap(lo, hi);
            ++hi;
            ASSERT_EQ(table.min(lo, hi), scanned_min(values, lo, hi)) << lo << ".." << hi;
        }
    }
}

}  // namespace
