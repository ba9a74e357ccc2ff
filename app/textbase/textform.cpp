/*
 * Converts the open base to and from a JSON text form. Export reads the base, refuses objects
 * whose identity keys clash, numbers the pictures p1, p2 and so on, and writes one array per kind
 * in kDocumentOrder, each reference written as the identifying fields of its target. Import parses
 * every document under a duplicate-key guard, checks its shape and indexes the base's objects by
 * identity key. It then reads kind by kind, so each reference resolves to an object already
 * admitted, and keeps new records in PendingObjects. Records reach the base only after every
 * document has been read, all or none; a merge drops elements the base already holds instead of
 * refusing them.
 */
#include "textform.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base.h"
#include "base_view.h"
#include "encoding.h"
#include "reals.h"

namespace textbase {
namespace {

// Keys keep the order in which they are written, so the output reads in
// the order of the document's description.
using Json = nlohmann::ordered_json;

// The only version import accepts; check_shape refuses any other integer and any non-integer.
constexpr int kFormatVersion = 1;
// Written as the first key of every exported document, and required on import.
constexpr char kMarker[] = "tessarin-base";
// Upper bound for one kind, counting the base's objects plus those an import adds.
constexpr size_t kMaxListLength = 65535;

// Arrays in the order they are written and read: every reference points
// to an array that comes earlier, except a group's parent.
constexpr std::array<ObjectKind, kKindCount> kDocumentOrder = {
    okGroup,    okPicture, okComplex, okFormula,  okDimensionClass,
    okQuantity, okMeasure, okTie,     okConstant, okVariable};

// ---------------------------------------------------------------- base64

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Standard base64 with '=' padding, four characters per three bytes: for the two bytes 0x4D 0x61
// the chunk is 0x4D6100 and the text "TWE=".
std::string base64_encode(const uint8_t *data, size_t size) {
    std::string out;
    // Exact length: four characters for every started group of three bytes.
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t chunk = (uint32_t{data[i]} << 16) | (i + 1 < size ? uint32_t{data[i + 1]} << 8 : 0) |
                               (i + 2 < size ? uint32_t{data[i + 2]} : 0);
        out += kBase64Alphabet[(chunk >> 18) & 63];
        out += kBase64Alphabet[(chunk >> 12) & 63];
        out += i + 1 < size ? kBase64Alphabet[(chunk >> 6) & 63] : '=';
        out += i + 2 < size ? kBase64Alphabet[chunk & 63] : '=';
    }
    return out;
}

// Strict: the canonical encoding only, so that every picture has one text.
std::optional<std::vector<uint8_t>> base64_decode(std::string_view text) {
    // The length must be a multiple of four, so unpadded text is refused.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t chunk = 0;
        int padding = 0;
        for (size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            // strchr would find the alphabet's terminating NUL for '\0', so a NUL is ruled out by
            // hand.
            const char *at = c == '\0' ? nullptr : std::strchr(kBase64Alphabet, c);
            const bool last_block = i + 4 == text.size();
            // '=' is accepted only in the last block, at position 2 or 3, and at position 2 only
            // when position 3 is '=' as well. After padding starts, any alphabet character is
            // refused.
            if (c == '=' && last_block && j >= 2 && (j == 3 || text[i + 3] == '=')) {
                ++padding;
                // Padding shifts in six zero bits, so the data bytes stay at the top of the 24-bit
                // chunk.
                chunk <<= 6;
            } else if (at && padding == 0) {
                chunk = (chunk << 6) | static_cast<uint32_t>(at - kBase64Alphabet);
            } else {
                return std::nullopt;
            }
        }
        // One '=' drops the last byte of the block, two drop the last two.
        out.push_back(static_cast<uint8_t>(chunk >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(chunk >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(chunk));
    }
    return out;
}

// ---------------------------------------------------------------- layout

// One line per value: objects and arrays inline with a blank after each
// separator, numbers of a dimension packed.
void write_inline(const Json &value, std::string &out) {
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto &[key, item] : value.items()) {
            if (!first) out += ", ";
            first = false;
            // Keys go through dump so that their quotes and escapes match those of values.
            out += Json(key).dump();
            out += ": ";
            write_inline(item, out);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (size_t i = 0; i < value.size(); ++i) {
            // The separator depends on the element that follows: a number gets a bare comma, so
            // exponents print as [1,0,-2], and anything else gets a comma and a blank.
            if (i > 0) out += value[i].is_number() ? "," : ", ";
            write_inline(value[i], out);
        }
        out += ']';
    } else {
        out += value.dump();
    }
}

// Each top-level key goes on its own line, and each element of a non-empty array on its own
// indented line through write_inline. The marker and empty arrays stay on the key's line, such as
// "pictures": [].
std::string write_document(const Json &document) {
    std::string out = "{\n";
    bool first = true;
    for (const auto &[key, value] : document.items()) {
        if (!first) out += ",\n";
        first = false;
        out += "  " + Json(key).dump() + ": ";
        if (!value.is_array() || value.empty()) {
            write_inline(value, out);
            continue;
        }
        out += "[\n";
        for (size_t i = 0; i < value.size(); ++i) {
            out += "    ";
            write_inline(value[i], out);
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += "  ]";
    }
    out += "\n}\n";
    return out;
}

// ---------------------------------------------------------------- export

class Exporter {
  public:
    // refuse_clashes runs before anything is written, and name_pictures runs before the objects,
    // because picture references are looked up in picture_ids_. where_ names the array and index
    // of the element being written, for fail.
    std::string run() {
        refuse_clashes();
        name_pictures();
        Json document;
        document[kMarker] = kFormatVersion;
        for (ObjectKind kind : kDocumentOrder) {
            Json array = Json::array();
            const auto &objects = base_.objects(kind);
            for (size_t i = 0; i < objects.size(); ++i) {
                where_ = std::string(array_name(kind)) + "[" + std::to_string(i) + "]";
                array.push_back(object(kind, objects[i]));
            }
            document[std::string(array_name(kind))] = std::move(array);
        }
        return write_document(document);
    }

  private:
    // References are written as keys, so two objects with one key would
    // read back as one.
    void refuse_clashes() const {
        // Kinds are numbered from 1 to kKindCount; objects with no identity key are never
        // compared.
        for (int k = 1; k <= kKindCount; ++k) {
            const auto kind = static_cast<ObjectKind>(k);
            std::unordered_map<std::string, size_t> seen;
            const auto &objects = base_.objects(kind);
            for (size_t i = 0; i < objects.size(); ++i) {
                const auto key = identity_key(kind, objects[i]);
                if (!key) continue;
                // The first holder of a key stays in seen, so the error names the later index and
                // the earlier one it repeats.
                const auto [at, fresh] = seen.emplace(*key, i);
                if (!fresh) {
                    throw ExportError(std::string(array_name(kind)) + "[" + std::to_string(i) +
                                      "] clashes with " + std::string(array_name(kind)) + "[" +
                                      std::to_string(at->second) + "] (" + std::string(identity_rule(kind)) +
                                      "); the text form could not tell them apart");
                }
            }
        }
    }

    // Ids follow the pictures' order from 1, so the first picture is p1; every picture reference
    // is written as one of these ids.
    void name_pictures() {
        const auto &pictures = base_.objects(okPicture);
        for (size_t i = 0; i < pictures.size(); ++i)
            picture_ids_.emplace(pictures[i], "p" + std::to_string(i + 1));
    }

    // Prefixes the element's position and the field key, so a message reads like
    // array[2].coefficient: reason.
    [[noreturn]] void fail(std::string_view key, const std::string &message) const {
        throw ExportError(where_ + "." + std::string(key) + ": " + message);
    }

    // Fixed-size Windows-1251 fields are written as UTF-8 texts; a conversion failure is reported
    // against the field's key.
    template <size_t N>
    Json text(const char (&field)[N], std::string_view key) const {
        try {
            return cp1251_to_utf8(field_text(field));
        } catch (const EncodingError &e) {
            fail(key, e.what());
        }
    }

    // A real is written as a text, not a JSON number, and only when format_real finds a text that
    // reads back to the same bits; otherwise the export stops.
    Json real(long double value, std::string_view key) const {
        const auto written = format_real(value);
        if (!written) fail(key, "the value has no text that reads back to the same bits");
        return *written;
    }

    // A reference must lead into the base, since its written key would otherwise name nothing on
    // import.
    void require_in_base(ObjectKind kind, const void *object, std::string_view key) const {
        if (!base_.contains(kind, object)) {
            fail(key, "refers to " + std::string(array_name(kind)) + " outside the base");
        }
    }

    // A group is referred to by its name alone, which group_key also uses on import.
    Json group_ref(const Group *group, std::string_view key) const {
        if (!group) return nullptr;
        require_in_base(okGroup, group, key);
        return text(group->Name, key);
    }

    Json picture_ref(const Picture *picture, std::string_view key) const {
        if (!picture) return nullptr;
        require_in_base(okPicture, picture, key);
        return picture_ids_.at(picture);
    }

    // A complex is referred to by its group and name together; a top-level complex writes group as
    // null.
    Json complex_ref(const Complex *complex, std::string_view key) const {
        if (!complex) return nullptr;
        require_in_base(okComplex, complex, key);
        Json ref;
        ref["group"] = group_ref(complex->Group, key);
        ref["name"] = text(complex->Name, key);
        return ref;
    }

    // The group is written when the formula has one or has no complex, and the complex when it has
    // one, so a formula with neither writes group as null. Import reads both keys as optional and
    // looks up group, complex and content together.
    Json formula_ref(const Formula *formula, std::string_view key) const {
        if (!formula) return nullptr;
        require_in_base(okFormula, formula, key);
        Json ref;
        if (formula->Group || !formula->Complex) ref["group"] = group_ref(formula->Group, key);
        if (formula->Complex) ref["complex"] = complex_ref(formula->Complex, key);
        ref["content"] = text(formula->Content, key);
        return ref;
    }

    // A dimension is referred to by its exponents, written the same way as the dimension element
    // itself.
    Json dimension_ref(const DimensionClass *dimension, std::string_view key) const {
        if (!dimension) return nullptr;
        require_in_base(okDimensionClass, dimension, key);
        return exponents(*dimension);
    }

    static Json exponents(const DimensionClass &dimension) {
        Json array = Json::array();
        // int{e} makes each exponent a JSON number rather than a character.
        for (int8_t e : dimension.Exponent) array.push_back(int{e});
        return array;
    }

    Json quantity_ref(const Quantity *quantity, std::string_view key) const {
        if (!quantity) return nullptr;
        require_in_base(okQuantity, quantity, key);
        return text(quantity->Name, key);
    }

    // A measure is referred to by its mark only, as measure_key takes on import.
    Json measure_ref(const Measure *measure, std::string_view key) const {
        if (!measure) return nullptr;
        require_in_base(okMeasure, measure, key);
        return text(measure->Mark, key);
    }

    // A tie is referred to by its quantity's name and its measure's mark, either of which may be
    // null.
    Json tie_ref(const Tie *tie, std::string_view key) const {
        if (!tie) return nullptr;
        require_in_base(okTie, tie, key);
        Json ref;
        ref["quantity"] = quantity_ref(tie->Quantity, key);
        ref["measure"] = measure_ref(tie->Measure, key);
        return ref;
    }

    // Keys are inserted in the order they are written, which ordered_json keeps. A kind outside
    // the switch gives null.
    Json object(ObjectKind kind, const void *object) const {
        Json o;
        switch (kind) {
            case okGroup: {
                const auto *g = static_cast<const Group *>(object);
                o["name"] = text(g->Name, "name");
                o["parent"] = group_ref(g->Parent, "parent");
                break;
            }
            case okPicture: {
                const auto *p = static_cast<const Picture *>(object);
                o["id"] = picture_ids_.at(p);
                // Each picture's PICTURE_SIZE bytes become one base64 text.
                o["bits"] = base64_encode(p->Bits, PICTURE_SIZE);
                break;
            }
            case okComplex: {
                const auto *c = static_cast<const Complex *>(object);
                o["name"] = text(c->Name, "name");
                o["group"] = group_ref(c->Group, "group");
                o["picture"] = picture_ref(c->Picture, "picture");
                break;
            }
            case okFormula: {
                const auto *f = static_cast<const Formula *>(object);
                o["description"] = text(f->Description, "description");
                o["content"] = text(f->Content, "content");
                o["group"] = group_ref(f->Group, "group");
                o["complex"] = complex_ref(f->Complex, "complex");
                o["picture"] = picture_ref(f->Picture, "picture");
                break;
            }
            // A dimension element is a bare array of exponents, not an object.
            case okDimensionClass:
                return exponents(*static_cast<const DimensionClass *>(object));
            case okQuantity: {
                const auto *q = static_cast<const Quantity *>(object);
                o["name"] = text(q->Name, "name");
                o["dimension"] = dimension_ref(q->DimensionClass, "dimension");
                break;
            }
            case okMeasure: {
                const auto *m = static_cast<const Measure *>(object);
                o["mark"] = text(m->Mark, "mark");
                o["name"] = text(m->Name, "name");
                o["coefficient"] = real(m->Coefficient, "coefficient");
                o["dimension"] = dimension_ref(m->DimensionClass, "dimension");
                break;
            }
            case okTie: {
                const auto *t = static_cast<const Tie *>(object);
                o["quantity"] = quantity_ref(t->Quantity, "quantity");
                o["measure"] = measure_ref(t->Measure, "measure");
                break;
            }
            case okConstant: {
                const auto *c = static_cast<const Constant *>(object);
                o["mark"] = text(c->Mark, "mark");
                o["name"] = text(c->Name, "name");
                o["value"] = real(c->Value, "value");
                o["tie"] = tie_ref(c->Tie, "tie");
                break;
            }
            case okVariable: {
                const auto *v = static_cast<const Variable *>(object);
                o["mark"] = text(v->Mark, "mark");
                o["description"] = text(v->Description, "description");
                o["tie"] = tie_ref(v->Tie, "tie");
                o["formula"] = formula_ref(v->Formula, "formula");
                o["complex"] = complex_ref(v->Complex, "complex");
                break;
            }
            default:
                break;
        }
        return o;
    }

    // The objects to export, by kind and in the order they are written.
    BaseSnapshot base_;
    // Picture record to its id, filled by name_pictures before any object is written.
    std::unordered_map<const void *, std::string> picture_ids_;
    // Position of the element being written, used only in error messages.
    std::string where_;
};

// ---------------------------------------------------------------- parsing

std::string json_quoted(std::string_view utf8) {
    // Quotes and escapes a UTF-8 text as JSON does, for messages.
    return Json(std::string(utf8)).dump();
}

// Where a JSON syntax error sits, counted from the start of the text.
std::string line_and_column(std::string_view text, size_t byte) {
    // The parser's byte count may lie past the text, so it is clamped.
    byte = std::min(byte, text.size());
    size_t line = 1, column = 1;
    // Counts the bytes before position byte - 1 (0-based), so for the text "{", newline, " x" and
    // byte 4 it gives 2:2. Columns count bytes, so a multibyte character adds more than one
    // column.
    for (size_t i = 0; i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// The library's message without its own prefix and position.
std::string parse_error_reason(const std::string &what) {
    const size_t column = what.find("column ");
    const size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
    std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
    // The library quotes the whole last token, which may be a picture's 9600 characters.
    constexpr size_t kLongest = 200;
    if (reason.size() > kLongest) reason = reason.substr(0, kLongest) + "...";
    return reason;
}

// nlohmann keeps the last of two equal keys; here that is an error, since
// one of the two values would be lost without a word.
class DuplicateKeyGuard {
  public:
    explicit DuplicateKeyGuard(const Document &document) : document_(document) {}

    // Called by the parser on every event; frames_ mirrors the nesting of open objects and arrays.
    // Returning true keeps every value.
    bool operator()(int, Json::parse_event_t event, Json &parsed) {
        using Event = Json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                enter_value();
                // Counting happens before the push, so a nested container counts as an element of
                // its enclosing array. The index starts at -1 so the first element counted becomes
                // 0.
                frames_.push_back({event == Event::array_start, {}, -1, {}});
                break;
            case Event::object_end:
            case Event::array_end:
                frames_.pop_back();
                break;
            case Event::key: {
                auto key = parsed.get<std::string>();
                // Keys are tracked per object, so the same key in two sibling objects is allowed.
                if (!frames_.back().keys.insert(key).second) {
                    throw InputError(document_.name + ": " + path() + key + ": the key appears twice");
                }
                frames_.back().key = std::move(key);
                break;
            }
            case Event::value:
                enter_value();
                break;
        }
        return true;
    }

  private:
    struct Frame {
        bool array;
        std::string key;
        long index;
        std::unordered_set<std::string> keys;
    };

    // Only arrays count elements; inside an object the key names the place instead.
    void enter_value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }

    // The path of the innermost object, ready for a key to be appended.
    std::string path() const {
        // Uses every frame but the innermost, whose key is the one being reported. A second "name"
        // in the fourth element of "formulas" gives "formulas[3]." and then the key.
        std::string out;
        for (size_t i = 0; i + 1 < frames_.size(); ++i) {
            if (frames_[i].array) {
                out += "[" + std::to_string(frames_[i].index) + "]";
            } else {
                out += (out.empty() ? "" : ".") + frames_[i].key;
            }
        }
        return out.empty() ? out : out + ".";
    }

    const Document &document_;
    std::vector<Frame> frames_;
};

Json parse_document(const Document &document) {
    try {
        DuplicateKeyGuard guard(document);
        // std::ref makes the parser call this one guard, so its frames persist across events. The
        // guard's InputError passes through, since only parse_error is caught.
        return Json::parse(document.text, std::ref(guard));
    } catch (const nlohmann::json::parse_error &e) {
        throw InputError(document.name + ":" + line_and_column(document.text, e.byte) +
                         ": malformed JSON: " + parse_error_reason(e.what()));
    }
}

// ---------------------------------------------------------------- import

// Records made for the import, disposed of unless the base took them.
class PendingObjects {
  public:
    PendingObjects() = default;
    PendingObjects(const PendingObjects &) = delete;
    PendingObjects &operator=(const PendingObjects &) = delete;
    // Every record still listed is disposed of, so a failed import leaves none behind; after
    // add_all_to_base the lists are empty and nothing is disposed of.
    ~PendingObjects() {
        for (auto &list : lists_) {
            for (void *object : list) DisposeObject(&object);
        }
    }

    template <typename Record>
    Record *make(ObjectKind kind) {
        // A record is listed as soon as it is made, so it is disposed of even when reading it
        // fails later.
        void *object = NewObject(kind);
        if (!object)
            throw InputError("the base library cannot make an object of kind " + std::to_string(kind));
        // Kinds are numbered from 1, hence kind - 1 throughout.
        lists_[kind - 1].push_back(object);
        return static_cast<Record *>(object);
    }

    std::vector<void *> &list(ObjectKind kind) { return lists_[kind - 1]; }

    // Gives up a record made for the import, which the base will not take.
    void drop(ObjectKind kind, void *object) {
        // The object must have been made by make for this kind and still be listed.
        auto &list = lists_[kind - 1];
        list.erase(std::find(list.begin(), list.end(), object));
        DisposeObject(&object);
    }

    // Hands everything to the base, kind by kind in list order; on a refusal
    // takes back what was added, so the base is as it was.
    void add_all_to_base() {
        // Kinds go in numeric order, and each list in the order its records were made.
        std::vector<std::pair<ObjectKind, void *>> added;
        for (int k = 1; k <= kKindCount; ++k) {
            const auto kind = static_cast<ObjectKind>(k);
            for (void *object : lists_[k - 1]) {
                // On the first refusal, every object added so far is removed, newest first. The
                // lists still hold all records, so the destructor then disposes of every one.
                if (AddToBase(kind, object) == 0) {
                    // Removal cascades only into objects of this import, which
                    // are removed here anyway; each is left alone if already out.
                    for (auto it = added.rbegin(); it != added.rend(); ++it)
                        RemoveFromBase(it->first, &it->second);
                    throw InputError("the base refused an object of " + std::string(array_name(kind)) +
                                     " that matches no other");
                }
                added.emplace_back(kind, object);
            }
        }
        // Cleared only after every add succeeded: the base now holds the records, and the
        // destructor must not dispose of them.
        for (auto &list : lists_) list.clear();
    }

  private:
    std::array<std::vector<void *>, kKindCount> lists_;
};

// A position in the input: "a.json: formulas[3].complex.group".
struct Where {
    const Document *document;
    ObjectKind kind;
    size_t index;
    std::string path;

    // Keeps document, kind and index and extends the path, so where.at("complex").at("group") ends
    // in complex.group.
    Where at(std::string_view key) const {
        return {document, kind, index, path.empty() ? std::string(key) : path + "." + std::string(key)};
    }
    // The element alone without the path; this is what Known records as an object's place.
    std::string object() const {
        return document->name + ": " + std::string(array_name(kind)) + "[" + std::to_string(index) + "]";
    }
    std::string text() const { return object() + (path.empty() ? "" : "." + path); }
    [[noreturn]] void fail(const std::string &message) const { throw InputError(text() + ": " + message); }
};

class Importer {
  public:
    // Every document is parsed here, before run reads anything, so malformed JSON in any document
    // stops the import before the base is touched.
    Importer(std::span<const Document> documents, Origins *origins, ImportMode mode)
        : origins_(origins), mode_(mode) {
        for (const Document &document : documents) parsed_.push_back({&document, parse_document(document)});
    }

    // Kinds are read in an order where each comes after every kind it refers to, so each lookup
    // finds admitted objects. Groups come first and resolve their own parents. Added counts are
    // taken before add_all_to_base empties the lists, and origins are handed out only after the
    // base took everything.
    void run() {
        for (const auto &parsed : parsed_) check_shape(parsed);
        index_base();
        read_groups();
        for_each_element(okPicture, [&](const Json &e, const Where &w) { read_picture(e, w); });
        for_each_element(okComplex, [&](const Json &e, const Where &w) { read_complex(e, w); });
        for_each_element(okFormula, [&](const Json &e, const Where &w) { read_formula(e, w); });
        // Complexes and formulas, the kinds that show pictures, have all been read by this point.
        if (mode_ == ImportMode::Merge) leave_out_unshown_pictures();
        for_each_element(okDimensionClass, [&](const Json &e, const Where &w) { read_dimension(e, w); });
        for_each_element(okQuantity, [&](const Json &e, const Where &w) { read_quantity(e, w); });
        for_each_element(okMeasure, [&](const Json &e, const Where &w) { read_measure(e, w); });
        for_each_element(okTie, [&](const Json &e, const Where &w) { read_tie(e, w); });
        for_each_element(okConstant, [&](const Json &e, const Where &w) { read_constant(e, w); });
        for_each_element(okVariable, [&](const Json &e, const Where &w) { read_variable(e, w); });
        check_list_lengths();
        for (int k = 1; k <= kKindCount; ++k)
            counts_.added[k - 1] = pending_.list(static_cast<ObjectKind>(k)).size();
        pending_.add_all_to_base();
        if (origins_) *origins_ = std::move(new_origins_);
    }

    const MergeCounts &counts() const { return counts_; }

  private:
    struct Parsed {
        const Document *document;
        Json json;
    };
    // An object an identity key or a picture id already stands for.
    struct Known {
        // The new record or the base object that the key stands for.
        void *object;
        // Its place, named in clash messages.
        std::string where;
        // True only for objects indexed from the base. A merge drops a new record only when the
        // key's holder is in the base, so two equal elements within the documents still clash.
        bool in_base = false;
    };

    // Null when the key is absent; callers decide whether that means missing or null.
    static const Json *find(const Json &object, std::string_view key) {
        const auto it = object.find(std::string(key));
        return it == object.end() ? nullptr : &*it;
    }

    // Besides the marker, every key must name a kind's array, so a misspelt array name is refused
    // rather than ignored. The elements are checked later, by their readers.
    void check_shape(const Parsed &parsed) const {
        const std::string &name = parsed.document->name;
        if (!parsed.json.is_object()) throw InputError(name + ": the document is not a JSON object");
        const Json *marker = find(parsed.json, kMarker);
        if (!marker) throw InputError(name + ": the key \"" + std::string(kMarker) + "\" is missing");
        // A marker of 1.0 is refused because it is not an integer.
        if (!marker->is_number_integer() || *marker != kFormatVersion) {
            throw InputError(name + ": " + kMarker + ": expected 1, the only version of the text form");
        }
        for (const auto &[key, value] : parsed.json.items()) {
            if (key == kMarker) continue;
            const auto kind = kind_of_array(key);
            if (!kind) throw InputError(name + ": " + key + ": unknown key");
            if (!value.is_array()) throw InputError(name + ": " + key + ": expected an array");
        }
    }

    static std::optional<ObjectKind> kind_of_array(std::string_view key) {
        for (int k = 1; k <= kKindCount; ++k) {
            if (array_name(static_cast<ObjectKind>(k)) == key) return static_cast<ObjectKind>(k);
        }
        return std::nullopt;
    }

    template <typename Read>
    void for_each_element(ObjectKind kind, Read read) {
        // Documents are read in the order given, each array in element order. An origin, the
        // document and index, is recorded only when the read left a new record pending.
        for (const auto &parsed : parsed_) {
            const Json *array = find(parsed.json, array_name(kind));
            if (!array) continue;
            for (size_t i = 0; i < array->size(); ++i) {
                // A merged element that the base already holds leaves no record behind.
                const size_t pending = pending_.list(kind).size();
                read((*array)[i], Where{parsed.document, kind, i, {}});
                if (pending_.list(kind).size() > pending)
                    new_origins_[kind - 1].push_back({parsed.document->name, i});
            }
        }
    }

    // The objects already in the base are part of the identity rules and may be referred to.
    void index_base() {
        // The base as it stands before this import.
        const BaseSnapshot base;
        for (int k = 1; k <= kKindCount; ++k) {
            const auto kind = static_cast<ObjectKind>(k);
            const auto &objects = base.objects(kind);
            // These counts feed check_list_lengths.
            existing_counts_[k - 1] = objects.size();
            for (size_t i = 0; i < objects.size(); ++i) {
                if (const auto key = identity_key(kind, objects[i])) {
                    known_[k - 1].emplace(*key, Known{objects[i],
                                                      "the base's " + std::string(array_name(kind)) + "[" +
                                                          std::to_string(i) + "]",
                                                      true});
                }
                // The base's groups count as settled, so cycle checks stop at them.
                if (kind == okGroup) settled_groups_.insert(static_cast<Group *>(objects[i]));
            }
        }
    }

    void check_list_lengths() const {
        for (int k = 1; k <= kKindCount; ++k) {
            // New records are counted through new_origins_, which excludes records a merge
            // dropped, unshown pictures included.
            const size_t total = existing_counts_[k - 1] + new_origins_[k - 1].size();
            if (total > kMaxListLength) {
                throw InputError("too many " + std::string(array_name(static_cast<ObjectKind>(k))) + ": " +
                                 std::to_string(total) + ", and a base holds at most 65535 of a kind");
            }
        }
    }

    // Registers a new object under its identity key, refusing a clash.  A
    // merge instead gives up the record when the base already holds the
    // object: the key then stands for the base's object, so every later
    // reference to it leads there.  True when the record stays to be added.
    bool admit(ObjectKind kind, void *object, const Where &where) {
        // An object with no identity key is always kept.
        const auto key = identity_key(kind, object);
        if (!key) return true;
        // The first element with a key stays registered, so a later clash names it.
        const auto [at, fresh] = known_[kind - 1].emplace(*key, Known{object, where.object()});
        if (fresh) return true;
        // Because the base's entry is never replaced, two equal elements in the documents both
        // merge into the same base object. Any other clash fails.
        if (mode_ == ImportMode::Merge && at->second.in_base) {
            pending_.drop(kind, object);
            ++counts_.present[kind - 1];
            return false;
        }
        where.fail("clashes with " + at->second.where + " (" + std::string(identity_rule(kind)) + ")");
    }

    // Pictures have no identity, so a merge cannot tell one it already holds;
    // it takes only those an added complex or formula shows, and never more
    // than one record for a picture they share.
    void leave_out_unshown_pictures() {
        // Only complexes and formulas still pending count, so those dropped by admit show nothing.
        std::unordered_set<const void *> shown;
        for (void *c : pending_.list(okComplex)) shown.insert(static_cast<Complex *>(c)->Picture);
        for (void *f : pending_.list(okFormula)) shown.insert(static_cast<Formula *>(f)->Picture);
        // A copy, because drop changes the list being walked.
        const std::vector<void *> pictures = pending_.list(okPicture);
        std::vector<Origin> origins;
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (shown.count(pictures[i])) {
                // new_origins_ for pictures is rebuilt in step with the copy: its index i belongs
                // to picture i.
                origins.push_back(new_origins_[okPicture - 1][i]);
            } else {
                pending_.drop(okPicture, pictures[i]);
                ++counts_.unused_pictures;
            }
        }
        new_origins_[okPicture - 1] = std::move(origins);
    }

    // The record or base object that a key stands for, cast to the kind's type; null when the key
    // is unknown.
    template <typename Record>
    Record *lookup(ObjectKind kind, const std::string &key) const {
        const auto &known = known_[kind - 1];
        const auto it = known.find(key);
        return it == known.end() ? nullptr : static_cast<Record *>(it->second.object);
    }

    // ---- fields

    static void expect_object(const Json &element, const Where &where,
                              std::initializer_list<std::string_view> keys) {
        // Only the listed keys are allowed; any of them may be absent, which the readers then
        // decide on.
        if (!element.is_object()) where.fail("expected an object");
        for (const auto &[key, value] : element.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) where.at(key).fail("unknown key");
        }
    }

