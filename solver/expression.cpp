#include "expression.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "deep_stack.h"
#include "numbers.h"
#include "range_min.h"
#include "result.h"
#include "tables.h"

namespace solver {

namespace {

// ---------------------------------------------------------------------------
// Text analysis

enum class CharClass {
    Blank,
    Letter,
    ExponentLetter,
    Digit,
    Point,
    Separator,
    Open,
    Close,
    Multiplicative,
    Additive,
    RelationChar,
    Refused,
};

constexpr CharClass class_of(unsigned char c) {
    switch (c) {
        case ' ':
            return CharClass::Blank;
        case 'E':
        case 'e':
        case 0xC5:
        case 0xE5:
            return CharClass::ExponentLetter;
        case '_':
        case '#':
            return CharClass::Letter;
        case '.':
            return CharClass::Point;
        case ',':
            return CharClass::Separator;
        case '(':
            return CharClass::Open;
        case ')':
            return CharClass::Close;
        case '*':
        case '/':
            return CharClass::Multiplicative;
        case '+':
        case '-':
            return CharClass::Additive;
        case '<':
        case '=':
        case '>':
            return CharClass::RelationChar;
        default:
            break;
    }
    if (c >= '0' && c <= '9') return CharClass::Digit;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0) return CharClass::Letter;
    return CharClass::Refused;
}

// The class of every byte, looked up once per character of a text.
struct CharClasses {
    CharClass of[256];
    constexpr CharClasses() : of() {
        for (int c = 0; c < 256; ++c) of[c] = class_of(static_cast<unsigned char>(c));
    }
};
constexpr CharClasses kCharClasses;

CharClass classify(unsigned char c) {
    return kCharClasses.of[c];
}

// Function names are two to eight small Latin letters and digits, starting
// with a letter; most pending texts are told apart by that alone.
int function_row(std::string_view name) {
    if (name.size() < 2 || name.size() > 8 || name[0] < 'a' || name[0] > 'z') return -1;
    for (size_t i = 0; i < kFunctions.size(); ++i)
        if (kFunctions[i].name[0] == name[0] && kFunctions[i].name == name) return static_cast<int>(i);
    return -1;
}

int relation_row(std::string_view text) {
    if (text.empty() || text.size() > 2 || (text[0] != '<' && text[0] != '=' && text[0] != '>')) return -1;
    for (size_t i = 0; i < kRelations.size(); ++i)
        if (kRelations[i].text == text) return static_cast<int>(i);
    return -1;
}

// The text being read: its first characters, all that a token keeps, its
// length and its last character.  A token cuts its text to 24 characters,
// and no function or relation name is longer than that, so nothing else of
// a longer text is ever asked for.
class Pending {
  public:
    bool empty() const { return size_ == 0; }
    char back() const { return last_; }
    void clear() { size_ = 0; }
    void assign(char c) {
        size_ = 0;
        add(c);
    }
    void add(char c) {
        if (size_ < kNameCapacity) text_[size_] = c;
        ++size_;
        last_ = c;
    }
    // The text, cut to what a token keeps: a longer text is cut to more
    // characters than any function or relation name has, so it matches none.
    std::string_view name() const { return {text_, std::min<size_t>(size_, kNameCapacity)}; }

  private:
    char text_[kNameCapacity];
    size_t size_ = 0;
    char last_ = 0;
};

// One left-to-right pass over a formula text.  Each handler returns 0 to go
// on or the code of the fault that ends the analysis.
class Analyser {
  public:
    explicit Analyser(Tokens &tokens) : tokens_(tokens) {}

    uint16_t run(std::string_view text) {
        if (text.empty()) return 1;
        // Every token takes at least one character: one allocation suffices.
        tokens_.reserve(text.size());
        for (const char c : text)
            if (const uint16_t code = step(c)) return code;
        return finish();
    }

