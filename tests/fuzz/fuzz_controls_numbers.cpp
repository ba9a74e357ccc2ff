// Arbitrary bytes as typed text for the number reader, and as the ten bytes
// of an extended real for the writer.  What the reader accepts, the writer
// writes back as a text the reader accepts again, to the writer's fifteen
// digits, and writing that again changes nothing.
#include <QString>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/numbers.h"

namespace {

[[noreturn]] void fail(const char *what, const QString &text) {
    std::fprintf(stderr, "%s: \"%s\"\n", what, text.toUtf8().constData());
    std::abort();
}

void checkWritten(long double value) {
    const QString written = tessarin::writeNumber(value);
    const auto back = tessarin::readNumber(written);
    if (!back) fail("the writer's text is unreadable", written);
    if (std::fabs(*back - value) > std::fabs(value) * 1e-14L)
        fail("the writer's text reads as another value", written);
    if (tessarin::writeNumber(*back) != written)
        fail("writing the value read back changes the text", written);
    if (const auto whole = tessarin::wholeNumber(value); whole && static_cast<long double>(*whole) != value)
        fail("a whole number that is not the value", written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (const auto value = tessarin::readNumber(text)) {
        if (!std::isfinite(*value)) fail("the reader gave a value that is not finite", text);
        checkWritten(*value);
    }
    // Any ten bytes as a stored real: the writer must cope with every one,
    // and every number among them (the arithmetic's own reading: encodings it
    // does not take as numbers become NaN) must come back.
    if (size >= 10) {
        long double raw = 0;
        std::memcpy(&raw, data, 10);
        (void)tessarin::writeNumber(raw);
        (void)tessarin::wholeNumber(raw);
        volatile long double one = 1;
        const long double number = raw * one;
        if (std::isfinite(number)) checkWritten(number);
    }
    return 0;
}
