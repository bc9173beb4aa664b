#include "PurchaseCheck.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace server {

namespace {

using Mac = unsigned char[crypto_auth_hmacsha256_BYTES];

void ComputeMac(std::string_view key, std::string_view data, Mac out) {
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()),
                                key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(data.data()),
                                  data.size());
    crypto_auth_hmacsha256_final(&state, out);
}

}  // namespace

std::string SignPurchaseData(std::string_view key, std::string_view data) {
    Mac mac;
    ComputeMac(key, data, mac);
    char hex[sizeof(Mac) * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return hex;
}

bool SignatureMatches(std::string_view key, std::string_view data, std::string_view signatureHex) {
    if (signatureHex.size() != sizeof(Mac) * 2) return false;
    Mac given;
    std::size_t length = 0;
    if (sodium_hex2bin(given, sizeof given, signatureHex.data(), signatureHex.size(), nullptr,
                       &length, nullptr) != 0 ||
        length != sizeof given) {
        return false;
    }
    Mac expected;
    ComputeMac(key, data, expected);
    return sodium_memcmp(given, expected, sizeof given) == 0;
}

std::optional<PurchaseFacts> ReadPurchaseFacts(std::string_view data) {
    const auto document = nlohmann::json::parse(data, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    const auto order = document.find("orderId");
    const auto product = document.find("productId");
    if (order == document.end() || product == document.end() || !order->is_string() ||
        !product->is_string()) {
        return std::nullopt;
    }
    PurchaseFacts facts{order->get<std::string>(), product->get<std::string>()};
    if (facts.orderId.empty() || facts.productId.empty()) return std::nullopt;
    return facts;
}

}  // namespace server
