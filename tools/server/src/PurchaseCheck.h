#pragma once
// Verifying a store purchase before coins are credited. The store signs the purchase data bytes
// with its Ed25519 private key; the server holds only the store's public key, so nothing it or the
// game keeps can mint a purchase. The signature travels as standard base64 (64 bytes, padded).
// The purchase data is a JSON object naming the order ("orderId") and the product ("productId").

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace server {

/// An Ed25519 public key.
using StorePublicKey = std::array<unsigned char, 32>;

/// The key written as 64 hex digits (either case); nullopt for anything else.
std::optional<StorePublicKey> ParseStorePublicKey(std::string_view hex);

/// True when `signatureBase64` is `key`'s detached signature of exactly `data`.
bool SignatureMatches(const StorePublicKey& key, std::string_view data,
                      std::string_view signatureBase64);

struct PurchaseFacts {
    std::string orderId;
    std::string productId;
};

/// The order and product named by the purchase data; nullopt unless both are non-empty strings.
std::optional<PurchaseFacts> ReadPurchaseFacts(std::string_view data);

}  // namespace server
