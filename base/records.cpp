/*
 * Builds and compares the identity keys that decide whether two records of a kind are the same,
 * and keeps each kind's list with a hash index from key to records. identity_key builds a key from
 * a record's fields, lookup_key builds the same layout from search arguments, and has_key checks a
 * record against a key in place. KindList files records under identity_key results and checks
 * every index hit with has_key, because records can change after filing. filed_ holds, parallel to
 * items_, the key each record was put under in buckets_, so unfile can always reach the bucket an
 * item sits in.
 */
#include "records.h"

#include <cstdio>
#include <cstdlib>

namespace base {
namespace {

// Returns 0 for any value outside the ten cases, which allocate_record turns into a null result.
std::size_t record_size(ObjectKind kind) {
    switch (kind) {
        case okGroup:
            return sizeof(Group);
        case okComplex:
            return sizeof(Complex);
        case okFormula:
            return sizeof(Formula);
        case okDimensionClass:
            return sizeof(DimensionClass);
        case okQuantity:
            return sizeof(Quantity);
        case okMeasure:
            return sizeof(Measure);
        case okTie:
            return sizeof(Tie);
        case okConstant:
            return sizeof(Constant);
        case okVariable:
            return sizeof(Variable);
        case okPicture:
            return sizeof(Picture);
        default:
            return 0;
    }
}

// Each entry gives holder kind, target kind, byte offset of the pointer in the holder, and whether
// the pointer is part of the holder's identity key. The true entries are exactly the pointers
// identity_key appends, e.g. a Variable's Complex and Formula but not its Tie.
constexpr ReferenceField kReferences[] = {
    {okGroup, okGroup, offsetof(Group, Parent), false},
    {okComplex, okGroup, offsetof(Complex, Group), true},
    {okComplex, okPicture, offsetof(Complex, Picture), false},
    {okFormula, okGroup, offsetof(Formula, Group), true},
    {okFormula, okComplex, offsetof(Formula, Complex), true},
    {okFormula, okPicture, offsetof(Formula, Picture), false},
    {okQuantity, okDimensionClass, offsetof(Quantity, DimensionClass), false},
    {okMeasure, okDimensionClass, offsetof(Measure, DimensionClass), false},
    {okTie, okQuantity, offsetof(Tie, Quantity), true},
    {okTie, okMeasure, offsetof(Tie, Measure), true},
    {okConstant, okTie, offsetof(Constant, Tie), false},
    {okVariable, okComplex, offsetof(Variable, Complex), true},
    {okVariable, okFormula, offsetof(Variable, Formula), true},
    {okVariable, okTie, offsetof(Variable, Tie), false},
};

// Appends the pointer's own bytes, sizeof pointer of them, so every context pointer has the same
// width in a key and a null pointer still takes its place.
void append_pointer(std::string &key, const void *pointer) {
    key.append(reinterpret_cast<const char *>(&pointer), sizeof pointer);
}

// Folds byte by byte, so the result keeps the input's length; a byte 0xC1 becomes 0xE1 and ASCII
// is left as it is.
void append_folded(std::string &key, std::string_view text) {
    for (char c : text) key.push_back(fold_char(c));
}

// Whether the key starts with the pointer; the rest of the key is left.
bool take_pointer(std::string_view &key, const void *pointer) {
    // A key shorter than a pointer is rejected before memcmp could read past its end.
    if (key.size() < sizeof pointer || std::memcmp(key.data(), &pointer, sizeof pointer) != 0) return false;
    key.remove_prefix(sizeof pointer);
    return true;
}

// Whether the field reads as `text` (which holds no zero byte), byte by
// byte up to the first that differs.
enum class Folding { Exact, Folded };
template <std::size_t N>
bool field_is(const char (&field)[N], std::string_view text, Folding folding) {
    // Text longer than the whole array could never be stored in it.
    if (text.size() > N) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the stored side is folded; the key text must already be folded, as append_folded
        // makes it.
        char c = folding == Folding::Folded ? fold_char(field[i]) : field[i];
        if (c != text[i]) return false;
    }
    // Text filling the whole array has no terminator to check; otherwise the next byte must be
    // zero, so "ab" does not match a field holding "abc".
    return text.size() == N || field[text.size()] == '\0';
}

}  // namespace

// The memory is zero-filled, so every pointer field starts null and every text field empty; an
// unknown kind gives nullptr, while running out of memory ends the process instead of returning
// null.
void *allocate_record(ObjectKind kind) {
    std::size_t size = record_size(kind);
    if (size == 0) return nullptr;
    void *object = std::calloc(1, size);
    if (!object) {
        std::fputs("Base: out of memory\n", stderr);
        std::abort();
    }
    return object;
}

void free_record(void *object) {
    std::free(object);
}

std::string fold_case(std::string_view text) {
    std::string folded;
    append_folded(folded, text);
    return folded;
}

