// Writes the configuration a new user starts with: the program's design
// defaults and the handbook "Data.tob" as the base.
//
//   tessarin-default-configuration <file>
#include <cstdio>

#include "main/configuration.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: tessarin-default-configuration <file>\n", stderr);
        return 2;
    }
    tessarin::Configuration config;
    config.baseName = QString::fromLatin1(tessarin::kDefaultBaseName);
    if (!tessarin::writeConfigurationFile(QString::fromLocal8Bit(argv[1]), config)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
