// The handbook's source files as the tests read them: every handbook/*.json
// document in file-name order, and the conversion of their UTF-8 texts to
// the Windows-1251 bytes the libraries hold.
#pragma once

#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tessarin::testing {

// `utf8` in Windows-1251; empty when it cannot be converted.
inline std::string to_cp1251(const std::string &utf8) {
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string in = utf8, out(utf8.size() + 1, '\0');
    char *src = in.data(), *dst = out.data();
    size_t left = in.size(), room = out.size();
    size_t done = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) return {};
    out.resize(out.size() - room);
    return out;
}

// The documents of `directory`, sorted by file name.
inline std::vector<nlohmann::json> handbook_documents(const std::filesystem::path &directory) {
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(directory))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<nlohmann::json> documents;
    for (const auto &path : files) {
        std::ifstream in(path);
        documents.push_back(nlohmann::json::parse(in));
    }
    return documents;
}

}  // namespace tessarin::testing
