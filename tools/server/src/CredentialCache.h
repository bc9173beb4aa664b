#pragma once
// Remembers nickname and password pairs that passed the (deliberately slow) password hash, so a
// player's every game over does not pay for it again. Only a keyed BLAKE2b digest of the pair
// and the stored hash is kept, under a key drawn at random for each process: the memory holds
// no password, a digest found in it opens nothing elsewhere, and a changed stored hash no longer
// matches. Entries expire after a lifetime, and past the size bound the least recently used one
// goes first. Any pair not remembered goes to the full hash check. Lookups compare keyed digests
// that no client can choose, so their timing tells nothing about a password.

#include <sodium.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace server {

class CredentialCache {
  public:
    using Clock = std::chrono::steady_clock;
    struct Limits {
        std::size_t maxEntries = 10000;  ///< 0 turns the cache off
        std::chrono::seconds lifetime{600};
    };

    /// Call sodium_init() first. `now` is for tests.
    explicit CredentialCache(Limits limits, std::function<Clock::time_point()> now = Clock::now);
    ~CredentialCache();
    CredentialCache(const CredentialCache&) = delete;
    CredentialCache& operator=(const CredentialCache&) = delete;

    /// Whether this exact pair was verified against this stored hash within the lifetime.
    bool knows(std::string_view nickname, std::string_view password, std::string_view storedHash);
    /// Records a pair that the full hash check has just accepted.
    void remember(std::string_view nickname, std::string_view password,
                  std::string_view storedHash);

  private:
    using Digest = std::array<unsigned char, crypto_generichash_BYTES>;
    struct DigestHash {
        std::size_t operator()(const Digest& d) const;
    };
    struct Entry {
        Clock::time_point expires;
        std::list<Digest>::iterator recency;
    };

    Digest digestOf(std::string_view nickname, std::string_view password,
                    std::string_view storedHash) const;

    Limits limits_;
    std::function<Clock::time_point()> now_;
    std::array<unsigned char, crypto_generichash_KEYBYTES> key_{};
    std::mutex mutex_;
    std::list<Digest> recency_;  ///< most recently used first
    std::unordered_map<Digest, Entry, DigestHash> entries_;
};

}  // namespace server
