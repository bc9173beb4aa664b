#pragma once
// Verifying a store purchase before coins are credited. The store signs the purchase data bytes
// with HMAC-SHA256 under the shared signing key; the signature travels as hex (either case).
// The purchase data is a JSON object naming the order ("orderId") and the product ("productId").

#include <optional>
#include <string>
#include <string_view>

namespace server {

/// Lower-case hex HMAC-SHA256 of `data` under `key`: what the store sends as the signature.
std::string SignPurchaseData(std::string_view key, std::string_view data);

/// True when `signatureHex` is the HMAC of `data` under `key` (constant-time comparison).
bool SignatureMatches(std::string_view key, std::string_view data, std::string_view signatureHex);

struct PurchaseFacts {
    std::string orderId;
    std::string productId;
};

/// The order and product named by the purchase data; nullopt unless both are non-empty strings.
std::optional<PurchaseFacts> ReadPurchaseFacts(std::string_view data);

}  // namespace server
