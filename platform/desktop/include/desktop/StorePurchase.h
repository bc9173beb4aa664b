#pragma once
// What the desktop's simulated store hands back for a purchase, in the form the game server
// checks: compact JSON purchase data, signed with the store's Ed25519 key (StoreKey.h).

#include <cstdint>
#include <string>

#include "desktop/StoreKey.h"

namespace desktop {

/// Compact JSON {"productId":…,"orderId":…,"purchaseTime":…} in exactly that key order;
/// `purchaseTimeMs` is milliseconds since the Unix epoch.
[[nodiscard]] std::string MakePurchaseData(const std::string& productId, const std::string& orderId,
                                           std::int64_t purchaseTimeMs);

/// The detached Ed25519 signature of exactly `data` under `key`, as standard padded base64.
[[nodiscard]] std::string SignPurchaseData(const std::string& data, const StoreKey& key);

/// A fresh order id, unique across runs (random, not derived from the time).
[[nodiscard]] std::string NewOrderId();

/// The coins the store's catalogue lists for a product, 0 for a product it does not sell. Only
/// shown to the player: the game server decides what a pack is worth.
[[nodiscard]] int StoreProductCoins(const std::string& productId);

}  // namespace desktop
