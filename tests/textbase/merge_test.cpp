// Merging the text of another base into the open base: what the base
// already holds stays as it is and is referred to, the rest is added.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/textbase/textform.h"
#include "base.h"

namespace fs = std::filesystem;
using namespace textbase;

namespace {

// UTF-8 literals as the documents' text.
std::string operator""_u(const char8_t *text, size_t size) {
    // u8 literals are char8_t arrays; their bytes are taken unchanged as the UTF-8 text of the
    // documents.
    return std::string(reinterpret_cast<const char *>(text), size);
}

// With an empty argument the document holds only its format marker, an object with no arrays.
std::string document(const std::string &arrays) {
    return "{\"tessarin-base\": 1" + (arrays.empty() ? "" : ", " + arrays) + "}";
}

// The base64 text of a picture whose every byte is `byte`.
std::string picture_bits(unsigned char byte) {
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Multiplying by 0x10101 repeats the byte in each of the three bytes of a 24-bit chunk. The
    // four 6-bit slices of that chunk are one base64 quad: byte 1 gives 0x010101, whose slices 0,
    // 16, 4 and 1 read "AQEB".
    const unsigned chunk = byte * 0x10101u;
    std::string quad{alphabet[(chunk >> 18) & 63], alphabet[(chunk >> 12) & 63], alphabet[(chunk >> 6) & 63],
                     alphabet[chunk & 63]};
    std::string bits;
    // Each quad encodes three bytes, so the text stands for PICTURE_SIZE/3*3 bytes, all equal to
    // byte.
    for (int i = 0; i < PICTURE_SIZE / 3; ++i) bits += quad;
    return bits;
}

// Each test works on a base of its own whose file lands in a scratch
// directory, never in the working directory.
class Merge : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps parallel test processes out of each other's directories.
        dir_ = fs::temp_directory_path() / ("merge-test-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The base is closed before its directory is removed, so nothing of it is written after
        // the removal.
        close_base();
        fs::remove_all(dir_);
    }

    // Opens an empty base holding `text`.
    void open_base(const std::string &text) {
        close_base();
        // The base starts from a file name in the scratch directory that the test never creates.
        // Import then fills it from the single document base.json.
        BaseInit((dir_ / "absent.tob").c_str());
        open_ = true;
        const Document documents[] = {{"base.json", text}};
        import_documents(documents);
    }
    void close_base() {
        if (!open_) return;
        // Renaming before BaseDone points whatever the base writes on closing into the scratch
        // directory. The open_ flag makes a second call do nothing.
        ChangeBaseName((dir_ / "closed.tob").c_str());
        BaseDone();
        open_ = false;
    }
    // The text form a base of `text` exports, for comparing whole bases.
    std::string base_of(const std::string &text) {
        // The expected text goes through the same import and export as the merged base, so the
        // comparison ignores how the literal is laid out.
        open_base(text);
        std::string exported = export_base();
        close_base();
        return exported;
    }
    static MergeCounts merge(const std::string &text, Origins *origins = nullptr) {
        // Every merged document is named other.json, and the error messages and origins below
        // carry that name.
        const Document documents[] = {{"other.json", text}};
        return merge_documents(documents, origins);
    }

    fs::path dir_;
    bool open_ = false;
};

using KindCounts = std::array<size_t, 10>;  // groups ... pictures, in kind order

struct MergeCase {
    const char *what;
    std::string base;
    std::string other;
    std::string expected;  // the base after the merge
    // Counts indexed by kind from 0. Per-kind counts show index 3 is dimensions, 5 measures, 8
    // variables and 9 pictures.
    KindCounts added;
    KindCounts present;
};

// The one dimension array shared by the dimensions, quantities and measures of the measure case,
// so they all refer to the same dimension.
const std::string kLength = "[1,0,0,0,0,0,0,0,0]";