    // The failure is placed at the missing key's position.
    static const Json &required(const Json &object, std::string_view key, const Where &where) {
        const Json *value = find(object, key);
        if (!value) where.at(key).fail("the key is missing");
        return *value;
    }

    // The UTF-8 text of a key that must be a string.
    static std::string string_value(const Json &value, const Where &where) {
        if (!value.is_string()) where.fail("expected a text in quotes");
        return value.get<std::string>();
    }

    // JSON texts are UTF-8 and fields hold Windows-1251; a text with no such form fails at its own
    // position.
    static std::string cp1251_value(const Json &value, const Where &where) {
        try {
            return utf8_to_cp1251(string_value(value, where));
        } catch (const EncodingError &e) {
            where.fail(e.what());
        }
    }

    // A missing text is the empty text.
    template <size_t N>
    static void read_text(const Json &object, std::string_view key, char (&field)[N], const Where &where) {
        const Json *value = find(object, key);
        if (!value) return;
        const Where at = where.at(key);
        const std::string text = cp1251_value(*value, at);
        // Windows-1251 has one byte per character, so the byte count is the character count in the
        // message; the field takes at most N - 1.
        if (text.size() > N - 1) {
            at.fail("the text has " + std::to_string(text.size()) +
                    " characters, and this field holds at most " + std::to_string(N - 1));
        }
        set_field(field, text);
    }

