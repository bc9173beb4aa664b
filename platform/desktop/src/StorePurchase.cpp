#include "desktop/StorePurchase.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace desktop {
namespace {

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

}  // namespace

std::string MakePurchaseData(const std::string& productId, const std::string& orderId,
                             std::int64_t purchaseTimeMs) {
    nlohmann::ordered_json data;
    data["productId"] = productId;
    data["orderId"] = orderId;
    data["purchaseTime"] = purchaseTimeMs;
    return data.dump();
}

std::string SignPurchaseData(const std::string& data, const std::string& key) {
    SodiumReady();
    crypto_auth_hmacsha256_state state;
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                                key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(data.data()),
                                  data.size());
    crypto_auth_hmacsha256_final(&state, mac);
    return Hex(mac, sizeof mac);
}

std::string NewOrderId() {
    SodiumReady();
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    return "TW-" + Hex(bytes, sizeof bytes);
}

}  // namespace desktop
