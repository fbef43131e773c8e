// libFuzzer target for the save store's load path (clang only: configure with
// -DCMAKE_CXX_COMPILER=clang++ -DPLINKWELL_BUILD_FUZZ=ON and run
// build/DIR/save_load_fuzzer tests/fixtures/damaged-saves). The first four bytes split the input
// into the database and its write-ahead log.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/save/SaveLoadProbe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t split = 0;
    if (size >= 4) {
        std::memcpy(&split, data, 4);
        data += 4;
        size -= 4;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t at = split % (size + 1);
    const std::string database = bytes.substr(0, at);
    const std::string log = bytes.substr(at);
    SaveLoadProbe::Run(database, log.empty() ? nullptr : &log);
    return 0;
}