    static long double read_real(const Json &object, std::string_view key, const Where &where) {
        const Where at = where.at(key);
        const Json &value = required(object, key, where);
        // A JSON number is refused; only a quoted text goes to parse_real, which gives its reason
        // for a refusal in why.
        if (!value.is_string()) at.fail("expected a decimal text in quotes, such as \"0.5\"");
        std::string why;
        const auto real = parse_real(value.get<std::string>(), why);
        if (!real) at.fail(why);
        return *real;
    }

    // ---- references; a missing reference is null

    Group *group_ref(const Json *value, const Where &where) const {
        // The name is converted to Windows-1251 before the lookup, since keys come from stored
        // field texts; the message quotes the UTF-8 name as written.
        if (!value || value->is_null()) return nullptr;
        const std::string name = cp1251_value(*value, where);
        auto *group = lookup<Group>(okGroup, group_key(name));
        if (!group) where.fail("no group named " + json_quoted(value->get<std::string>()));
        return group;
    }

    // Ids belong to the documents being read, so only their pictures are found, never the base's.
    Picture *picture_ref(const Json *value, const Where &where) const {
        if (!value || value->is_null()) return nullptr;
        const std::string id = string_value(*value, where);
        const auto it = picture_ids_.find(id);
        if (it == picture_ids_.end()) where.fail("no picture with the id " + json_quoted(id));
        return static_cast<Picture *>(it->second.object);
    }

