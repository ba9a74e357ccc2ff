#include "node.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "small_stack.h"

void SolverNode::set_name(std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), solver::kNameCapacity);
    if (n) std::memcpy(Name, text.data(), n);  // an empty view may hold no address at all
    Name[n] = '\0';
}

namespace solver {

namespace {

// Under AddressSanitizer its own allocator watches every node: no cache
// hides a node's use after it was freed.
#if defined(__SANITIZE_ADDRESS__)
#define SOLVER_WATCHED_NODES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOLVER_WATCHED_NODES 1
#endif
#endif
#ifdef SOLVER_WATCHED_NODES
constexpr size_t kCachedNodes = 0;
#else
constexpr size_t kCachedNodes = 4096;
#endif

// Freed nodes of this thread, kept as raw memory of a node's size from
// operator new, so that memory from either source goes back to the other.
// Plain data, so that reaching it takes no initialisation check: whatever
// the cache holds when the thread ends is given back by a cleanup that the
// first cached node registers.
struct Free {
    Free *next;
};
static_assert(sizeof(Free) <= sizeof(Node));

struct NodeCache {
    Free *first;
    size_t count;
    bool cleanup_registered;
};

// The library is linked when the program starts, never opened later, so its
// thread-local data can live in the threads' initial blocks and be reached
// without a call.
thread_local NodeCache t_nodes __attribute__((tls_model("initial-exec"))) = {nullptr, 0, false};

struct NodeCacheCleanup {
    ~NodeCacheCleanup() {
        NodeCache &cache = t_nodes;
        while (Free *f = cache.first) {
            cache.first = f->next;
            ::operator delete(f);
        }
        cache.count = kCachedNodes;  // a node freed after this goes straight back
    }
};

void *allocate_node() {
    NodeCache &cache = t_nodes;
    Free *f = cache.first;
    if (!f) return ::operator new(sizeof(Node));
    cache.first = f->next;
    --cache.count;
    return f;
}

void release_node(void *memory) {
    NodeCache &cache = t_nodes;
    if (cache.count >= kCachedNodes) {
        ::operator delete(memory);
        return;
    }
    if (!cache.cleanup_registered) {
        cache.cleanup_registered = true;
        static thread_local NodeCacheCleanup cleanup;
        (void)cleanup;
    }
    cache.first = new (memory) Free{cache.first};
    ++cache.count;
}

}  // namespace

Node *new_node() {
    return new (allocate_node()) Node;
}

Node *new_leaf_copy(const Node &n) {
    Node *copy = new (allocate_node()) Node(n);
    copy->Left = copy->Right = nullptr;
    return copy;
}

void free_node(Node *n) {
    static_assert(std::is_trivially_destructible_v<Node>);
    release_node(n);
}

Node *new_node(NodeKind kind, uint8_t index, std::string_view name, uint16_t level) {
    Node *n = new_node();
    n->Kind = kind;
    n->Index = index;
    n->set_name(name);
    n->Level = level;
    return n;
}

void free_tree(Node *root) {
    SmallStack<Node *> pending;
    if (root) pending.push_back(root);
    while (!pending.empty()) {
        Node *n = pending.back();
        pending.pop_back();
        if (n->Left) pending.push_back(n->Left);
        if (n->Right) pending.push_back(n->Right);
        free_node(n);
    }
}

Node *copy_tree(const Node *root) {
    if (!root) return nullptr;
    // Each entry: the source node and the slot in the copy that receives it.
    Node *result = nullptr;
    SmallStack<std::pair<const Node *, Node **>> pending{{root, &result}};
    while (!pending.empty()) {
        auto [src, slot] = pending.back();
        pending.pop_back();
        Node *dst = new_leaf_copy(*src);
        *slot = dst;
        if (src->Left) pending.emplace_back(src->Left, &dst->Left);
        if (src->Right) pending.emplace_back(src->Right, &dst->Right);
    }
    return result;
}

size_t tree_depth(const Node *root) {
    size_t deepest = 0;
    SmallStack<std::pair<const Node *, size_t>> pending;
    if (root) pending.emplace_back(root, 1);
    while (!pending.empty()) {
        auto [n, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (n->Left) pending.emplace_back(n->Left, depth + 1);
        if (n->Right) pending.emplace_back(n->Right, depth + 1);
    }
    return deepest;
}

}  // namespace solver
