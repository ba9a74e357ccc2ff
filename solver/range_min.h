// Minimum over ranges of a fixed array: O(1) per query, O(n) time and
// memory to prepare.
//
// A plain sparse table keeps log n copies of the array, and for a formula of
// 64 KiB those megabytes, freshly mapped on every parse, cost more than all
// the rest of the parse.  Here the array is cut into blocks of 64: a sparse
// table covers only the block minima, and inside a block a 64-bit mask per
// position records the suffix minima that end there, so that the minimum of
// a part of a block is one bit scan away.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace solver {

class RangeMin {
  public:
    RangeMin() = default;
    explicit RangeMin(std::vector<uint64_t> values) : values_(std::move(values)) { prepare(); }

    // The array, to be filled before prepare(); its storage, and that of the
    // tables, is kept from one preparation to the next, so a table reused for
    // many small arrays allocates nothing once it has grown.
    std::vector<uint64_t> &values() { return values_; }

    void prepare() {
        const size_t n = values_.size();
        suffix_minima_.resize(n);
        const size_t count = (n + kBlock - 1) / kBlock;
        size_t rows = 1;
        for (size_t width = 1; 2 * width <= count; width *= 2) ++rows;
        if (blocks_.size() < rows) blocks_.resize(rows);
        std::vector<uint64_t> &block_minima = blocks_[0];
        block_minima.clear();
        for (size_t start = 0; start < n; start += kBlock) {
            const size_t end = std::min(n, start + kBlock);
            prepare_block(start, end);
            block_minima.push_back(*std::min_element(values_.begin() + start, values_.begin() + end));
        }
        size_t k = 1;
        for (size_t width = 1; 2 * width <= count; width *= 2, ++k) {
            const std::vector<uint64_t> &below = blocks_[k - 1];
            std::vector<uint64_t> &row = blocks_[k];
            row.resize(count - 2 * width + 1);
            for (size_t i = 0; i < row.size(); ++i) row[i] = std::min(below[i], below[i + width]);
        }
    }

    // Gives back the memory of a large array, keeping that of a small one.
    void trim(size_t kept) {
        if (values_.capacity() <= kept) return;
        *this = RangeMin();
    }

    // Minimum of [lo, hi); lo < hi <= size.
    uint64_t min(size_t lo, size_t hi) const {
        const size_t last = hi - 1;
        const size_t first_block = lo / kBlock, last_block = last / kBlock;
        if (first_block == last_block) return within_block(lo, last);
        uint64_t m = std::min(within_block(lo, first_block * kBlock + kBlock - 1),
                              within_block(last_block * kBlock, last));
        if (first_block + 1 < last_block) m = std::min(m, of_blocks(first_block + 1, last_block));
        return m;
    }

  private:
    static constexpr size_t kBlock = 64;

    // Bit k of the mask at position i is set when position start+k holds a
    // value no greater than any after it up to i: a stack of suffix minima.
    void prepare_block(size_t start, size_t end) {
        uint64_t stack = 0;
        for (size_t i = start; i < end; ++i) {
            while (stack) {
                const size_t top = start + std::bit_width(stack) - 1;
                if (values_[top] <= values_[i]) break;
                stack &= ~(uint64_t{1} << (top - start));
            }
            stack |= uint64_t{1} << (i - start);
            suffix_minima_[i] = stack;
        }
    }

    // Minimum of [first, last] inside one block: the lowest suffix minimum
    // of the block's prefix up to `last` that lies at or after `first`.
    uint64_t within_block(size_t first, size_t last) const {
        const size_t start = first / kBlock * kBlock;
        const uint64_t candidates = suffix_minima_[last] & (~uint64_t{0} << (first - start));
        return values_[start + static_cast<size_t>(std::countr_zero(candidates))];
    }

    // Minimum of the whole blocks [lo, hi); lo < hi.
    uint64_t of_blocks(size_t lo, size_t hi) const {
        const size_t k = std::bit_width(hi - lo) - 1;
        return std::min(blocks_[k][lo], blocks_[k][hi - (size_t{1} << k)]);
    }

    std::vector<uint64_t> values_;
    std::vector<uint64_t> suffix_minima_;
    std::vector<std::vector<uint64_t>> blocks_;  // sparse table of block minima
};

}  // namespace solver