    // A missing group means the top level, so the complex is then looked up outside every group.
    Complex *complex_ref(const Json *value, const Where &where) const {
        if (!value || value->is_null()) return nullptr;
        expect_object(*value, where, {"group", "name"});
        Group *group = group_ref(find(*value, "group"), where.at("group"));
        const Where name_at = where.at("name");
        const Json &name = required(*value, "name", where);
        auto *complex = lookup<Complex>(okComplex, complex_key(group, cp1251_value(name, name_at)));
        if (!complex)
            where.fail("no complex named " + json_quoted(name.get<std::string>()) + in_group(group));
        return complex;
    }

    Formula *formula_ref(const Json *value, const Where &where) const {
        if (!value || value->is_null()) return nullptr;
        expect_object(*value, where, {"group", "complex", "content"});
        // Group and complex are both optional; formula_key takes whatever pair is given together
        // with the content.
        Group *group = group_ref(find(*value, "group"), where.at("group"));
        Complex *complex = complex_ref(find(*value, "complex"), where.at("complex"));
        const Where content_at = where.at("content");
        const Json &content = required(*value, "content", where);
        auto *formula =
            lookup<Formula>(okFormula, formula_key(group, complex, cp1251_value(content, content_at)));
        if (!formula) {
            where.fail("no formula " + json_quoted(content.get<std::string>()) +
                       (complex ? " in complex " + json_quoted(cp1251_to_utf8(field_text(complex->Name)))
                                : in_group(group)));
        }
        return formula;
    }