  private:
    uint16_t step(char c) {
        switch (classify(static_cast<unsigned char>(c))) {
            case CharClass::Blank:
                return 0;
            case CharClass::Letter:
                return letter(c);
            case CharClass::ExponentLetter:
                return exponent_letter(c);
            case CharClass::Digit:
                return digit(c);
            case CharClass::Point:
                return point();
            case CharClass::Separator:
                return separator();
            case CharClass::Open:
                return open();
            case CharClass::Close:
                return close();
            case CharClass::Multiplicative:
                return multiplicative(c);
            case CharClass::Additive:
                return additive(c);
            case CharClass::RelationChar:
                return relation_char(c);
            case CharClass::Refused:
                return 2;
        }
        return 2;
    }

    uint16_t finish() {
        if (depth_ != 0) return 24;
        if (!pending_.empty()) {
            if (pending_is_function()) return 22;
            if (pending_is_relation()) return 23;
            emit_pending();
        }
        return 0;
    }

    uint16_t letter(char c) {
        if (pending_.empty()) return start(c, false);
        if (number_) return 3;
        if (pending_is_relation()) {
            emit_relation();
            return start(c, false);
        }
        pending_.add(c);
        return 0;
    }

    uint16_t exponent_letter(char c) {
        if (pending_.empty()) return start(c, false);
        if (number_) {
            if (exponent_) return 4;
            pending_.add(c);
            exponent_ = true;
            return 0;
        }
        if (pending_is_relation()) {
            emit_relation();
            return start(c, false);
        }
        pending_.add(c);
        return 0;
    }

    uint16_t digit(char c) {
        if (pending_.empty()) return start(c, true);
        if (pending_is_relation()) {
            emit_relation();
            return start(c, true);
        }
        pending_.add(c);  // continues a number or an identifier alike
        return 0;
    }

    uint16_t point() {
        if (!pending_.empty() && !number_) return 3;
        if (decimal_ || exponent_) return 4;
        pending_.add('.');
        number_ = decimal_ = true;
        return 0;
    }

    uint16_t separator() {
        if (tokens_.size() < 2) return 13;
        if (pending_.empty()) {
            if (!last_is(RightBracket)) return 14;
        } else {
            if (pending_is_relation()) return 15;
            if (pending_is_function()) return 16;
            emit_pending();
        }
        append(Comma);
        return 0;
    }

    uint16_t open() {
        if (pending_.empty()) {
            if (!tokens_.empty() && !last_is(LeftBracket) && !last_is(OperatorToken) && !last_is(Comma))
                return 17;
        } else if (const int row = function_row(pending_.name()); row >= 0) {
            append(FunctionToken, static_cast<uint8_t>(row), level(4));
            clear_pending();
        } else if (pending_is_relation()) {
            emit_relation();
        } else {
            return 17;
        }
        append(LeftBracket);
        ++depth_;
        return 0;
    }

    uint16_t close() {
        if (pending_.empty()) {
            if (!tokens_.empty() && !last_is(RightBracket)) return 18;
        } else {
            if (pending_is_function()) return 19;
            if (pending_is_relation()) return 20;
            emit_pending();
        }
        append(RightBracket);
        if (--depth_ < 0) return 21;
        return 0;
    }

    uint16_t multiplicative(char c) {
        if (pending_.empty()) {
            if (tokens_.empty()) return 8;
            if (!last_is(RightBracket)) return 9;
        } else {
            if (pending_is_function()) return 10;
            if (pending_is_relation()) return 11;
            emit_pending();
        }
        append(OperatorToken, c == '*' ? kTimes : kDivide, level(2));
        return 0;
    }

