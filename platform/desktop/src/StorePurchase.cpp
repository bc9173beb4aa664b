/*
 * Builds the pieces of a simulated purchase: an order id, the JSON data that carries it, and an
 * Ed25519 signature over that text. The signature covers exact bytes, so the data must be passed
 * on unchanged after signing.
 */
#include "desktop/StorePurchase.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace desktop {
namespace {

// Runs sodium_init once; it returns 1 when libsodium was already initialised, so only a negative
// value is failure.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

struct CatalogueEntry {
    const char* productId;
    int coins;
};

// The store's own listing of the game's coin packs, as the product ids are configured there.
constexpr CatalogueEntry kCatalogue[] = {
    {"item001", 1000},   {"item0005", 5000}, {"item0010", 10000},
    {"item0030", 30000}, {"item050", 50000},
};

}  // namespace

std::string MakePurchaseData(const std::string& productId, const std::string& orderId,
                             std::int64_t purchaseTimeMs) {
    // ordered_json keeps the fields in this order, where the plain type would sort them by name.
    nlohmann::ordered_json data;
    data["productId"] = productId;
    data["orderId"] = orderId;
    data["purchaseTime"] = purchaseTimeMs;
    return data.dump();
}

std::string SignPurchaseData(const std::string& data, const StoreKey& key) {
    SodiumReady();
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(data.data()),
                         data.size(), key.secret.data());
    // 64 signature bytes become 88 base64 characters plus a terminating zero, which pop_back
    // removes.
    std::string text(sodium_base64_ENCODED_LEN(sizeof signature, sodium_base64_VARIANT_ORIGINAL),
                     '\0');
    sodium_bin2base64(text.data(), text.size(), signature, sizeof signature,
                      sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

std::string NewOrderId() {
    SodiumReady();
    unsigned char bytes[16];
    randombytes_buf(bytes, sizeof bytes);
    char hex[sizeof bytes * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    // 16 random bytes give 32 hex digits, so an id has 35 characters.
    return std::string("TW-") + hex;
}

int StoreProductCoins(const std::string& productId) {
    for (const CatalogueEntry& entry : kCatalogue)
        if (productId == entry.productId) return entry.coins;
    return 0;
}

}  // namespace desktop
