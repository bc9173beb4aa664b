/*
 * Checks the built JNI library from the outside, in two ways. The symbol tests read its export
 * table with nm, without loading it. The callback tests load it with dlopen and call its Java
 * entry points with a fake JNIEnv, whose two string functions record each take and release in the
 * current test's FakeJava. Those functions have no context argument, so they find it through the
 * global pointer that SetUp sets and TearDown clears. It all compiles only when TW_JNI_LIBRARY
 * gives the library's path.
 */
#ifdef TW_JNI_LIBRARY

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

// Returns the names nm lists as global code (T) or weak (W), and an empty set if the command
// cannot start.
std::set<std::string> DefinedDynamicSymbols(const char* library) {
    std::string command = std::string("nm -D --defined-only '") + library + "'";
    std::set<std::string> symbols;
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) return symbols;
    char line[1024];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        char address[64], kind[8], name[900];
        // The widths are one below the buffer sizes to leave room for the terminating zero.
        if (std::sscanf(line, "%63s %7s %899s", address, kind, name) == 3 &&
            (kind[0] == 'T' || kind[0] == 'W')) {
            symbols.insert(name);
        }
    }
    pclose(out);
    return symbols;
}

// A name compiled with C++ linkage would be exported mangled and not match, and Java could not
// find it.
TEST(JniLibrary, ExportsTheJavaCallbacksWithCLinkage) {
    auto symbols = DefinedDynamicSymbols(TW_JNI_LIBRARY);
    for (const char* name :
         {"Java_com_Morvanta_utils_UtilActivity_getNetworkCountry",
          "Java_com_google_example_games_basegameutils_BaseGameActivity_BuyResult", "JNI_OnLoad"}) {
        EXPECT_TRUE(symbols.count(name)) << name << " missing from " << TW_JNI_LIBRARY;
    }
}

// The game and engine inside must not leak out: another library in the app could define the
// same C++ names.
TEST(JniLibrary, KeepsTheGameItselfPrivate) {
    auto symbols = DefinedDynamicSymbols(TW_JNI_LIBRARY);
    // An empty set would let the loop below pass without checking anything.
    ASSERT_FALSE(symbols.empty());
    for (const auto& s : symbols)
        EXPECT_TRUE(s.rfind("Java_", 0) == 0 || s.rfind("JNI_", 0) == 0) << s;
}

// A fake JNI environment that hands out UTF characters and counts releases.
struct FakeJava {
    std::map<jstring, std::string> strings;
    std::map<const char*, jstring> handedOut;
    int gets = 0;
    int releases = 0;
    bool mismatchedRelease = false;
};
FakeJava* fake = nullptr;

const char* JNICALL FakeGetStringUTFChars(JNIEnv*, jstring s, jboolean* isCopy) {
    if (isCopy != nullptr) *isCopy = JNI_TRUE;
    ++fake->gets;
    // Entries of a std::map do not move, so this pointer stays valid while further strings are
    // added.
    const char* chars = fake->strings.at(s).c_str();
    fake->handedOut[chars] = s;
    return chars;
}

void JNICALL FakeReleaseStringUTFChars(JNIEnv*, jstring s, const char* chars) {
    ++fake->releases;
    auto it = fake->handedOut.find(chars);
    // A release must name a pointer still handed out, together with the string it was taken from;
    // a double release fails this too.
    if (it == fake->handedOut.end() || it->second != s) fake->mismatchedRelease = true;
    if (it != fake->handedOut.end()) fake->handedOut.erase(it);
}

class JniCallbacks : public ::testing::Test {
  protected:
    void SetUp() override {
        // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a call.
        library = dlopen(TW_JNI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        // All other entries stay null, so a callback using another JNI function would crash the
        // test.
        table.GetStringUTFChars = &FakeGetStringUTFChars;
        table.ReleaseStringUTFChars = &FakeReleaseStringUTFChars;
        env.functions = &table;
        fake = &java;
    }
    void TearDown() override {
        fake = nullptr;
        if (library != nullptr) dlclose(library);
    }
    template <typename Fn>
    Fn Find(const char* name) {
        return reinterpret_cast<Fn>(dlsym(library, name));
    }
    jstring Str(const std::string& text) {
        // Handles count from 1, so none equals a null string; they are only map keys and never
        // dereferenced.
        auto handle = reinterpret_cast<jstring>(java.strings.size() + 1);
        java.strings[handle] = text;
        return handle;
    }

    void* library = nullptr;
    JNINativeInterface_ table{};
    JNIEnv env{};
    FakeJava java;
};

TEST_F(JniCallbacks, EveryStringTakenIsReleasedAndNullIsSafe) {
    using CountryFn = void (*)(JNIEnv*, jobject, jstring);
    using BuyFn = void (*)(JNIEnv*, jobject, jstring, jstring);
    auto country = Find<CountryFn>("Java_com_Morvanta_utils_UtilActivity_getNetworkCountry");
    auto buy =
        Find<BuyFn>("Java_com_google_example_games_basegameutils_BaseGameActivity_BuyResult");
    ASSERT_NE(country, nullptr);
    ASSERT_NE(buy, nullptr);

    country(&env, nullptr, Str("ko"));
    buy(&env, nullptr, Str("{\"orderId\":\"a\"}"), Str("00ff"));
    country(&env, nullptr, nullptr);
    buy(&env, nullptr, nullptr, nullptr);
    buy(&env, nullptr, Str("error"), nullptr);

    // One take for the country, two for the full purchase and one for "error"; null strings are
    // never taken.
    EXPECT_EQ(java.gets, 4);
    EXPECT_EQ(java.releases, java.gets);
    EXPECT_FALSE(java.mismatchedRelease);
    EXPECT_TRUE(java.handedOut.empty());
}

}  // namespace

#endif  // TW_JNI_LIBRARY
