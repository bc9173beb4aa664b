#pragma once
// What the desktop's simulated store hands back for a purchase, in the form the reference server
// checks: compact JSON purchase data, signed with HMAC-SHA256 under the configured key.

#include <cstdint>
#include <string>

namespace desktop {

/// Compact JSON {"productId":…,"orderId":…,"purchaseTime":…} in exactly that key order;
/// `purchaseTimeMs` is milliseconds since the Unix epoch.
[[nodiscard]] std::string MakePurchaseData(const std::string& productId, const std::string& orderId,
                                           std::int64_t purchaseTimeMs);

/// HMAC-SHA256 of exactly `data` under `key` (any length), as 64 lower-case hex digits.
[[nodiscard]] std::string SignPurchaseData(const std::string& data, const std::string& key);

/// A fresh order id, unique across runs (random, not derived from the time).
[[nodiscard]] std::string NewOrderId();

}  // namespace desktop