    uint16_t additive(char c) {
        if (!pending_.empty() && number_ && is_exponent_char(pending_.back())) {
            pending_.add(c);  // the sign of an exponent, as in 1e-3
            return 0;
        }
        bool unary;
        if (pending_.empty()) {
            if (tokens_.empty() || last_is(LeftBracket) || last_is(Comma))
                unary = true;
            else if (last_is(RightBracket))
                unary = false;
            else
                return 12;
        } else if (pending_is_function()) {
            return 10;
        } else if (pending_is_relation()) {
            emit_relation();
            unary = true;
        } else {
            emit_pending();
            unary = false;
        }
        const bool plus = c == '+';
        if (unary)
            append(OperatorToken, plus ? kUnaryPlus : kUnaryMinus, level(3));
        else
            append(OperatorToken, plus ? kPlus : kMinus, level(1));
        return 0;
    }

    uint16_t relation_char(char c) {
        if (pending_.empty()) {
            if (tokens_.empty()) return 5;
            if (!last_is(RightBracket)) return 6;
            return start(c, false);
        }
        if (pending_is_function()) return 7;
        if (!pending_is_relation()) emit_pending();
        pending_.add(c);  // so "<" followed by "=" forms "<="
        return 0;
    }

    static bool is_exponent_char(char c) {
        return classify(static_cast<unsigned char>(c)) == CharClass::ExponentLetter;
    }

    uint16_t start(char c, bool number) {
        pending_.assign(c);
        number_ = number;
        decimal_ = exponent_ = false;
        return 0;
    }

    void clear_pending() {
        pending_.clear();
        number_ = decimal_ = exponent_ = false;
    }

    bool pending_is_function() const { return function_row(pending_.name()) >= 0; }
    bool pending_is_relation() const { return relation_row(pending_.name()) >= 0; }
    bool last_is(TokenKind kind) const { return !tokens_.empty() && tokens_.back().Kind == kind; }
    uint32_t level(uint32_t offset) const { return 4 * static_cast<uint32_t>(depth_) + offset; }

    void append(TokenKind kind, uint8_t index = kNoIndex, uint32_t level = 0, std::string_view text = {}) {
        Token &t = tokens_.emplace_back();
        t.Kind = kind;
        t.Index = index;
        t.Level = level;
        text = text.substr(0, kNameCapacity);
        std::copy(text.begin(), text.end(), t.Text);
    }

    void emit_pending() {
        append(number_ ? NumberToken : IdentifierToken, kNoIndex, 0, pending_.name());
        clear_pending();
    }

    void emit_relation() {
        append(RelationToken, static_cast<uint8_t>(relation_row(pending_.name())));
        clear_pending();
    }

    Tokens &tokens_;
    Pending pending_;  // the number, name or relation being read
    bool number_ = false, decimal_ = false, exponent_ = false;
    long depth_ = 0;
};

// ---------------------------------------------------------------------------
// Tree building

constexpr uint32_t kNowhere = std::numeric_limits<uint32_t>::max();
constexpr uint64_t kNoSplit = std::numeric_limits<uint64_t>::max();

bool is_two_argument_function(const Token &t) {
    return t.Kind == FunctionToken && t.Index < kFunctions.size() && kFunctions[t.Index].arguments == 2;
}

// The split point of a range is the function or operator of lowest Level.
// Function Levels (4B+4) never equal operator Levels (4B+1..3), so at the
// lowest Level there are only functions, of which the leftmost splits, or
// only operators, of which the rightmost splits.  The key orders exactly so.
uint64_t split_key(const Token &t, size_t position) {
    if (t.Kind == FunctionToken) return uint64_t{t.Level} << 32 | position;
    if (t.Kind == OperatorToken) return uint64_t{t.Level} << 32 | (0xFFFFFFFFu - position);
    return kNoSplit;
}

size_t split_position(uint64_t key, const Tokens &tokens) {
    const auto low = static_cast<uint32_t>(key);
    const size_t position = low;
    if (position < tokens.size() && tokens[position].Kind == FunctionToken) return position;
    return 0xFFFFFFFFu - low;
}

uint16_t stored_level(uint32_t level) {
    return static_cast<uint16_t>(std::min<uint32_t>(level, 0xFFFF));
}

NodeKind node_kind(uint8_t token_kind) {
    switch (token_kind) {
        case NumberToken:
            return NumberNode;
        case IdentifierToken:
            return VariableNode;
        case FunctionToken:
            return FunctionNode;
        case OperatorToken:
            return OperatorNode;
        default:
            return RelationNode;
    }
}

// The tables of one tree building.  A thread keeps one set and reuses its
// storage, so that building the tree of a short formula or value text
// allocates nothing but the nodes; the storage of a long text is given back.
struct BuildTables {
    // A range [lo, hi) of the token list and the place its tree goes to.
    struct Range {
        size_t lo, hi;
        Node **slot;
    };