// A fixed nine bytes needs no separator; exponents 1, 0, -2 give the bytes 49, 48, 46.
std::string dimension_key(const DimensionClass &dimension) {
    std::string key(9, '\0');
    for (int i = 0; i < 9; ++i) key[i] = static_cast<char>(48 + dimension.Exponent[i]);
    return key;
}

std::span<const ReferenceField> reference_fields() {
    return kReferences;
}

// Pictures get no key: their list keeps no index and find returns nil for them.
bool has_identity(ObjectKind kind) {
    return valid_kind(kind) && kind != okPicture;
}

// The key is cleared first so a reused string carries nothing over. Group, Complex, Formula and
// Quantity text is folded; Measure, Constant and Variable marks are kept exactly; a kind outside
// the cases leaves the key empty.
void identity_key(ObjectKind kind, const void *object, std::string &key) {
    key.clear();
    switch (kind) {
        case okGroup:
            append_folded(key, field_text(static_cast<const Group *>(object)->Name));
            break;
        case okComplex: {
            auto *complex = static_cast<const Complex *>(object);
            append_pointer(key, complex->Group);
            append_folded(key, field_text(complex->Name));
            break;
        }
        case okFormula: {
            auto *formula = static_cast<const Formula *>(object);
            append_pointer(key, formula->Group);
            append_pointer(key, formula->Complex);
            append_folded(key, field_text(formula->Content));
            break;
        }
        case okDimensionClass:
            key = dimension_key(*static_cast<const DimensionClass *>(object));
            break;
        case okQuantity:
            append_folded(key, field_text(static_cast<const Quantity *>(object)->Name));
            break;
        case okMeasure:
            key = field_text(static_cast<const Measure *>(object)->Mark);
            break;
        case okTie: {
            auto *tie = static_cast<const Tie *>(object);
            append_pointer(key, tie->Quantity);
            append_pointer(key, tie->Measure);
            break;
        }
        case okConstant:
            key = field_text(static_cast<const Constant *>(object)->Mark);
            break;
        case okVariable: {
            auto *variable = static_cast<const Variable *>(object);
            append_pointer(key, variable->Complex);
            append_pointer(key, variable->Formula);
            // The mark goes in unfolded, matching the exact comparison has_key makes for
            // variables.
            key.append(field_text(variable->Mark));
            break;
        }
        default:
            break;
    }
}

// Lays the arguments out as identity_key lays out the fields, so the result equals the key of a
// record holding those values. first and second are the context pointers in the same order:
// Complex's Group; Formula's Group and Complex; Tie's Quantity and Measure; Variable's Complex and
// Formula. A Tie key ignores the text.
bool lookup_key(ObjectKind kind, std::string_view text, const void *first, const void *second,
                std::string &key) {
    key.clear();
    switch (kind) {
        case okGroup:
        case okQuantity:
            append_folded(key, text);
            return true;
        case okComplex:
            append_pointer(key, first);
            append_folded(key, text);
            return true;
        case okFormula:
            append_pointer(key, first);
            append_pointer(key, second);
            append_folded(key, text);
            return true;
        case okDimensionClass:
        case okMeasure:
        case okConstant:
            // Taken as given; for a dimension class the text must already be the nine-byte form
            // dimension_key makes.
            key = text;
            return true;
        case okTie:
            append_pointer(key, first);
            append_pointer(key, second);
            return true;
        case okVariable:
            append_pointer(key, first);
            append_pointer(key, second);
            key.append(text);
            return true;
        default:
            return false;
    }
}

// Consumes the key from the front in the order identity_key built it: each take_pointer strips one
// pointer width and the rest is compared with the text field, so no string is built.
bool has_key(ObjectKind kind, const void *object, std::string_view key) {
    switch (kind) {
        case okGroup:
            return field_is(static_cast<const Group *>(object)->Name, key, Folding::Folded);
        case okComplex: {
            auto *complex = static_cast<const Complex *>(object);
            return take_pointer(key, complex->Group) && field_is(complex->Name, key, Folding::Folded);
        }
        case okFormula: {
            auto *formula = static_cast<const Formula *>(object);
            return take_pointer(key, formula->Group) && take_pointer(key, formula->Complex) &&
                   field_is(formula->Content, key, Folding::Folded);
        }
        case okDimensionClass: {
            auto *dimension = static_cast<const DimensionClass *>(object);
            // The length is checked first so a short key is never read past its end.
            if (key.size() != 9) return false;
            for (int i = 0; i < 9; ++i)
                if (key[i] != static_cast<char>(48 + dimension->Exponent[i])) return false;
            return true;
        }
        case okQuantity:
            return field_is(static_cast<const Quantity *>(object)->Name, key, Folding::Folded);
        case okMeasure:
            return field_is(static_cast<const Measure *>(object)->Mark, key, Folding::Exact);
        case okTie: {
            auto *tie = static_cast<const Tie *>(object);
            // A tie's key is only its two pointers, so any bytes left mean a different key.
            return take_pointer(key, tie->Quantity) && take_pointer(key, tie->Measure) && key.empty();
        }
        case okConstant:
            return field_is(static_cast<const Constant *>(object)->Mark, key, Folding::Exact);
        case okVariable: {
            auto *variable = static_cast<const Variable *>(object);
            return take_pointer(key, variable->Complex) && take_pointer(key, variable->Formula) &&
                   field_is(variable->Mark, key, Folding::Exact);
        }
        default:
            return false;
    }
}

