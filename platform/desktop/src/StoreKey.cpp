/*
 * Keeps one Ed25519 signing key in a file of 64 raw bytes. LoadOrCreateStoreKey() tries to create
 * the file first and reads it only if it already exists; an existing file is checked but never
 * overwritten, so a bad one yields an error and no key.
 */
#include "desktop/StoreKey.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desktop {
namespace {

// write() may take only part of the bytes, so the loop sends the rest; success also needs the
// fsync.
bool WriteAll(int fd, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0;
}

// O_EXCL: two stores starting at once must not both write a key; the loser reads the winner's.
bool CreateKeyFile(const std::string& path, StoreKey& key, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // An existing file is no error: the empty text tells LoadOrCreateStoreKey() to read it
        // instead.
        if (errno != EEXIST) error = path + ": " + std::strerror(errno);
        return false;
    }
    crypto_sign_keypair(key.publicKey.data(), key.secret.data());
    const bool written = WriteAll(fd, key.secret.data(), key.secret.size());
    ::close(fd);
    // A partly written file is removed, or the next start would find it and reject it.
    if (!written) {
        error = path + ": the new key could not be written";
        ::unlink(path.c_str());
    }
    return written;
}

bool ReadKeyFile(const std::string& path, StoreKey& key, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // One byte more than a key, so a longer file shows: it fills all 65, while a valid one stops
    // at 64.
    unsigned char buffer[65];
    std::size_t size = 0;
    for (ssize_t n; (n = ::read(fd, buffer + size, sizeof buffer - size)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (size += static_cast<std::size_t>(n)) == sizeof buffer) break;
    }
    ::close(fd);
    if (size != key.secret.size()) {
        error = path + ": not a store key (expected 64 bytes); left as it is";
        return false;
    }
    // The secret key is a seed followed by its public key; re-deriving the pair from the seed
    // finds a damaged file.
    unsigned char seed[crypto_sign_SEEDBYTES];
    std::memcpy(seed, buffer, sizeof seed);
    crypto_sign_seed_keypair(key.publicKey.data(), key.secret.data(), seed);
    const bool intact = sodium_memcmp(key.secret.data(), buffer, key.secret.size()) == 0;
    sodium_memzero(seed, sizeof seed);
    sodium_memzero(buffer, sizeof buffer);
    if (!intact) {
        error = path + ": the store key is damaged; left as it is";
        return false;
    }
    return true;
}

}  // namespace

std::optional<StoreKey> LoadOrCreateStoreKey(const std::string& path, std::string& error) {
    if (sodium_init() < 0) {
        error = "libsodium could not be initialised";
        return std::nullopt;
    }
    StoreKey key;
    if (CreateKeyFile(path, key, error)) return key;
    // error must be empty on entry, since any text here counts as a failed creation.
    if (!error.empty()) return std::nullopt;
    if (ReadKeyFile(path, key, error)) return key;
    return std::nullopt;
}

std::string PublicKeyHex(const StoreKey& key) {
    // The extra place is for the terminating zero that sodium_bin2hex writes: 32 bytes need 65,
    // and pop_back leaves 64 digits.
    std::string hex(key.publicKey.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), key.publicKey.data(), key.publicKey.size());
    hex.pop_back();
    return hex;
}

}  // namespace desktop
