#pragma once
// A store for the server tests: an Ed25519 key pair from a fixed seed, so a test can sign purchase
// data as the platform store does and start the server with the matching public key.

#include <sodium.h>

#include <array>
#include <string>
#include <string_view>

namespace testing_server {

class TestStore {
  public:
    /// `seedByte` picks one of 256 distinct stores.
    explicit TestStore(unsigned char seedByte = 7) {
        if (sodium_init() < 0) return;
        std::array<unsigned char, crypto_sign_SEEDBYTES> seed{};
        seed.fill(seedByte);
        crypto_sign_seed_keypair(public_.data(), secret_.data(), seed.data());
    }

    /// The public key as the server's --store-public-key takes it.
    [[nodiscard]] std::string publicKeyHex() const {
        std::string hex(public_.size() * 2 + 1, '\0');
        sodium_bin2hex(hex.data(), hex.size(), public_.data(), public_.size());
        hex.pop_back();
        return hex;
    }

    /// The detached signature of exactly `data`, standard base64.
    [[nodiscard]] std::string sign(std::string_view data) const {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr,
                             reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                             secret_.data());
        std::string text(
            sodium_base64_ENCODED_LEN(sizeof signature, sodium_base64_VARIANT_ORIGINAL), '\0');
        sodium_bin2base64(text.data(), text.size(), signature, sizeof signature,
                          sodium_base64_VARIANT_ORIGINAL);
        text.resize(text.size() - 1);
        return text;
    }

  private:
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_{};
};

}  // namespace testing_server
