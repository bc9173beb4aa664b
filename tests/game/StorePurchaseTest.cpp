#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "desktop/StorePurchase.h"

namespace {

struct HmacCase {
    const char* name;
    std::string key;
    std::string data;
    const char* hex;
};

// Published HMAC-SHA256 test vectors: the server verifies with a standard implementation, so the
// store must sign exactly the standard way, long keys included.
TEST(StorePurchase, SignatureMatchesStandardHmacSha256Vectors) {
    const HmacCase cases[] = {
        {"short key", std::string(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"text key", "Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {"key longer than a block", std::string(131, '\xaa'),
         "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktop::SignPurchaseData(c.data, c.key), c.hex) << c.name;
}

TEST(StorePurchase, SignatureDependsOnEveryByteAndTheKey) {
    std::string data = desktop::MakePurchaseData("item001", "TW-1", 1700000000000);
    std::string sig = desktop::SignPurchaseData(data, "k");
    EXPECT_EQ(sig.size(), 64u);
    EXPECT_EQ(sig.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(desktop::SignPurchaseData(data + " ", "k"), sig);
    EXPECT_NE(desktop::SignPurchaseData(data, "K"), sig);
}

TEST(StorePurchase, DataIsCompactJsonInTheAgreedKeyOrder) {
    std::string data = desktop::MakePurchaseData("item0030", "TW-abc", 1700000000123);
    EXPECT_EQ(data, R"({"productId":"item0030","orderId":"TW-abc","purchaseTime":1700000000123})");
}

TEST(StorePurchase, OddProductIdsStayValidJson) {
    std::string data = desktop::MakePurchaseData("a\"b\\c\n", "o", 0);
    auto parsed = nlohmann::json::parse(data);
    EXPECT_EQ(parsed["productId"], "a\"b\\c\n");
}

TEST(StorePurchase, OrderIdsAreUnique) {
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) ids.insert(desktop::NewOrderId());
    EXPECT_EQ(ids.size(), 1000u);
}

}  // namespace
