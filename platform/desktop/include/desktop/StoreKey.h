#pragma once
// The simulated store's own Ed25519 key pair. A real store signs purchases with a private key only
// it holds and publishes the public key; the desktop store does the same with a key pair kept in
// its own file in the data folder, so neither the game nor the server ever holds a signing key.

#include <array>
#include <optional>
#include <string>

namespace desktop {

struct StoreKey {
    std::array<unsigned char, 64> secret{};  ///< libsodium's secret key (seed + public key)
    std::array<unsigned char, 32> publicKey{};
};

/// File name of the key pair inside the data folder.
inline constexpr const char* kStoreKeyFile = "store-signing.key";

/// The key pair in `path`, made (mode 0600, never over an existing file) when there is none.
/// Nullopt with `error` set when the file cannot be made or read, or holds no valid key; such a
/// file is left as it is.
[[nodiscard]] std::optional<StoreKey> LoadOrCreateStoreKey(const std::string& path,
                                                           std::string& error);

/// The public key as 64 lower-case hex digits (what the game server's --store-public-key takes).
[[nodiscard]] std::string PublicKeyHex(const StoreKey& key);

}  // namespace desktop
