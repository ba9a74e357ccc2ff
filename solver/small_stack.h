// A stack that keeps its first entries inline.
//
// The walks over a tree keep an explicit stack so that no call stack grows
// with the depth of a formula; an everyday formula needs only a few entries,
// and a heap allocation for them would cost more than the walk itself.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace solver {

// Entries are plain values (pointers and pairs of them): the inline ones are
// never destroyed, and their storage is not initialised before use.
template <class T, size_t N = 64>
class SmallStack {
    static_assert(std::is_trivially_destructible_v<T>);

  public:
    SmallStack() = default;
    SmallStack(std::initializer_list<T> items) {
        for (const T &item : items) push_back(item);
    }
    SmallStack(const SmallStack &) = delete;
    SmallStack &operator=(const SmallStack &) = delete;

    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }

    void push_back(const T &item) {
        if (size_ < N)
            new (inline_ + size_ * sizeof(T)) T(item);
        else
            spill(item);
        ++size_;
    }
    template <class... Args>
    void emplace_back(Args &&...args) {
        push_back(T{std::forward<Args>(args)...});
    }

    T &back() { return size_ <= N ? at(size_ - 1) : spilled_.back(); }
    void pop_back() {
        if (size_ > N) spilled_.pop_back();
        --size_;
    }

    T &operator[](size_t i) { return i < N ? at(i) : spilled_[i - N]; }

  private:
    // Kept out of line, so that the common push stays small enough to inline.
    [[gnu::noinline]] void spill(const T &item) { spilled_.push_back(item); }

    T &at(size_t i) { return *std::launder(reinterpret_cast<T *>(inline_ + i * sizeof(T))); }

    alignas(T) unsigned char inline_[N * sizeof(T)];
    size_t size_ = 0;
    std::vector<T> spilled_;
};

}  // namespace solver
