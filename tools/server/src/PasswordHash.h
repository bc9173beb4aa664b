#pragma once
// Account passwords are kept only as libsodium crypto_pwhash strings (algorithm, limits and salt
// inside), so the limits can change without invalidating stored hashes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class PasswordHasher {
  public:
    /// Zero limits mean libsodium's interactive limits. Call sodium_init() before use.
    PasswordHasher(unsigned long long opsLimit, std::size_t memLimit);

    /// nullopt when libsodium refuses (out of memory, limits out of range).
    std::optional<std::string> hash(std::string_view password) const;
    /// Constant-time check against a stored hash string.
    bool verify(const std::string& storedHash, std::string_view password) const;

  private:
    unsigned long long opsLimit_;
    std::size_t memLimit_;
};

}  // namespace server
