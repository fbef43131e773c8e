// A fresh, uniquely named folder under the temporary directory, removed with everything in it
// when the object goes. Names come from mkdtemp, so tests running at the same time never share
// one, even where every process has the same id (the web build's test program under node).
// Free of the test framework, so the fuzz targets use it too; a folder that cannot be made
// throws, which fails the test (or stops the fuzzer) with the reason.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "plinkwell") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        }
        path = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string operator/(const std::string& name) const {
        return (std::filesystem::path(path) / name).string();
    }
    // Makes a folder inside (and any above it) and returns its path.
    std::string MakeDir(const std::string& name) const {
        const std::string inside = *this / name;
        std::filesystem::create_directories(inside);
        return inside;
    }

    std::string path;
};
