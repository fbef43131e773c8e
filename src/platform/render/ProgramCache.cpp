/*
 * Saves and restores linked program binaries as checksummed files, one for each pairing of driver
 * and sources. Store and Find both get the path from PathFor, then hand over to WriteFile and
 * ReadFile, which must agree on field order and widths. ReadFile judges only whether a file is
 * well formed; Find then compares the driver and source hash with its own. Failures come back as
 * an empty optional or false, and an object holds no state beyond its two strings, so the disk is
 * read afresh on each Find.
 */
#include "platform/render/ProgramCache.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// A file: the magic, the driver (length, text), the source hash, the binary's format, its length
// and checksum, then the binary itself to the end of the file. Numbers are little-endian.
constexpr char Magic[8] = {'P', 'L', 'W', 'P', 'R', 'O', 'G', '\1'};
constexpr std::size_t MaxDriverLength = 4096;
constexpr std::uint64_t MaxBinaryLength = 64u << 20;

class Fnv {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            // FNV-1a: xor first, then multiply, wrapping modulo 2^64. File names, source hashes
            // and checksums all rest on this exact order, so changing it makes the files already
            // on disk unusable.
            hash = (hash ^ bytes[i]) * 0x100000001b3ull;
        }
    }
    // Each part ends with a separator, so ("ab", "c") and ("a", "bc") differ.
    void AddPart(std::string_view part) {
        Add(part.data(), part.size());
        const std::uint8_t end = 0;
        Add(&end, 1);
    }
    std::uint64_t Value() const { return hash; }

private:
    std::uint64_t hash = 0xcbf29ce484222325ull;
};

std::uint64_t Checksum(const std::vector<std::uint8_t>& bytes) {
    Fnv fnv;
    fnv.Add(bytes.data(), bytes.size());
    return fnv.Value();
}

// Shifts the low byte out first whatever the host's byte order: a 32-bit 0x01020304 is stored as
// 04 03 02 01. The width written is that of T, hence the casts at the calls in WriteFile.
template <typename T>
void Put(std::vector<std::uint8_t>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i)));
    }
}

// Reads from a whole file's bytes; every read past the end fails and stays failed.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes(bytes) {}
    template <typename T>
    bool Get(T& value) {
        if (!Has(sizeof(T))) {
            return false;
        }
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            v |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
        }
        value = static_cast<T>(v);
        at += sizeof(T);
        return true;
    }
    // Compares with what is left instead of adding to at, so a huge count read from a file cannot
    // wrap around. This needs at to stay within the bytes, and Skip does not check: call Has
    // first.
    bool Has(std::uint64_t count) const { return count <= bytes.size() - at; }
    std::size_t At() const { return at; }
    void Skip(std::size_t count) { at += count; }
    std::size_t Left() const { return bytes.size() - at; }

private:
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
};

bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::uint8_t chunk[65536];
    std::size_t got = 0;
    // fread gives 0 both at the end and on an error; ferror below tells the two apart.
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) {
        out.insert(out.end(), chunk, chunk + got);
        // The 64 spare bytes cover the 40 of fixed fields. A longer file still returns true with
        // its tail unread, and ReadFile then refuses it because its length field cannot match
        // within the limit.
        if (out.size() > MaxBinaryLength + MaxDriverLength + 64) {
            break;  // no file of ours is this long
        }
    }
    const bool isOk = std::ferror(file) == 0;
    std::fclose(file);
    return isOk;
}
}  // namespace

ProgramCache::ProgramCache(std::string directory, std::string driver)
    : directory(std::move(directory)), driver(std::move(driver)) {}

std::uint64_t ProgramCache::HashOf(const std::vector<std::string_view>& sources) const {
    Fnv fnv;
    for (std::string_view part : sources) {
        fnv.AddPart(part);
    }
    return fnv.Value();
}

std::string ProgramCache::PathFor(const std::vector<std::string_view>& sources) const {
    if (directory.empty()) {
        return {};
    }
    Fnv fnv;
    // The driver goes into the name, so programs from two drivers lie side by side instead of
    // overwriting each other. The name takes 28 characters and its terminator, within the 40.
    fnv.AddPart(driver);
    for (std::string_view part : sources) {
        fnv.AddPart(part);
    }
    char name[40];
    std::snprintf(name, sizeof(name), "program-%016llx.bin",
                  static_cast<unsigned long long>(fnv.Value()));
    return (fs::path(directory) / name).string();
}

