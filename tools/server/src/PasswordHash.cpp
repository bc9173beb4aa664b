/*
 * Turns passwords into libsodium hash strings under the limits set at construction, and checks
 * them by the limits each stored string carries.
 */
#include "PasswordHash.h"

#include <sodium.h>

namespace server {

PasswordHasher::PasswordHasher(unsigned long long opsLimit, std::size_t memLimit)
    : opsLimit_(opsLimit ? opsLimit : crypto_pwhash_OPSLIMIT_INTERACTIVE),
      memLimit_(memLimit ? memLimit : crypto_pwhash_MEMLIMIT_INTERACTIVE) {}

std::optional<std::string> PasswordHasher::hash(std::string_view password) const {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), opsLimit_, memLimit_) != 0) {
        return std::nullopt;
    }
    return std::string(out);
}

bool PasswordHasher::verify(const std::string& storedHash, std::string_view password) const {
    // A hash string fits in crypto_pwhash_STRBYTES with its terminator, so anything that long
    // cannot be one and fails unparsed.
    if (storedHash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace server
