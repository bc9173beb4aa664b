/*
 * Checks the desktop store's signing key and the purchase records it signs. A key is created when
 * its file is absent and read back when it is there, while a file with unusable contents is
 * refused and left alone. Purchase data is built as JSON text and signed byte for byte, and the
 * tests verify the signature with libsodium directly. The key tests each work in a temporary
 * directory of their own; the catalogue, JSON and order id tests touch no files.
 */
#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "desktop/StoreKey.h"
#include "desktop/StorePurchase.h"

namespace {

class StoreKeyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name together keep tests running in parallel out of each
        // other's directories.
        dir_ = std::filesystem::temp_directory_path() /
               ("tw-store-key-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path() const { return (dir_ / desktop::kStoreKeyFile).string(); }

    static bool Verifies(const desktop::StoreKey& key, const std::string& data,
                         const std::string& base64) {
        unsigned char signature[crypto_sign_BYTES];
        std::size_t length = 0;
        // No characters are ignored and no end pointer is passed, so trailing text makes the
        // decoding fail. The length check is needed as well: a shorter input would leave the end
        // of the signature buffer unset.
        if (sodium_base642bin(signature, sizeof signature, base64.data(), base64.size(), nullptr,
                              &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0 ||
            length != sizeof signature)
            return false;
        // libsodium returns 0 for a valid signature, hence the comparison.
        return crypto_sign_verify_detached(signature,
                                           reinterpret_cast<const unsigned char*>(data.data()),
                                           data.size(), key.publicKey.data()) == 0;
    }

    std::filesystem::path dir_;
};

TEST_F(StoreKeyTest, MadeOnceKeptPrivateAndReadBackTheSame) {
    std::string error;
    const auto made = desktop::LoadOrCreateStoreKey(path(), error);
    ASSERT_TRUE(made) << error;
    // The comparison is exact, so any group or other permission bit fails it.
    EXPECT_EQ(std::filesystem::status(path()).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto again = desktop::LoadOrCreateStoreKey(path(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->publicKey, made->publicKey);
    // A public key of 32 bytes gives 64 hex digits, in lower case.
    EXPECT_EQ(desktop::PublicKeyHex(*made).size(), 64u);
    EXPECT_EQ(desktop::PublicKeyHex(*made).find_first_not_of("0123456789abcdef"),
              std::string::npos);
}

TEST_F(StoreKeyTest, AFileThatHoldsNoKeyIsRefusedAndLeftAsItIs) {
    std::string error;
    const auto made = desktop::LoadOrCreateStoreKey(path(), error);
    ASSERT_TRUE(made);
    std::string bytes(made->secret.begin(), made->secret.end());
    bytes[40] = static_cast<char>(bytes[40] ^ 1);  // the public half no longer matches the seed
    struct Case {
        const char* name;
        std::string contents;
    };
    // A whole key is 64 bytes, so "short" and "long" miss it by one byte on either side, while
    // "damaged" has the right length and can only be caught by its contents.
    for (const Case& c : {Case{"damaged", bytes}, Case{"short", bytes.substr(0, 63)},
                          Case{"long", bytes + "x"}, Case{"empty", ""}}) {
        SCOPED_TRACE(c.name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the key is loaded from it.
        std::ofstream(path(), std::ios::binary | std::ios::trunc) << c.contents;
        // Cleared so that the message from the previous row cannot satisfy the path check.
        error.clear();
        EXPECT_FALSE(desktop::LoadOrCreateStoreKey(path(), error));
        EXPECT_NE(error.find(path()), std::string::npos) << error;
        std::ifstream in(path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.contents);
    }
}

TEST_F(StoreKeyTest, SignatureCoversEveryByteUnderThisStoresKeyOnly) {
    std::string error;
    const auto key = desktop::LoadOrCreateStoreKey(path(), error);
    ASSERT_TRUE(key);
    // With the file gone, the next load creates a new key at the same path; the first one lives on
    // in memory.
    std::filesystem::remove(path());
    const auto otherStore = desktop::LoadOrCreateStoreKey(path(), error);
    ASSERT_TRUE(otherStore);
    const std::string data = desktop::MakePurchaseData("item001", "TW-1", 1700000000000);
    const std::string sig = desktop::SignPurchaseData(data, *key);
    // 64 bytes make 22 groups of three, the last one padded, and 22 * 4 = 88 characters.
    EXPECT_EQ(sig.size(), 88u) << "64 bytes in padded base64";
    EXPECT_TRUE(Verifies(*key, data, sig));
    EXPECT_FALSE(Verifies(*key, data + " ", sig));
    EXPECT_FALSE(Verifies(*otherStore, data, sig));
}

TEST(StorePurchase, CatalogueListsThePacksByTheirProductIds) {
    EXPECT_EQ(desktop::StoreProductCoins("item001"), 1000);
    EXPECT_EQ(desktop::StoreProductCoins("item0005"), 5000);
    EXPECT_EQ(desktop::StoreProductCoins("item050"), 50000);
    // Ids are matched exactly: one trailing space makes the product unknown, which gives 0 coins.
    EXPECT_EQ(desktop::StoreProductCoins("item050 "), 0);
}

TEST(StorePurchase, DataIsCompactJsonInTheAgreedKeyOrder) {
    std::string data = desktop::MakePurchaseData("item0030", "TW-abc", 1700000000123);
    // The text itself is compared because the signature covers its bytes, so order and spacing
    // count. A default nlohmann::json object sorts its keys and would put orderId first.
    EXPECT_EQ(data, R"({"productId":"item0030","orderId":"TW-abc","purchaseTime":1700000000123})");
}

TEST(StorePurchase, OddProductIdsStayValidJson) {
    // A quote, a backslash and a newline all need escaping inside a JSON string. Parsing throws if
    // one is left raw, and the comparison shows that they come back unchanged.
    std::string data = desktop::MakePurchaseData("a\"b\\c\n", "o", 0);
    auto parsed = nlohmann::json::parse(data);
    EXPECT_EQ(parsed["productId"], "a\"b\\c\n");
}

TEST(StorePurchase, OrderIdsAreUnique) {
    std::set<std::string> ids;
    // A set drops repeats, so a single duplicate leaves fewer than 1000.
    for (int i = 0; i < 1000; ++i) ids.insert(desktop::NewOrderId());
    EXPECT_EQ(ids.size(), 1000u);
}

}  // namespace