std::optional<ProgramCache::Binary> ProgramCache::Find(
    const std::vector<std::string_view>& sources) const {
    if (directory.empty()) {
        return std::nullopt;
    }
    std::optional<Entry> entry = ReadFile(PathFor(sources));
    // The name is only a 64-bit hash, so the driver is compared as full text. The source hash
    // leaves the driver out and so differs from the one in the name.
    if (!entry || entry->driver != driver || entry->sourceHash != HashOf(sources)) {
        return std::nullopt;
    }
    return std::move(entry->binary);
}

bool ProgramCache::Store(const std::vector<std::string_view>& sources, const Binary& binary) const {
    if (directory.empty() || binary.bytes.empty()) {
        return false;
    }
    std::error_code error;
    // A folder that already exists is not an error here.
    fs::create_directories(directory, error);
    if (error) {
        return false;
    }
    return WriteFile(PathFor(sources), Entry{driver, HashOf(sources), binary});
}

std::optional<ProgramCache::Entry> ProgramCache::ReadFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (path.empty() || !ReadWhole(path, bytes)) {
        return std::nullopt;
    }
    Reader reader(bytes);
    if (!reader.Has(sizeof(Magic)) || std::memcmp(bytes.data(), Magic, sizeof(Magic)) != 0) {
        return std::nullopt;
    }
    reader.Skip(sizeof(Magic));
    std::uint32_t driverLength = 0;
    // The length is checked before the text is copied, so a damaged value can neither read past
    // the end nor ask for a huge string.
    if (!reader.Get(driverLength) || driverLength > MaxDriverLength || !reader.Has(driverLength)) {
        return std::nullopt;
    }
    Entry entry;
    entry.driver.assign(reinterpret_cast<const char*>(bytes.data() + reader.At()), driverLength);
    reader.Skip(driverLength);
    std::uint64_t length = 0;
    std::uint64_t checksum = 0;
    // Reads in the order WriteFile puts them. The length must equal what is left exactly, so both
    // a cut file and one with extra bytes at the end are refused.
    if (!reader.Get(entry.sourceHash) || !reader.Get(entry.binary.format) || !reader.Get(length) ||
        !reader.Get(checksum) || length > MaxBinaryLength || length != reader.Left()) {
        return std::nullopt;
    }
    entry.binary.bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(reader.At()),
                              bytes.end());
    if (Checksum(entry.binary.bytes) != checksum) {
        return std::nullopt;
    }
    return entry;
}

bool ProgramCache::WriteFile(const std::string& path, const Entry& entry) {
    // The same limits as in ReadFile, so nothing is written that could not be read back.
    if (entry.driver.size() > MaxDriverLength || entry.binary.bytes.size() > MaxBinaryLength) {
        return false;
    }
    std::vector<std::uint8_t> out(Magic, Magic + sizeof(Magic));
    Put(out, static_cast<std::uint32_t>(entry.driver.size()));
    out.insert(out.end(), entry.driver.begin(), entry.driver.end());
    Put(out, entry.sourceHash);
    Put(out, entry.binary.format);
    Put(out, static_cast<std::uint64_t>(entry.binary.bytes.size()));
    Put(out, Checksum(entry.binary.bytes));
    out.insert(out.end(), entry.binary.bytes.begin(), entry.binary.bytes.end());

    // Lies next to the target, which keeps the rename within one folder. mkstemp replaces the X's
    // in place with a unique ending, so two processes storing the same program do not write into
    // each other's file.
    std::string temporary = path + ".tmp-XXXXXX";
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < out.size()) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t n = ::write(descriptor, out.data() + written, out.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Closed whether or not the writing succeeded, and before the rename, since close can still
    // report a failed write.
    const bool isClosed = ::close(descriptor) == 0;
    std::error_code error;
    if (written == out.size() && isClosed) {
        fs::rename(temporary, path, error);
        if (!error) {
            return true;
        }
    }
    // Reached after a short write, a failed close or a failed rename; the old file, if any, is
    // still in place.
    fs::remove(temporary, error);
    return false;
}

std::string ProgramCache::ResolveDirectory(const std::optional<std::string>& cliDataDir,
                                           const char* xdgCacheHome, const char* home) {
    // Unlike the two environment values, this one may be relative. An empty environment value
    // fails the '/' test and falls through like a missing one.
    if (cliDataDir && !cliDataDir->empty()) {
        return (fs::path(*cliDataDir) / "shader-cache").string();
    }
    // Relative values are ignored, as for the save's folder.
    if (xdgCacheHome != nullptr && xdgCacheHome[0] == '/') {
        return (fs::path(xdgCacheHome) / "plinkwell").string();
    }
    if (home != nullptr && home[0] == '/') {
        return (fs::path(home) / ".cache" / "plinkwell").string();
    }
    return {};
}