    RangeMin splits;
    std::vector<uint32_t> match;              // of each "(": its ")"
    std::vector<uint32_t> last_leaf;          // [i]: the last leaf before i
    std::vector<uint32_t> next_relation;      // [i]: the first relation at or after i
    std::vector<uint32_t> next_event;         // [i]: the first event at or after i
    std::vector<uint32_t> next_paired_comma;  // [i]: the first comma at or after i right after a comma event
    std::vector<uint32_t> open;               // brackets still open while matching
    std::vector<bool> after_comma;
    std::vector<Range> ranges;
    Tokens tokens;  // of the text being parsed
    bool in_use = false;

    static constexpr size_t kKept = 4096;  // entries worth keeping between builds

    void trim() {
        splits.trim(kKept);
        if (match.capacity() > kKept || tokens.capacity() > kKept) *this = BuildTables();
    }
};

// Initial-exec thread-local data: see the node cache in node.cpp.  Set once
// the thread's kept tables are destroyed at its end, so that a parse after
// that, from some other object's destructor, does not touch them.
thread_local bool t_tables_gone __attribute__((tls_model("initial-exec"))) = false;

struct KeptTables {
    BuildTables tables;
    ~KeptTables() { t_tables_gone = true; }
};

// The tables this thread builds with.  A build that is somehow already under
// way on the thread gets tables of its own.
class TablesLease {
  public:
    TablesLease() {
        if (!t_tables_gone) {
            thread_local KeptTables kept __attribute__((tls_model("initial-exec")));
            if (!kept.tables.in_use) tables_ = &kept.tables;
        }
        if (!tables_) {
            own_ = std::make_unique<BuildTables>();
            tables_ = own_.get();
        }
        tables_->in_use = true;
    }
    ~TablesLease() {
        tables_->in_use = false;
        tables_->trim();
    }
    TablesLease(const TablesLease &) = delete;
    TablesLease &operator=(const TablesLease &) = delete;

    BuildTables &operator*() const { return *tables_; }

  private:
    BuildTables *tables_ = nullptr;
    std::unique_ptr<BuildTables> own_;
};

// Splits ranges of one token list.  Every question a split asks of its range
// (where the first relation is, which token splits, where a function's
// bracket closes, where its arguments part) is answered from tables prepared
// once, so that a range costs O(1) and a whole tree O(n).
class TreeBuilder {
  public:
    TreeBuilder(const Tokens &tokens, BuildTables &tables)
        : tokens_(tokens),
          splits_(tables.splits),
          match_(tables.match),
          last_leaf_(tables.last_leaf),
          next_relation_(tables.next_relation),
          next_event_(tables.next_event),
          next_paired_comma_(tables.next_paired_comma),
          open_(tables.open),
          after_comma_(tables.after_comma),
          ranges_(tables.ranges) {
        prepare();
    }

    // The tree of the whole list; null for no tree or after a fault (then in
    // code()).  The ranges still to split wait on a stack of our own, left
    // above right: they are split in the order the recursive rules take them,
    // so the fault reported is the one those rules meet first, and no call
    // stack grows with the nesting of the formula.
    Node *build() {
        Node *root = nullptr;
        ranges_.clear();
        ranges_.push_back({0, tokens_.size(), &root});
        while (!ranges_.empty() && !code_) {
            const Range range = ranges_.back();
            ranges_.pop_back();
            *range.slot = split(range.lo, range.hi);
        }
        if (code_) {
            free_tree(root);
            return nullptr;
        }
        return root;
    }

