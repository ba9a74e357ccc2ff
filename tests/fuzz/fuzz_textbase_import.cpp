// Arbitrary bytes as a text-form document imported into an empty base: bad
// input must end in InputError with the base left empty, never in a crash, a
// leak or another exception.  What is accepted must export, and the export
// must read back into a fresh base as the same base and merge into itself
// as nothing new.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base.h"
#include "textbase/textform.h"

namespace {

struct Scratch {
    std::string dir;
    Scratch() {
        char pattern[] = "/tmp/fuzz-textbase-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~Scratch() { rmdir(dir.c_str()); }
    std::string base() const { return dir + "/base.tob"; }
};

// An empty base on a file of only the signature, closed and removed again
// when the scope ends.
class EmptyBase {
  public:
    explicit EmptyBase(std::string file) : file_(std::move(file)) {
        std::ofstream(file_, std::ios::binary).write("TDB\x01\x00", 5);
        BaseInit(file_.c_str());
    }
    ~EmptyBase() {
        BaseDone();
        std::remove(file_.c_str());
    }

  private:
    std::string file_;
};

bool empty_base() {
    BaseStatistics statistics{};
    BaseStatistics *p = &statistics;
    BaseStatistic(&p);
    for (uint16_t count : statistics.Count)
        if (count != 0) return false;
    return true;
}

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static Scratch scratch;
    const textbase::Document input{"fuzz.json", std::string(reinterpret_cast<const char *>(data), size)};
    std::string exported;
    {
        EmptyBase base(scratch.base());
        try {
            textbase::import_documents({&input, 1});
        } catch (const textbase::InputError &) {
            if (!empty_base()) fail("a refused import left objects in the base");
            return 0;
        }
        exported = textbase::export_base();
        const textbase::Document again{"export.json", exported};
        const textbase::MergeCounts counts = textbase::merge_documents({&again, 1});
        for (size_t added : counts.added)
            if (added != 0) fail("the base's own export merged as new objects");
        if (textbase::export_base() != exported) fail("merging the base's own export changed it");
    }
    EmptyBase fresh(scratch.base());
    const textbase::Document again{"export.json", exported};
    textbase::import_documents({&again, 1});
    if (textbase::export_base() != exported) fail("the export read back differs");
    return 0;
}
