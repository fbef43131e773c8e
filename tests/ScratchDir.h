// A fresh, uniquely named folder under the test temp directory, removed with everything in it
// when the object goes. Names come from mkdtemp, so tests running at the same time never share
// one, even where every process has the same id (the web build's test program under node).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "plinkwell") {
        std::string pattern =
            (std::filesystem::path(testing::TempDir()) / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed: " << std::strerror(errno);
        } else {
            path = pattern;
        }
    }
    ~ScratchDir() {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    std::string operator/(const std::string& name) const {
        return (std::filesystem::path(path) / name).string();
    }

    std::string path;
};
