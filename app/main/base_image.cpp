/*
 * Serializes every object of the base into one byte image: a signature, then one length-prefixed
 * record per written object, kinds in enum order from groups to pictures. ImageWriter collects
 * each kind's list, run-length encodes pictures, numbers the objects and breaks rings in the group
 * parent chains before writing anything. Records refer to each other only through these
 * identifiers, looked up in a PointerIndex per kind, with 0 for nil or for an object left out. A
 * picture whose encoding is too long gets no identifier and no record.
 */
#include "main/base_image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base.h"
#include "main/base_lists.h"

namespace tessarin {

namespace {

constexpr char kSignature[5] = {'T', 'D', 'B', 1, 0};
constexpr std::size_t kMaxPicturePairs = 3598;
// Loops run from okGroup up to okPicture inclusive, so arrays indexed by kind hold kKinds + 1
// entries.
constexpr int kKinds = okPicture;

// Appends fields to a growing byte string; multi-byte integers go least significant byte first.
class Image {
  public:
    std::string bytes;

    void raw(const void *data, std::size_t size) { bytes.append(static_cast<const char *>(data), size); }
    void u8(uint8_t value) { bytes.push_back(static_cast<char>(value)); }
    void u16(uint16_t value) {
        u8(static_cast<uint8_t>(value));
        u8(static_cast<uint8_t>(value >> 8));
    }
    void i32(int32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            u8(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    }
    // A field filled to its very end holds capacity - 1 characters in a file.
    template <std::size_t N>
    void text(const char (&field)[N]) {
        // Text goes out as a length byte followed by its characters, with no terminator.
        const std::size_t length = ::strnlen(field, N - 1);
        u8(static_cast<uint8_t>(length));
        raw(field, length);
    }
    // Writes the first 10 bytes of the value's in-memory representation.
    void real(const long double &value) { raw(&value, 10); }
};

// Object to identifier, for the references of every record: open
// addressing over one array, since a map node per object would cost more
// than writing the record.
class PointerIndex {
  public:
    void fill(const std::vector<void *> &objects, const std::function<bool(const void *)> &numbered) {
        // The table is a power of two, at least 16 and at least twice the object count, so it
        // stays at most half full and every probe reaches an empty slot. Identifiers count only
        // objects passing `numbered`: with pictures A, B, C and B left out, A gets 1 and C gets 2.
        std::size_t capacity = 16;
        while (capacity < objects.size() * 2) capacity *= 2;
        slots_.assign(capacity, Slot{});
        int32_t next = 1;
        for (void *object : objects)
            if (numbered(object)) slot(object) = {object, next++};
    }
    // 0 for nil and for an object that is not written.
    int32_t operator[](const void *object) const {
        if (!object || slots_.empty()) return 0;
        // Linear probing from the hashed slot; an empty slot ends the search, since filling never
        // removes entries.
        for (std::size_t i = hash(object);; i = (i + 1) & mask()) {
            const Slot &at = slots_[i];
            if (at.object == object) return at.identifier;
            if (!at.object) return 0;
        }
    }

  private:
    struct Slot {
        const void *object = nullptr;
        int32_t identifier = 0;
    };
    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t hash(const void *object) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(object);
        // The low four bits are dropped before mixing, then the product is shifted down by 20 and
        // masked to the table size.
        return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ULL >> 20) & mask();
    }
    Slot &slot(const void *object) {
        std::size_t i = hash(object);
        while (slots_[i].object && slots_[i].object != object) i = (i + 1) & mask();
        return slots_[i];
    }
    std::vector<Slot> slots_;
};

// The (count, value) runs of a picture; nothing when a record cannot hold them.
std::optional<std::string> pictureBlock(const Picture &picture) {
    std::string runs;
    // Each run is at most 255 equal bytes so its count fits one byte; for bytes 5, 5, 5, 7 the
    // runs are (3, 5) and (1, 7), and the block is 6, 0, 3, 5, 1, 7, its two-byte length counting
    // itself.
    for (std::size_t i = 0; i < PICTURE_SIZE;) {
        std::size_t run = 1;
        while (i + run < PICTURE_SIZE && run < 255 && picture.Bits[i + run] == picture.Bits[i]) ++run;
        runs.push_back(static_cast<char>(run));
        runs.push_back(static_cast<char>(picture.Bits[i]));
        i += run;
    }
    // Too many pairs leaves the picture out entirely rather than truncating it.
    if (runs.size() / 2 > kMaxPicturePairs) return std::nullopt;
    const std::size_t length = runs.size() + 2;
    std::string block{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)};
    return block + runs;
}

class ImageWriter {
  public:
    std::string write() {
        for (int kind = okGroup; kind <= kKinds; ++kind)
            objects_[kind] = selectAll(static_cast<ObjectKind>(kind));
        // The order matters: numbering needs blocks_ to know which pictures are written, and ring
        // cutting needs the group identifiers.
        encodePictures();
        numberObjects();
        cutParentRings();
        out_.raw(kSignature, sizeof kSignature);
        for (int kind = okGroup; kind <= kKinds; ++kind) writeKind(static_cast<ObjectKind>(kind));
        // The bytes are moved out, so one writer yields one image.
        return std::move(out_.bytes);
    }

  private:
    void encodePictures() {
        for (void *picture : objects_[okPicture])
            if (auto block = pictureBlock(*static_cast<const Picture *>(picture)))
                blocks_.emplace(picture, *block);
    }

