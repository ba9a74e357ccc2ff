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
    std::string nowhere() const { return dir + "/missing/base.tob"; }
};

// An empty base on a file of only the signature, closed when the scope
// ends without writing it: the base is renamed into a missing folder first,
// which spares every input a synchronised write.
class EmptyBase {
  public:
    explicit EmptyBase(const Scratch &scratch) : scratch_(scratch) {
        std::ofstream(scratch_.base(), std::ios::binary).write("TDB\x01\x00", 5);
        BaseInit(scratch_.base().c_str());
    }
    ~EmptyBase() {
        ChangeBaseName(scratch_.nowhere().c_str());
        BaseDone();
        std::remove(scratch_.base().c_str());
    }

  private:
    const Scratch &scratch_;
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
        EmptyBase base(scratch);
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
    EmptyBase fresh(scratch);
    const textbase::Document again{"export.json", exported};
    textbase::import_documents({&again, 1});
    if (textbase::export_base() != exported) fail("the export read back differs");
    return 0;
}
