#include "platform/save/WriteAheadLogCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr std::size_t HeaderSize = 32;
constexpr std::size_t FrameHeaderSize = 24;

uint32_t BigEndian32(const unsigned char* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

// The log's running checksum: pairs of 32-bit words, in the byte order the magic number names.
void Checksum(const unsigned char* bytes, std::size_t size, bool isBigEndian, uint32_t& s1,
              uint32_t& s2) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        uint32_t x0 = 0;
        uint32_t x1 = 0;
        if (isBigEndian) {
            x0 = BigEndian32(bytes + i);
            x1 = BigEndian32(bytes + i + 4);
        } else {
            for (int k = 3; k >= 0; --k) {
                x0 = (x0 << 8) | bytes[i + static_cast<std::size_t>(k)];
                x1 = (x1 << 8) | bytes[i + 4 + static_cast<std::size_t>(k)];
            }
        }
        s1 += x0 + s2;
        s2 += x1 + s1;
    }
}

}  // namespace

WriteAheadLogCheck::Verdict WriteAheadLogCheck::Inspect(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    struct stat info {};
    std::string bytes;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[65536];
        for (;;) {
            const ssize_t count = read(fd, buffer, sizeof buffer);
            if (count <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(count));
        }
    }
    close(fd);
    return InspectBytes(bytes);
}

WriteAheadLogCheck::Verdict WriteAheadLogCheck::InspectBytes(const std::string& text) {
    Verdict verdict;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    if (size <= HeaderSize) {
        return verdict;  // no frame was ever completed
    }
    const uint32_t magic = BigEndian32(bytes);
    const uint32_t pageSize = BigEndian32(bytes + 8);
    const bool isPageSizeSound =
        pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    const bool isBigEndian = (magic & 1u) != 0;
    Checksum(bytes, 24, isBigEndian, s1, s2);
    if ((magic & ~1u) != 0x377f0682u || !isPageSizeSound || s1 != BigEndian32(bytes + 24) ||
        s2 != BigEndian32(bytes + 28)) {
        verdict.isDamaged = true;
        verdict.what = "its header is damaged, so none of its commits can be read";
        return verdict;
    }
    const uint32_t salt1 = BigEndian32(bytes + 16);
    const uint32_t salt2 = BigEndian32(bytes + 20);
    const std::size_t frameSize = FrameHeaderSize + pageSize;
    std::size_t offset = HeaderSize;
    long frame = 0;
    // Frames of this log's generation whose checksums hold, up to the first one that does not.
    for (; offset + frameSize <= size; offset += frameSize, ++frame) {
        const unsigned char* header = bytes + offset;
        if (BigEndian32(header + 8) != salt1 || BigEndian32(header + 12) != salt2) {
            break;  // left over from before the log was last restarted
        }
        Checksum(header, 8, isBigEndian, s1, s2);
        Checksum(header + FrameHeaderSize, pageSize, isBigEndian, s1, s2);
        if (s1 != BigEndian32(header + 16) || s2 != BigEndian32(header + 20)) {
            break;
        }
        if (BigEndian32(header + 4) != 0) {
            ++verdict.readableCommits;
        }
    }
    // A crash cuts only the transaction being written, the last one; a commit of this
    // generation beyond the break was written after the frame that now fails, so that frame was
    // sound once and is damaged.
    for (std::size_t later = offset + frameSize; later + frameSize <= size; later += frameSize) {
        const unsigned char* header = bytes + later;
        if (BigEndian32(header + 8) == salt1 && BigEndian32(header + 12) == salt2 &&
            BigEndian32(header + 4) != 0) {
            ++verdict.lostCommits;
        }
    }
    if (verdict.lostCommits > 0) {
        verdict.isDamaged = true;
        verdict.what = "frame " + std::to_string(frame + 1) + " is damaged, so " +
                       std::to_string(verdict.lostCommits) + " later commit(s) cannot be read";
    }
    return verdict;
}