    // Identifiers are list positions from 1; a picture left out has none.
    void numberObjects() {
        for (int kind = okGroup; kind <= kKinds; ++kind)
            identifiers_[kind].fill(objects_[kind], [this, kind](const void *object) {
                return kind != okPicture || blocks_.contains(object);
            });
    }

    // Walks every chain of parents once; a chain that comes back to itself
    // is a ring, cut at its group first in list order.
    void cutParentRings() {
        const auto &groups = objects_[okGroup];
        enum State : uint8_t { unseen, onPath, settled };
        // Indexed by identifier, which for groups equals list position from 1, so slot 0 stays
        // unused and groups[group - 1] finds the group back.
        std::vector<State> state(groups.size() + 1, unseen);  // by identifier
        std::vector<int32_t> path;
        for (void *start : groups) {
            path.clear();
            int32_t group = identifier(okGroup, start);
            // Follows parents until a nil or unwritten parent (identifier 0) or a group already
            // reached.
            while (group != 0 && state[group] == unseen) {
                state[group] = onPath;
                path.push_back(group);
                group = identifier(okGroup, static_cast<Group *>(groups[group - 1])->Parent);
            }
            // Stopping on a group of the current path means the path from that group on is a ring,
            // and its smallest identifier is cut. With A (1) under C (3), C under B (2) and B
            // under A, the walk from A gives 1, 3, 2 and returns to 1, so A is cut.
            if (group != 0 && state[group] == onPath)
                cut_.push_back(
                    groups[*std::min_element(std::find(path.begin(), path.end(), group), path.end()) - 1]);
            // Settled groups end later walks at once, so each group joins a path at most once.
            for (int32_t walked : path) state[walked] = settled;
        }
    }

    int32_t identifier(ObjectKind kind, const void *object) const { return identifiers_[kind][object]; }

    void writeKind(ObjectKind kind) {
        for (void *object : objects_[kind]) {
            const int32_t id = identifier(kind, object);
            // Pictures left out have identifier 0 and get no record.
            if (id == 0) continue;
            const std::size_t start = out_.bytes.size();
            // A two-byte length placeholder, patched once the body is written; the length counts
            // the whole record including this header.
            out_.u16(0);
            out_.u8(kind);
            out_.i32(id);
            writeBody(kind, object);
            const std::size_t length = out_.bytes.size() - start;
            out_.bytes[start] = static_cast<char>(length & 0xFF);
            out_.bytes[start + 1] = static_cast<char>(length >> 8);
        }
    }

    void writeBody(ObjectKind kind, void *object) {
        switch (kind) {
            case okGroup: {
                auto *group = static_cast<Group *>(object);
                out_.text(group->Name);
                // A group chosen by cutParentRings is written without a parent, so every written
                // chain ends.
                const bool cut = std::find(cut_.begin(), cut_.end(), object) != cut_.end();
                out_.i32(cut ? 0 : identifier(okGroup, group->Parent));
                break;
            }
            case okComplex: {
                auto *complex = static_cast<Complex *>(object);
                out_.text(complex->Name);
                // A reference to a picture left out is written as 0, the same as a nil one.
                out_.i32(identifier(okPicture, complex->Picture));
                out_.i32(identifier(okGroup, complex->Group));
                break;
            }
            case okFormula: {
                auto *formula = static_cast<Formula *>(object);
                out_.text(formula->Description);
                out_.text(formula->Content);
                out_.i32(identifier(okPicture, formula->Picture));
                out_.i32(identifier(okGroup, formula->Group));
                out_.i32(identifier(okComplex, formula->Complex));
                break;
            }
            case okDimensionClass:
                // Nine exponent bytes go out as they are in memory.
                out_.raw(static_cast<DimensionClass *>(object)->Exponent, 9);
                break;
            case okQuantity: {
                auto *quantity = static_cast<Quantity *>(object);
                out_.text(quantity->Name);
                out_.i32(identifier(okDimensionClass, quantity->DimensionClass));
                break;
            }
            case okMeasure: {
                auto *measure = static_cast<Measure *>(object);
                out_.text(measure->Name);
                out_.text(measure->Mark);
                out_.real(measure->Coefficient);
                out_.i32(identifier(okDimensionClass, measure->DimensionClass));
                break;
            }
            case okTie: {
                auto *tie = static_cast<Tie *>(object);
                out_.i32(identifier(okQuantity, tie->Quantity));
                out_.i32(identifier(okMeasure, tie->Measure));
                break;
            }
            case okConstant: {
                auto *constant = static_cast<Constant *>(object);
                out_.text(constant->Name);
                out_.text(constant->Mark);
                out_.real(constant->Value);
                out_.i32(identifier(okTie, constant->Tie));
                break;
            }
            case okVariable: {
                auto *variable = static_cast<Variable *>(object);
                out_.text(variable->Description);
                out_.text(variable->Mark);
                out_.i32(identifier(okComplex, variable->Complex));
                out_.i32(identifier(okFormula, variable->Formula));
                out_.i32(identifier(okTie, variable->Tie));
                break;
            }
            case okPicture:
                // Only numbered pictures reach here, and each of those has its block in blocks_.
                out_.bytes += blocks_.at(object);
                break;
            default:
                break;
        }
    }

    std::array<std::vector<void *>, kKinds + 1> objects_;
    std::unordered_map<const void *, std::string> blocks_;
    std::array<PointerIndex, kKinds + 1> identifiers_;
    // Groups whose parent is written as 0.
    std::vector<void *> cut_;
    Image out_;
};

}  // namespace

// Builds the whole image in memory with a fresh writer on each call.
std::string openBaseImage() {
    return ImageWriter().write();
}

}  // namespace tessarin
