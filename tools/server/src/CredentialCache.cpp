/*
 * Keeps verified logins as keyed digests in two structures that must stay in step: a hash map for
 * lookup and expiry, and a list ordered by use for eviction. Each map entry holds an iterator to
 * its own list node, so a digest is added to or removed from both under the same lock. knows()
 * answers from them, and remember() fills them after a successful check.
 */
#include "CredentialCache.h"

#include <cstdint>
#include <cstring>

namespace server {

namespace {

// Each part goes in behind its length, so no two different triples feed the same bytes.
void Absorb(crypto_generichash_state& state, std::string_view part) {
    // Without the lengths, "ab" then "c" would feed the same bytes as "a" then "bc", and two
    // different logins would share a digest.
    const std::uint64_t length = part.size();
    unsigned char prefix[sizeof length];
    std::memcpy(prefix, &length, sizeof length);
    crypto_generichash_update(&state, prefix, sizeof prefix);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()),
                              part.size());
}

}  // namespace

CredentialCache::CredentialCache(Limits limits, std::function<Clock::time_point()> now)
    : limits_(limits), now_(std::move(now)) {
    randombytes_buf(key_.data(), key_.size());
}

CredentialCache::~CredentialCache() {
    sodium_memzero(key_.data(), key_.size());
}

std::size_t CredentialCache::DigestHash::operator()(const Digest& d) const {
    // The digest is already uniformly random to anyone without the key.
    std::size_t h = 0;
    std::memcpy(&h, d.data(), sizeof h);
    return h;
}

CredentialCache::Digest CredentialCache::digestOf(std::string_view nickname,
                                                  std::string_view password,
                                                  std::string_view storedHash) const {
    crypto_generichash_state state;
    crypto_generichash_init(&state, key_.data(), key_.size(), crypto_generichash_BYTES);
    Absorb(state, nickname);
    Absorb(state, password);
    Absorb(state, storedHash);
    Digest digest{};
    crypto_generichash_final(&state, digest.data(), digest.size());
    return digest;
}

bool CredentialCache::knows(std::string_view nickname, std::string_view password,
                            std::string_view storedHash) {
    if (limits_.maxEntries == 0) return false;
    // Hashed before taking the lock, so other threads do not wait for it; the key does not change
    // between construction and destruction.
    const Digest digest = digestOf(nickname, password, storedHash);
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(digest);
    if (found == entries_.end()) return false;
    if (now_() >= found->second.expires) {
        // The list node goes first, because the iterator to it is stored in the map entry erased
        // next.
        recency_.erase(found->second.recency);
        entries_.erase(found);
        return false;
    }
    // splice() moves the node without invalidating the stored iterator. A hit renews the entry's
    // place in the list but not its expiry.
    recency_.splice(recency_.begin(), recency_, found->second.recency);
    return true;
}

void CredentialCache::remember(std::string_view nickname, std::string_view password,
                               std::string_view storedHash) {
    if (limits_.maxEntries == 0) return;
    const Digest digest = digestOf(nickname, password, storedHash);
    std::lock_guard lock(mutex_);
    // The lifetime runs from the last full check, so a pair is re-proven at least that often.
    const Clock::time_point expires = now_() + limits_.lifetime;
    const auto found = entries_.find(digest);
    if (found != entries_.end()) {
        found->second.expires = expires;
        recency_.splice(recency_.begin(), recency_, found->second.recency);
        return;
    }
    if (entries_.size() >= limits_.maxEntries) {
        // The list is not empty here, since maxEntries is at least 1 and both structures have the
        // same size. The map entry is erased while back() still holds its key.
        entries_.erase(recency_.back());
        recency_.pop_back();
    }
    recency_.push_front(digest);
    entries_.emplace(digest, Entry{expires, recency_.begin()});
}

}  // namespace server