// In the first case, МЕХАНИКА matches Механика, and рычаг matches Рычаг, after case folding. So
// one group and one complex are present, while Физика, Блок and both formulas are added. The
// merged group keeps its top-level place, and the parent named in the other document is not
// applied to it. The measure case shows that marks are not folded: "М" is added beside "м".
const MergeCase kCases[] = {
    {"a group of the same name, case folded, gathers the children of both and keeps its place",
     document(u8R"("groups": [{"name": "Механика"}, {"name": "Статика"}],
        "complexes": [{"name": "Рычаг", "group": "Механика"}],
        "formulas": [{"content": "F=m*a", "group": "Механика"},
                     {"content": "M=F*l", "complex": {"group": "Механика", "name": "Рычаг"}}])"_u),
     document(u8R"("groups": [{"name": "Физика"}, {"name": "МЕХАНИКА", "parent": "Физика"}],
        "complexes": [{"name": "рычаг", "group": "МЕХАНИКА"}, {"name": "Блок", "group": "МЕХАНИКА"}],
        "formulas": [{"content": "p=m*v", "group": "МЕХАНИКА"},
                     {"content": "F1*l1=F2*l2", "complex": {"group": "МЕХАНИКА", "name": "рычаг"}}])"_u),
     document(u8R"("groups": [{"name": "Механика"}, {"name": "Статика"}, {"name": "Физика"}],
        "complexes": [{"name": "Рычаг", "group": "Механика"}, {"name": "Блок", "group": "Механика"}],
        "formulas": [{"content": "F=m*a", "group": "Механика"},
                     {"content": "M=F*l", "complex": {"group": "Механика", "name": "Рычаг"}},
                     {"content": "p=m*v", "group": "Механика"},
                     {"content": "F1*l1=F2*l2", "complex": {"group": "Механика", "name": "Рычаг"}}])"_u),
     {1, 1, 2, 0, 0, 0, 0, 0, 0, 0},
     {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},

    {"a formula already present keeps its description; the same text in another group is new",
     document(u8R"("groups": [{"name": "Г"}, {"name": "Д"}],
        "formulas": [{"description": "старое", "content": "с=а+б", "group": "Г"}])"_u),
     document(u8R"("groups": [{"name": "Г"}, {"name": "Д"}],
        "formulas": [{"description": "новое", "content": "С=А+Б", "group": "Г"},
                     {"description": "новое", "content": "с=а+б", "group": "Д"}])"_u),
     document(u8R"("groups": [{"name": "Г"}, {"name": "Д"}],
        "formulas": [{"description": "старое", "content": "с=а+б", "group": "Г"},
                     {"description": "новое", "content": "с=а+б", "group": "Д"}])"_u),
     {0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
     {2, 0, 1, 0, 0, 0, 0, 0, 0, 0}},

    {"a measure of the same mark keeps its coefficient and name; new ties and constants lead to it",
     document(u8R"("dimensions": [)"_u + kLength + u8R"(],
        "quantities": [{"name": "Длина", "dimension": )"_u +
              kLength + u8R"(}],
        "measures": [{"mark": "м", "name": "метр", "coefficient": "1", "dimension": )"_u +
              kLength + u8R"(}])"_u),
     document(u8R"("dimensions": [)"_u + kLength + u8R"(],
        "quantities": [{"name": "длина", "dimension": )"_u +
              kLength + u8R"(}],
        "measures": [{"mark": "м", "name": "миля", "coefficient": "1609.344", "dimension": )"_u +
              kLength + u8R"(},
                     {"mark": "М", "name": "мегаметр", "coefficient": "1000000", "dimension": )"_u +
              kLength + u8R"(}],
        "ties": [{"quantity": "длина", "measure": "м"}],
        "constants": [{"mark": "L", "value": "2", "tie": {"quantity": "длина", "measure": "м"}}])"_u),
     document(u8R"("dimensions": [)"_u + kLength + u8R"(],
        "quantities": [{"name": "Длина", "dimension": )"_u +
              kLength + u8R"(}],
        "measures": [{"mark": "м", "name": "метр", "coefficient": "1", "dimension": )"_u +
              kLength + u8R"(},
                     {"mark": "М", "name": "мегаметр", "coefficient": "1000000", "dimension": )"_u +
              kLength + u8R"(}],
        "ties": [{"quantity": "Длина", "measure": "м"}],
        "constants": [{"mark": "L", "value": "2", "tie": {"quantity": "Длина", "measure": "м"}}])"_u),
     {0, 0, 0, 0, 0, 1, 1, 1, 0, 0},
     {0, 0, 0, 1, 1, 1, 0, 0, 0, 0}},

    {"the variables of a merged formula: a described one is kept, a new one joins the existing formula",
     document(u8R"("groups": [{"name": "Г"}], "formulas": [{"content": "v=s/t", "group": "Г"}],
        "variables": [{"mark": "v", "description": "скорость", "formula": {"group": "Г", "content": "v=s/t"}}])"_u),
     document(u8R"("groups": [{"name": "Г"}],
        "formulas": [{"content": "v=s/t", "group": "Г"}, {"content": "a=v/t", "group": "Г"}],
        "variables": [{"mark": "v", "description": "быстрота", "formula": {"group": "Г", "content": "v=s/t"}},
                      {"mark": "t", "description": "время", "formula": {"group": "Г", "content": "v=s/t"}},
                      {"mark": "a", "description": "ускорение", "formula": {"group": "Г", "content": "a=v/t"}}])"_u),
     document(u8R"("groups": [{"name": "Г"}],
        "formulas": [{"content": "v=s/t", "group": "Г"}, {"content": "a=v/t", "group": "Г"}],
        "variables": [{"mark": "v", "description": "скорость", "formula": {"group": "Г", "content": "v=s/t"}},
                      {"mark": "t", "description": "время", "formula": {"group": "Г", "content": "v=s/t"}},
                      {"mark": "a", "description": "ускорение", "formula": {"group": "Г", "content": "a=v/t"}}])"_u),
     {0, 0, 1, 0, 0, 0, 0, 0, 2, 0},
     {1, 0, 1, 0, 0, 0, 0, 0, 1, 0}},

    {"pictures come only with the added complexes and formulas that show them, a shared one once",
     document(u8R"("groups": [{"name": "Г"}], "formulas": [{"content": "x=1", "group": "Г"}])"_u),
     document(u8R"("groups": [{"name": "Г"}],
        "pictures": [{"id": "a", "bits": ")"_u +
              picture_bits(1) + u8R"("},
                     {"id": "b", "bits": ")"_u +
              picture_bits(2) + u8R"("},
                     {"id": "c", "bits": ")"_u +
              picture_bits(3) + u8R"("}],
        "complexes": [{"name": "К", "group": "Г", "picture": "c"}],
        "formulas": [{"content": "x=1", "group": "Г", "picture": "a"},
                     {"content": "y=2", "group": "Г", "picture": "c"}])"_u),
     document(u8R"("groups": [{"name": "Г"}],
        "pictures": [{"id": "c", "bits": ")"_u +
              picture_bits(3) + u8R"("}],
        "complexes": [{"name": "К", "group": "Г", "picture": "c"}],
        "formulas": [{"content": "x=1", "group": "Г"}, {"content": "y=2", "group": "Г", "picture": "c"}])"_u),
     {0, 1, 1, 0, 0, 0, 0, 0, 0, 1},
     {1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
};

class MergeCases : public Merge, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeCases, AddsWhatTheBaseLacksAndReusesWhatItHolds) {
    const MergeCase &c = GetParam();
    // The expected base is exported first, because base_of closes the base it opens. Opening
    // c.base only after it keeps the base that is merged into open.
    const std::string expected = base_of(c.expected);
    open_base(c.base);
    const MergeCounts counts = merge(c.other);
    EXPECT_EQ(export_base(), expected);
    for (size_t k = 0; k < 10; ++k) {
        // Messages number the kinds from 1, the same numbering okGroup and okPicture use.
        EXPECT_EQ(counts.added[k], c.added[k]) << "added, kind " << k + 1;
        EXPECT_EQ(counts.present[k], c.present[k]) << "present, kind " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MergeCases, ::testing::ValuesIn(kCases));

// The other document adds group Н, found at index 1 of its groups, and picture b at index 1 of its
// pictures; both come from other.json. Picture a is shown by nothing that is added, so it is
// counted as left out rather than added.
TEST_F(Merge, NamesTheOriginOfEachAddedObjectAndCountsLeftOutPictures) {
    open_base(document(u8R"("groups": [{"name": "Г"}])"_u));
    Origins origins;
    const MergeCounts counts = merge(document(u8R"("groups": [{"name": "Г"}, {"name": "Н"}],
            "pictures": [{"id": "a", "bits": ")"_u +
                                              picture_bits(1) + u8R"("},
                         {"id": "b", "bits": ")"_u +
                                              picture_bits(2) + u8R"("}],
            "formulas": [{"content": "x=1", "group": "Н", "picture": "b"}])"_u),
                                     &origins);
    EXPECT_EQ(counts.unused_pictures, 1u);
    ASSERT_EQ(origins[okGroup - 1].size(), 1u);
    EXPECT_EQ(origins[okGroup - 1][0].index, 1u);
    ASSERT_EQ(origins[okPicture - 1].size(), 1u);
    EXPECT_EQ(origins[okPicture - 1][0].index, 1u);
    EXPECT_EQ(origins[okPicture - 1][0].file, "other.json");
}

TEST_F(Merge, BadInputLeavesTheBaseAsItWas) {
    const std::string base = document(
        u8R"("groups": [{"name": "Г"}],
        "formulas": [{"content": "x=1", "group": "Г"}])"_u);
    const struct {
        const char *what;
        std::string other;
        std::string message;
    } cases[] = {
        {"a reference to nothing after objects that would be added",
         document(u8R"("groups": [{"name": "Н"}], "formulas": [{"content": "y=2", "group": "Н"}],
            "variables": [{"mark": "y", "formula": {"group": "Н", "content": "z=3"}}])"_u),
         u8"other.json: variables[0].formula: no formula \"z=3\" in group \"Н\""_u},
        // Only what the base holds is merged; two new objects that are one stay an error.
        {"two new objects that clash", document(u8R"("groups": [{"name": "Н"}, {"name": "н"}])"_u),
         "other.json: groups[1]: clashes with other.json: groups[0]"},
        {"a parent cycle among new groups under a merged one",
         document(u8R"("groups": [{"name": "Г", "parent": "А"}, {"name": "А", "parent": "Б"},
            {"name": "Б", "parent": "А"}])"_u),
         "the chain of parents comes back to"},
        {"a merged group whose parent names nothing",
         document(u8R"("groups": [{"name": "Г", "parent": "Я"}])"_u),
         u8"other.json: groups[0].parent: no group named \"Я\""_u},
        {"not a text form", "[]", "other.json: the document is not a JSON object"},
    };
    // The reference export is taken once. Each bad merge must throw an InputError whose text
    // contains the message and leave the export equal to it, even when objects before the fault
    // would have been added.
    const std::string before = base_of(base);
    for (const auto &c : cases) {
        open_base(base);
        try {
            merge(c.other);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const InputError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_EQ(export_base(), before) << c.what;
    }
}

}  // namespace
