/*
 * Makes an Ed25519 key pair with libsodium and signs purchase data with its secret half.
 * SignPurchase signs the exact bytes it returns in data, so they must be sent unchanged.
 */
#include "StoreKeys.h"

#include <sodium.h>

namespace server_load {

StoreKeys MakeStoreKeys() {
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
    sodium_bin2hex(hex, sizeof hex, publicKey, sizeof publicKey);
    // The secret may contain zero bytes, so its length is given; hex ends at its terminator.
    StoreKeys keys{hex, std::string(reinterpret_cast<char*>(secretKey), sizeof secretKey)};
    sodium_memzero(secretKey, sizeof secretKey);
    return keys;
}

SignedPurchase SignPurchase(const StoreKeys& keys, const std::string& orderId,
                            const std::string& productId) {
    SignedPurchase purchase;
    // The ids go in unescaped, so they must contain no quotes or backslashes.
    purchase.data = R"({"orderId":")" + orderId + R"(","productId":")" + productId + R"("})";
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(
        signature, nullptr, reinterpret_cast<const unsigned char*>(purchase.data.data()),
        purchase.data.size(), reinterpret_cast<const unsigned char*>(keys.secret.data()));
    // The 64 signature bytes become 88 characters, and the length includes the terminator.
    char text[sodium_base64_ENCODED_LEN(crypto_sign_BYTES, sodium_base64_VARIANT_ORIGINAL)];
    sodium_bin2base64(text, sizeof text, signature, sizeof signature,
                      sodium_base64_VARIANT_ORIGINAL);
    purchase.signature = text;
    return purchase;
}

}  // namespace server_load