    static std::string in_group(const Group *group) {
        return group ? " in group " + json_quoted(cp1251_to_utf8(field_text(group->Name)))
                     : " outside every group";
    }

    // Exactly nine integers within int8_t range: [1,0,-2,0,0,0,0,0,0] is accepted, and 128
    // anywhere is refused.
    static DimensionClass exponents(const Json &value, const Where &where) {
        if (!value.is_array() || value.size() != 9) where.fail("expected nine integers from -128 to 127");
        DimensionClass dimension{};
        for (size_t i = 0; i < 9; ++i) {
            const Json &e = value[i];
            if (!e.is_number_integer() || e.get<int64_t>() < -128 || e.get<int64_t>() > 127) {
                where.fail("expected nine integers from -128 to 127");
            }
            dimension.Exponent[i] = static_cast<int8_t>(e.get<int64_t>());
        }
        return dimension;
    }

    DimensionClass *dimension_ref(const Json *value, const Where &where) const {
        if (!value || value->is_null()) return nullptr;
        const DimensionClass wanted = exponents(*value, where);
        auto *dimension = lookup<DimensionClass>(okDimensionClass, dimension_key(wanted.Exponent));
        if (!dimension) where.fail("no entry of dimensions has the exponents " + value->dump());
        return dimension;
    }