    uint16_t code() const { return code_; }

  private:
    // One pass forward and one back, each filling every table it can.
    void prepare() {
        const size_t n = tokens_.size();
        std::vector<uint64_t> &keys = splits_.values();
        keys.resize(n);
        match_.assign(n, kNowhere);
        open_.clear();
        last_leaf_.resize(n + 1);
        last_leaf_[0] = kNowhere;
        // An event is what the argument scan of a function stops at: a comma
        // or a two-argument function.
        std::vector<bool> &after_comma = after_comma_;
        after_comma.assign(n, false);
        bool previous_was_comma = false;
        for (size_t i = 0; i < n; ++i) {
            const Token &t = tokens_[i];
            const auto here = static_cast<uint32_t>(i);
            keys[i] = split_key(t, i);
            if (t.Kind == LeftBracket) {
                open_.push_back(here);
            } else if (t.Kind == RightBracket && !open_.empty()) {
                match_[open_.back()] = here;
                open_.pop_back();
            }
            last_leaf_[i + 1] = t.Kind == NumberToken || t.Kind == IdentifierToken ? here : last_leaf_[i];
            const bool comma = t.Kind == Comma;
            if (comma || is_two_argument_function(t)) {
                after_comma[i] = previous_was_comma;
                previous_was_comma = comma;
            }
        }
        splits_.prepare();
        next_relation_.resize(n + 1);
        next_event_.resize(n + 1);
        next_paired_comma_.resize(n + 1);
        next_relation_[n] = next_event_[n] = next_paired_comma_[n] = kNowhere;
        for (size_t i = n; i-- > 0;) {
            const Token &t = tokens_[i];
            const auto here = static_cast<uint32_t>(i);
            next_relation_[i] = t.Kind == RelationToken ? here : next_relation_[i + 1];
            next_event_[i] = t.Kind == Comma || is_two_argument_function(t) ? here : next_event_[i + 1];
            next_paired_comma_[i] = t.Kind == Comma && after_comma[i] ? here : next_paired_comma_[i + 1];
        }
    }

    Node *node_of(size_t position) const {
        const Token &t = tokens_[position];
        return new_node(node_kind(t.Kind), t.Index, t.text(), stored_level(t.Level));
    }

    Node *fail(uint16_t code) {
        code_ = code;
        return nullptr;
    }

    using Range = BuildTables::Range;
    struct Span {
        size_t lo = 0, hi = 0;
    };

    // The node of the range, with the ranges of its children left to build.
    Node *split(size_t lo, size_t hi) {
        if (lo >= hi) return nullptr;
        if (const size_t r = next_relation_[lo]; r < hi) return joined(r, {lo, r}, {r + 1, hi});
        const uint64_t key = splits_.min(lo, hi);
        if (key == kNoSplit) {
            const uint32_t leaf = last_leaf_[hi];
            return leaf != kNowhere && leaf >= lo ? node_of(leaf) : nullptr;
        }
        const size_t p = split_position(key, tokens_);
        if (tokens_[p].Kind == FunctionToken) return function(p, hi);
        if (kOperators[tokens_[p].Index].unary) return joined(p, {}, {p + 1, hi});
        return joined(p, {lo, p}, {p + 1, hi});
    }

