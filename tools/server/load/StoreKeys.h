#pragma once
// A store key pair of the load's own, so the load can sign purchases the server under test
// credits: the server is given the public half (storePublicKey), the load keeps the secret one.

#include <string>

namespace server_load {

struct StoreKeys {
    std::string publicHex;  ///< 64 hex digits, for the server's storePublicKey
    std::string secret;     ///< crypto_sign secret key bytes
};

/// A fresh key pair; libsodium must be initialised.
StoreKeys MakeStoreKeys();

/// The purchase data of `orderId` for `productId` and its signature as the store sends them.
struct SignedPurchase {
    std::string data;
    std::string signature;  ///< padded standard base64
};
SignedPurchase SignPurchase(const StoreKeys& keys, const std::string& orderId,
                            const std::string& productId);

}  // namespace server_load
