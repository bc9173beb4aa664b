/*
 * Recognises a damaged database or write-ahead log and renames it out of the way under a free,
 * time-stamped name. The header check only reads; the two Keep functions share FreeAsideName() and
 * RenameSet() and differ in which files they move. The database must be closed before its files
 * are renamed.
 */
#include "SettingsRecovery.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <sqlite3.h>

#include "eng/Log.h"

namespace eng::detail {

namespace {

constexpr std::uint32_t kWalMagic = 0x377f0682;  // the low bit picks the checksum byte order
constexpr std::size_t kWalHeaderBytes = 32;

// Widening each byte before the shift keeps a high first byte out of the sign bit of an int.
std::uint32_t BigEndian(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::uint32_t LittleEndian(const unsigned char* p) {
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) |
           std::uint32_t{p[0]};
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

}  // namespace

bool IsDamageCode(int code) {
    // Extended codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is
    // 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool WalHeaderIsDamaged(const std::string& walFile) {
    std::ifstream in(walFile, std::ios::binary);
    if (!in) return false;
    unsigned char header[kWalHeaderBytes] = {};
    in.read(reinterpret_cast<char*>(header), kWalHeaderBytes);
    const std::streamsize got = in.gcount();
    if (got == 0) return false;  // an empty log is what a clean close leaves
    if (got < static_cast<std::streamsize>(kWalHeaderBytes)) return true;
    const std::uint32_t magic = BigEndian(header);
    if ((magic & ~1u) != kWalMagic) return true;
    const bool bigEndian = (magic & 1u) != 0;
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    // The checksum covers the first 24 bytes as three pairs of words, each sum feeding the other
    // and wrapping at 32 bits. Pairs (1, 2) and (3, 4) give s0 = 1, s1 = 3, then s0 = 7, s1 = 14.
    // The stored sums are big-endian whichever order the words use.
    for (std::size_t i = 0; i < 24; i += 8) {
        const std::uint32_t x0 = bigEndian ? BigEndian(header + i) : LittleEndian(header + i);
        const std::uint32_t x1 =
            bigEndian ? BigEndian(header + i + 4) : LittleEndian(header + i + 4);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    return s0 != BigEndian(header + 24) || s1 != BigEndian(header + 28);
}

namespace {

std::string FreeAsideName(const std::string& file) {
    std::error_code ec;
    const std::string stamp = file + ".damaged-" + TimeStamp();
    std::string aside = stamp;
    // A rename would replace an existing file, so a taken name gets "-1", then "-2". The "-wal"
    // name is tested too, since KeepLogAside() leaves a log without a database beside it.
    for (int n = 1; n < 100 && (std::filesystem::exists(aside, ec) ||
                                std::filesystem::exists(aside + "-wal", ec));
         ++n) {
        aside = stamp + "-" + std::to_string(n);
    }
    return aside;
}

// Renames `file` + each suffix to `aside` + the same suffix; the first one must succeed.
bool RenameSet(const std::string& file, const std::string& aside,
               std::initializer_list<const char*> suffixes) {
    bool first = true;
    for (const char* suffix : suffixes) {
        std::error_code ec;
        if (first || std::filesystem::exists(file + suffix, ec)) {
            std::filesystem::rename(file + suffix, aside + suffix, ec);
            // Stopping here leaves the remaining files of the set where they were.
            if (first && ec) return false;
        }
        first = false;
    }
    return true;
}

}  // namespace

std::string KeepAside(const std::string& file) {
    const std::string aside = FreeAsideName(file);
    return RenameSet(file, aside, {"", "-wal", "-shm"}) ? aside : "";
}

std::string KeepLogAside(const std::string& file) {
    const std::string aside = FreeAsideName(file);
    // "-wal" comes first, which makes it the file that must move.
    return RenameSet(file, aside, {"-wal", "-shm"}) ? aside + "-wal" : "";
}

void TellPlayer(const std::string& message) {
    std::fprintf(stderr, "tumblewick: %s\n", message.c_str());
    std::fflush(stderr);
    log("%s", message.c_str());
}

}  // namespace eng::detail