// Every object is listed, but only kinds with an identity get a key; filed_ then grows with
// items_, so index i names the same record in both.
void KindList::append(void *object) {
    items_.push_back(object);
    if (!has_identity(kind_)) return;
    std::string key;
    identity_key(kind_, object, key);
    file(object, key);
    filed_.push_back(std::move(key));
}

// A miss is answered as nil without scanning; a hit goes through lookup, which confirms it against
// the record's fields.
void *KindList::find(const std::string &key) {
    return has_identity(kind_) ? lookup(key) : nullptr;
}

void *KindList::find_current(const std::string &key) {
    if (!has_identity(kind_)) return nullptr;
    if (void *hit = lookup(key)) return hit;
    // The index knows no record with the key, but one edited in place since
    // it was filed may have it now.
    std::size_t edited = scan(key);
    // scan returns size() when no record has the key.
    if (edited == items_.size()) return nullptr;
    // Filing the found record under its current key lets the next find for it hit the index.
    refile(edited);
    return items_[edited];
}

// Each record is compared in place with the key it is filed under; a mismatch means it was edited
// since. For example 10 changed records are re-filed one by one, while 65 trigger a rebuild.
bool KindList::refresh() {
    if (!has_identity(kind_)) return false;
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!has_key(kind_, items_[i], filed_[i])) changed.push_back(i);
    // A few edits are re-filed one by one; many at once, as a removal that
    // clears references may make, are cheaper filed afresh.
    if (changed.size() > kFewEdits)
        rebuild();
    else
        for (std::size_t i : changed) refile(i);
    return !changed.empty();
}

// The caller takes over the record pointers; nothing is freed here.
std::vector<void *> KindList::release() {
    filed_.clear();
    buckets_.clear();
    return std::exchange(items_, {});
}

void *KindList::lookup(const std::string &key) {
    for (;;) {
        auto bucket = buckets_.find(key);
        if (bucket == buckets_.end()) return nullptr;
        // Only the front is checked because buckets stay in list order, so a matching front record
        // is the first in the list with this key.
        void *first = bucket->second.front();
        if (has_key(kind_, first, key)) return first;
        // Edited in place since it was filed: file it under its key now and
        // look again.  Each round takes one stale record out of the bucket;
        // one no longer listed at all only leaves it.
        const std::size_t i = position(first);
        if (i == items_.size())
            unfile(first, key);
        else
            refile(i);
    }
}

// Linear, comparing in place; the first match wins, so records made equal by edits resolve to the
// earliest.
std::size_t KindList::scan(const std::string &key) const {
    std::size_t i = 0;
    while (i < items_.size() && !has_key(kind_, items_[i], key)) ++i;
    return i;
}

// Linear; gives items_.size() for an object no longer listed.
std::size_t KindList::position(const void *object) const {
    return static_cast<std::size_t>(std::find(items_.begin(), items_.end(), object) - items_.begin());
}

void KindList::refile(std::size_t i) {
    std::string key;
    identity_key(kind_, items_[i], key);
    // An unchanged key returns early, so a correctly filed record keeps its place in its bucket.
    if (key == filed_[i]) return;
    // The old filing is removed through filed_[i], which names the exact bucket the item went
    // into.
    unfile(items_[i], filed_[i]);
    filed_[i] = std::move(key);
    auto &bucket = buckets_[filed_[i]];
    bucket.push_back(items_[i]);
    // Records that share a key (an edit made them equal) stay in list order,
    // so that the first of them is the one found.
    if (bucket.size() > 1)
        std::sort(bucket.begin(), bucket.end(),
                  [this](const void *a, const void *b) { return position(a) < position(b); });
}

void KindList::file(void *object, const std::string &key) {
    buckets_[key].push_back(object);
}

// lookup calls front() on any bucket it finds, so a bucket left empty is erased rather than kept.
void KindList::unfile(void *object, const std::string &key) {
    auto bucket = buckets_.find(key);
    if (bucket == buckets_.end()) return;
    auto &objects = bucket->second;
    std::erase(objects, object);
    if (objects.empty()) buckets_.erase(bucket);
}

// Overwrites each filed_ entry and files in list order, so every bucket comes out in list order
// without sorting.
void KindList::rebuild() {
    buckets_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        identity_key(kind_, items_[i], filed_[i]);
        file(items_[i], filed_[i]);
    }
}

}  // namespace base