    Quantity *quantity_ref(const Json *value, const Where &where) const {
        if (!value || value->is_null()) return nullptr;
        auto *quantity = lookup<Quantity>(okQuantity, quantity_key(cp1251_value(*value, where)));
        if (!quantity) where.fail("no quantity named " + json_quoted(value->get<std::string>()));
        return quantity;
    }

    Measure *measure_ref(const Json *value, const Where &where) const {
        if (!value || value->is_null()) return nullptr;
        auto *measure = lookup<Measure>(okMeasure, measure_key(cp1251_value(*value, where)));
        if (!measure) where.fail("no measure marked " + json_quoted(value->get<std::string>()));
        return measure;
    }

    // The pair of quantity and measure identifies the tie; either may be null.
    Tie *tie_ref(const Json *value, const Where &where) const {
        if (!value || value->is_null()) return nullptr;
        expect_object(*value, where, {"quantity", "measure"});
        Quantity *quantity = quantity_ref(find(*value, "quantity"), where.at("quantity"));
        Measure *measure = measure_ref(find(*value, "measure"), where.at("measure"));
        auto *tie = lookup<Tie>(okTie, tie_key(quantity, measure));
        if (!tie) where.fail("no tie of that quantity with that measure");
        return tie;
    }

    // ---- kinds

