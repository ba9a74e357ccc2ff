// Arbitrary bytes as the configuration record, decoded from memory and read
// from a file.  Whatever is accepted must stay in range and come back the
// same through the record written from it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "main/configuration.h"

namespace {

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool inRange(const tessarin::Configuration &config) {
    return static_cast<uint8_t>(config.windowState) <= 2 && config.activePage <= 3 && config.reportMode <= 3;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const auto decoded = tessarin::decodeConfiguration(bytes);

    const QString path = QDir(dir.path()).filePath(QString::fromLatin1(tessarin::kConfigFileName));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) fail("cannot write the scratch file");
        file.write(bytes);
    }
    const tessarin::ConfigReading reading = tessarin::readConfigurationFile(path);
    if (reading.status != (decoded ? tessarin::ConfigStatus::Read : tessarin::ConfigStatus::Ignored))
        fail("the file and the record are read differently");
    if (!decoded) {
        if (reading.config != tessarin::Configuration{}) fail("an ignored record changed the defaults");
        return 0;
    }
    if (reading.config != *decoded) fail("the file and the record give different settings");
    if (!inRange(*decoded)) fail("a setting out of its range was taken");

    const QByteArray record = tessarin::encodeConfiguration(*decoded);
    if (record.size() != tessarin::kConfigRecordSize) fail("the record written has the wrong size");
    const auto again = tessarin::decodeConfiguration(record);
    if (!again || *again != *decoded) fail("the settings do not come back through the record");
    return 0;
}
