/*
 * Turns text from outside into typed values or a refusal: hex into a key, base64 into a signature
 * for libsodium to verify, JSON into two ids. The functions share no state and report bad input
 * through their return values. ReadPurchaseFacts looks at no signature, so its result proves
 * nothing unless SignatureMatches accepted the same bytes.
 */
#include "PurchaseCheck.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace server {

std::optional<StorePublicKey> ParseStorePublicKey(std::string_view hex) {
    StorePublicKey key{};
    std::size_t length = 0;
    if (hex.size() != key.size() * 2 ||
        sodium_hex2bin(key.data(), key.size(), hex.data(), hex.size(), nullptr, &length, nullptr) !=
            0 ||
        length != key.size()) {
        return std::nullopt;
    }
    return key;
}

bool SignatureMatches(const StorePublicKey& key, std::string_view data,
                      std::string_view signatureBase64) {
    unsigned char signature[crypto_sign_BYTES];
    std::size_t length = 0;
    const char* end = nullptr;
    // The null ignore list makes spaces and line breaks an error. The decoded length must be
    // exactly 64, since the verify call reads that many bytes whatever was decoded.
    if (sodium_base642bin(signature, sizeof signature, signatureBase64.data(),
                          signatureBase64.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length != sizeof signature || end != signatureBase64.data() + signatureBase64.size()) {
        return false;
    }
    return crypto_sign_verify_detached(signature,
                                       reinterpret_cast<const unsigned char*>(data.data()),
                                       data.size(), key.data()) == 0;
}

std::optional<PurchaseFacts> ReadPurchaseFacts(std::string_view data) {
    // The false argument turns exceptions off, so malformed JSON comes back as a discarded value.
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