    // The arguments lie between the function's "(" and its ")"; a bracket that
    // does not close inside the range is taken to close at the range's end.
    Node *function(size_t p, size_t hi) {
        const size_t q = p + 1 < hi && match_[p + 1] < hi ? match_[p + 1] : hi;
        const size_t event = next_event_[p + 1];
        if (kFunctions[tokens_[p].Index].arguments == 1) {
            if (event < q && tokens_[event].Kind == Comma) return fail(26);
            return joined(p, {p + 1, q}, {});
        }
        // A two-argument function nested in the first argument takes the
        // next comma as its own; each one takes exactly one.
        size_t s = event;
        if (s < q && tokens_[s].Kind != Comma) s = next_paired_comma_[s + 1];
        if (s >= q) return fail(25);
        return joined(p, {p + 1, s}, {s + 1, q});
    }

    // An empty range has no tree: that child stays missing.
    Node *joined(size_t position, Span left, Span right) {
        Node *n = node_of(position);
        if (right.lo < right.hi) ranges_.push_back({right.lo, right.hi, &n->Right});
        if (left.lo < left.hi) ranges_.push_back({left.lo, left.hi, &n->Left});
        return n;
    }

    const Tokens &tokens_;
    RangeMin &splits_;
    std::vector<uint32_t> &match_;
    std::vector<uint32_t> &last_leaf_;
    std::vector<uint32_t> &next_relation_;
    std::vector<uint32_t> &next_event_;
    std::vector<uint32_t> &next_paired_comma_;
    std::vector<uint32_t> &open_;
    std::vector<bool> &after_comma_;
    std::vector<Range> &ranges_;
    uint16_t code_ = 0;
};

// --- relation check

int8_t combined(int8_t a, int8_t b) {
    if (a == 1 && b == 1) return 1;
    if ((a == -1 && b != 0) || (b == -1 && a != 0)) return -1;
    return 0;
}

bool holds(uint8_t relation, long double l, long double r) {
    switch (relation) {
        case kEqual:
            return l == r;
        case kLess:
            return l < r;
        case kGreater:
            return l > r;
        case kLessEqual:
            return l <= r;
        case kGreaterEqual:
            return l >= r;
        case kNotEqual:
            return l != r;
        default:
            return false;
    }
}

bool is_number_or_missing(const Node *n) {
    return !n || n->Kind == NumberNode;
}

long double number_of(const Node *n) {
    return n ? parse_value(n->name()) : 0;
}

int8_t check_relation(const Node *n);

int8_t check_side(const Node *side) {
    return side && side->Kind == RelationNode ? check_relation(side) : int8_t{-1};
}

int8_t check_relation(const Node *n) {
    if (!n->Left && !n->Right) return -1;
    if (is_number_or_missing(n->Left) && is_number_or_missing(n->Right))
        return holds(n->Index, number_of(n->Left), number_of(n->Right)) ? 1 : 0;
    return combined(check_side(n->Left), check_side(n->Right));
}

}  // namespace

uint16_t analyse_text(std::string_view text, Tokens &tokens) {
    tokens.clear();
    const uint16_t code = Analyser(tokens).run(text);
    if (code) tokens.clear();
    return code;
}

namespace {

Node *build_tree(const Tokens &tokens, uint16_t &code, BuildTables &tables) {
    TreeBuilder builder(tokens, tables);
    Node *root = builder.build();
    code = builder.code();
    return root;
}

}  // namespace

Node *build_tree(const Tokens &tokens, uint16_t &code) {
    const TablesLease tables;
    return build_tree(tokens, code, *tables);
}

Node *parse_expression(std::string_view text) {
    clear_result();
    const TablesLease tables;
    Tokens &tokens = (*tables).tokens;
    if (const uint16_t code = analyse_text(text, tokens)) {
        set_result(code);
        return nullptr;
    }
    uint16_t code = 0;
    Node *root = build_tree(tokens, code, *tables);
    set_result(code);
    return root;
}

int8_t check_expression(const Node *root) {
    if (!root || root->Kind != RelationNode) return 1;
    int8_t truth = 1;
    run_deep(tree_depth(root), [&] { truth = check_relation(root); });
    return truth;
}

}  // namespace solver