    // Groups first by name, then their parents, which may come later in the
    // lists; a chain of parents must end at the top level.
    void read_groups() {
        // Parents are resolved in a second pass, after every group of every document has been
        // admitted, so a child may name a parent listed later or in another document.
        std::vector<std::pair<Group *, Where>> children;
        std::vector<Where> merged;  // groups the base already holds: their place there stays
        for_each_element(okGroup, [&](const Json &e, const Where &w) {
            expect_object(e, w, {"name", "parent"});
            auto *group = pending_.make<Group>(okGroup);
            read_text(e, "name", group->Name, w);
            if (admit(okGroup, group, w)) {
                children.emplace_back(group, w);
            } else {
                merged.push_back(w);
            }
        });
        for (auto &[group, where] : children) {
            const Json &element = element_at(where);
            // Parent names resolve through known_, so a merged parent leads to the base's group.
            group->Parent = group_ref(find(element, "parent"), where.at("parent"));
        }
        // A merged group's parent is only checked to exist; the base's group keeps its own parent.
        for (const Where &where : merged) group_ref(find(element_at(where), "parent"), where.at("parent"));
        // Runs only after every parent is set, since a cycle may pass through groups read later.
        for (auto &[group, where] : children) refuse_parent_cycle(group, where);
    }

    // Finds the element again from its position, because read_groups keeps positions rather than
    // JSON references.
    const Json &element_at(const Where &where) const {
        for (const auto &parsed : parsed_) {
            if (parsed.document == where.document)
                return parsed.json[std::string(array_name(where.kind))][where.index];
        }
        throw InputError(where.text() + ": lost track of the element");
    }

    void refuse_parent_cycle(Group *group, const Where &where) {
        std::vector<Group *> chain;
        std::unordered_set<Group *> on_chain;
        // Walks up until null or a settled group; meeting a group twice is a cycle. For a parent
        // of b and b parent of a, the walk from a meets a again and fails naming it.
        for (Group *g = group; g && !settled_groups_.count(g); g = g->Parent) {
            if (!on_chain.insert(g).second) {
                where.at("parent").fail("the chain of parents comes back to " +
                                        json_quoted(cp1251_to_utf8(field_text(g->Name))));
            }
            chain.push_back(g);
        }
        // A chain that ends cleanly is settled, so later walks stop as soon as they reach it.
        settled_groups_.insert(chain.begin(), chain.end());
    }

    void read_picture(const Json &e, const Where &w) {
        expect_object(e, w, {"id", "bits"});
        // Made before the checks, so a failure still leaves the record to the pending list's
        // cleanup.
        auto *picture = pending_.make<Picture>(okPicture);
        const std::string id = string_value(required(e, "id", w), w.at("id"));
        const Where bits_at = w.at("bits");
        const auto bits = base64_decode(string_value(required(e, "bits", w), bits_at));
        if (!bits) bits_at.fail("not a base64 text");
        if (bits->size() != PICTURE_SIZE) {
            bits_at.fail("holds " + std::to_string(bits->size()) + " bytes; a picture is " +
                         std::to_string(PICTURE_SIZE));
        }
        // The size check above guarantees exactly PICTURE_SIZE bytes are copied.
        std::copy(bits->begin(), bits->end(), picture->Bits);
        if (const size_t runs = picture_runs(*picture); runs > kMaxPictureRuns) {
            bits_at.fail("too detailed for the base file: it needs " + std::to_string(runs) +
                         " runs, and a picture record holds at most " + std::to_string(kMaxPictureRuns));
        }
        // Ids must be distinct across every document of the import.
        const auto [at, fresh] = picture_ids_.emplace(id, Known{picture, w.object()});
        if (!fresh) w.at("id").fail("the id is already used by " + at->second.where);
    }

