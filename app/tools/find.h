// What the find window decides, apart from its window: the kinds it can
// search, the conditions, the rows of a search and the kinds the main
// window presets from where the user is.
#pragma once

#include <QString>
#include <span>
#include <vector>

#include "base.h"

namespace tessarin {

// The bit of `kind` in a kind set.
constexpr KindSet kindBit(ObjectKind kind) {
    return static_cast<KindSet>(1u << kind);
}

// One kind check box of the conditions page.
struct FindKindBox {
    const char *name;  // the box's object name
    QString caption;
    ObjectKind kind;
};
// The seven boxes, in the page's order.
std::span<const FindKindBox> findKindBoxes();
// The bits of the seven kinds the window searches.
KindSet searchableKinds();

// "Поиск" needs at least one of the seven kinds.
bool canFind(KindSet kinds);

// One row of the results: the object, its kind and the two texts shown for
// it (name or description; mark or formula).
struct FindResult {
    void *object = nullptr;
    ObjectKind kind = okNone;
    QString name;
    QString mark;
};

// The conditions of a search and its results, sorted by kind: groups
// first, variables last.
class FindModel {
  public:
    explicit FindModel(KindSet kinds = 0) : kinds_(kinds & searchableKinds()) {}

    KindSet kinds() const { return kinds_; }
    bool hasKind(ObjectKind kind) const { return (kinds_ & kindBit(kind)) != 0; }
    void setKind(ObjectKind kind, bool checked);
    bool canFind() const { return tessarin::canFind(kinds_); }

    // Runs the search over the open base; the conditions stay as they were.
    void find(const QString &name, const QString &mark);
    // Empties the results, keeping the conditions.
    void clear() { results_.clear(); }

    const std::vector<FindResult> &results() const { return results_; }
    // The kind of a found object; okNone for an object not among the results.
    ObjectKind kindOf(const void *object) const;

  private:
    KindSet kinds_;
    std::vector<FindResult> results_;
};

// The texts a found object shows, by its kind.
FindResult findResult(void *object, ObjectKind kind);

// Where the user stands when asking for a search.
enum class FindPlace {
    Objects,    // the formulas tab, its objects list focused
    Variables,  // the formulas tab, a variable grid focused
    Formulas,   // the formulas tab, anything else focused
    Measures,
    Constants,
    Quantities,
};
// The kinds to preset; `levelKind` is the level of the objects list (0 top,
// 1 group, 2 complex).
KindSet presetKinds(FindPlace place, int levelKind);

}  // namespace tessarin