    void read_complex(const Json &e, const Where &w) {
        expect_object(e, w, {"name", "group", "picture"});
        auto *complex = pending_.make<Complex>(okComplex);
        read_text(e, "name", complex->Name, w);
        complex->Group = group_ref(find(e, "group"), w.at("group"));
        complex->Picture = picture_ref(find(e, "picture"), w.at("picture"));
        // A record dropped in a merge is never referred to, because its key leads to the base's
        // object.
        admit(okComplex, complex, w);
    }

    void read_formula(const Json &e, const Where &w) {
        expect_object(e, w, {"description", "content", "group", "complex", "picture"});
        auto *formula = pending_.make<Formula>(okFormula);
        read_text(e, "description", formula->Description, w);
        read_text(e, "content", formula->Content, w);
        formula->Group = group_ref(find(e, "group"), w.at("group"));
        formula->Complex = complex_ref(find(e, "complex"), w.at("complex"));
        formula->Picture = picture_ref(find(e, "picture"), w.at("picture"));
        admit(okFormula, formula, w);
    }

    // The element is a bare exponent array, as export writes it.
    void read_dimension(const Json &e, const Where &w) {
        auto *dimension = pending_.make<DimensionClass>(okDimensionClass);
        *dimension = exponents(e, w);
        admit(okDimensionClass, dimension, w);
    }

    void read_quantity(const Json &e, const Where &w) {
        expect_object(e, w, {"name", "dimension"});
        auto *quantity = pending_.make<Quantity>(okQuantity);
        read_text(e, "name", quantity->Name, w);
        // A quantity's dimension key must be present but may be null; a measure's may be left out.
        quantity->DimensionClass = dimension_ref(&required(e, "dimension", w), w.at("dimension"));
        admit(okQuantity, quantity, w);
    }

    void read_measure(const Json &e, const Where &w) {
        expect_object(e, w, {"mark", "name", "coefficient", "dimension"});
        auto *measure = pending_.make<Measure>(okMeasure);
        read_text(e, "mark", measure->Mark, w);
        read_text(e, "name", measure->Name, w);
        measure->Coefficient = read_real(e, "coefficient", w);
        measure->DimensionClass = dimension_ref(find(e, "dimension"), w.at("dimension"));
        admit(okMeasure, measure, w);
    }

    void read_tie(const Json &e, const Where &w) {
        expect_object(e, w, {"quantity", "measure"});
        auto *tie = pending_.make<Tie>(okTie);
        // Both are optional; tie_key takes the pair as found.
        tie->Quantity = quantity_ref(find(e, "quantity"), w.at("quantity"));
        tie->Measure = measure_ref(find(e, "measure"), w.at("measure"));
        admit(okTie, tie, w);
    }

    void read_constant(const Json &e, const Where &w) {
        expect_object(e, w, {"mark", "name", "value", "tie"});
        auto *constant = pending_.make<Constant>(okConstant);
        read_text(e, "mark", constant->Mark, w);
        read_text(e, "name", constant->Name, w);
        constant->Value = read_real(e, "value", w);
        constant->Tie = tie_ref(find(e, "tie"), w.at("tie"));
        admit(okConstant, constant, w);
    }

    void read_variable(const Json &e, const Where &w) {
        expect_object(e, w, {"mark", "description", "tie", "formula", "complex"});
        auto *variable = pending_.make<Variable>(okVariable);
        read_text(e, "mark", variable->Mark, w);
        read_text(e, "description", variable->Description, w);
        variable->Tie = tie_ref(find(e, "tie"), w.at("tie"));
        variable->Formula = formula_ref(find(e, "formula"), w.at("formula"));
        variable->Complex = complex_ref(find(e, "complex"), w.at("complex"));
        admit(okVariable, variable, w);
    }

    // May be null, in which case no origins are given out.
    Origins *origins_;
    ImportMode mode_;
    // Filled in merge mode by admit and leave_out_unshown_pictures, and in every mode by run's
    // added counts.
    MergeCounts counts_;
    // One entry per document, in the order given; element_at finds elements again through them.
    std::vector<Parsed> parsed_;
    PendingObjects pending_;
    // Per kind, identity key to object, holding the base's objects and every admitted record.
    std::array<std::unordered_map<std::string, Known>, kKindCount> known_;
    // Picture id to record, only for pictures of this import.
    std::unordered_map<std::string, Known> picture_ids_;
    // Groups whose chains of parents are known to end at the top level.
    std::unordered_set<Group *> settled_groups_;
    std::array<size_t, kKindCount> existing_counts_{};
    // Filled while reading and copied out only when run completes, so a failed import leaves
    // *origins unchanged.
    Origins new_origins_;
};

}  // namespace

// Each call exports through a fresh Exporter; failures arrive as ExportError.
std::string export_base() {
    return Exporter().run();
}

// Add mode: any identity clash, with the base or among the documents, is an error.
void import_documents(std::span<const Document> documents, Origins *origins) {
    Importer(documents, origins, ImportMode::Add).run();
}

// Merge mode: the counts tell how many records were added per kind, how many the base already
// held, and how many pictures were left out.
MergeCounts merge_documents(std::span<const Document> documents, Origins *origins) {
    Importer importer(documents, origins, ImportMode::Merge);
    importer.run();
    return importer.counts();
}

}  // namespace textbase
