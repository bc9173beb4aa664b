/*
 * Checks that secrets survive on disk, are unreadable there, and that damage leads to a reported
 * failure. Each test works in its own temporary folder with a database and a separate key file;
 * both are needed to read a secret back. Several tests go behind the store's back, reading the
 * files as raw bytes or changing rows through SQLite directly, and then look at what the store
 * returns and what lastError() says.
 */
#include "eng/SecureStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"
#include "eng/Log.h"
#include "eng/Settings.h"

namespace {

using eng::SecureStore;
using engtest::TempFolder;

// The bytes above 0x7f make the tests depend on values being stored byte for byte. The text is
// also what the raw file searches look for.
constexpr const char* kSecret = "hunter2-\xeb\xb9\x84\xeb\xb0\x80";

// `dir` has to come first: members are initialised in order, and both paths are built from it.
// Neither file exists yet when a test starts.
struct Files {
    TempFolder dir;
    std::string db = dir.file("settings.db");
    std::string key = dir.file("secret.key");
};

// The first store is destroyed at the end of the block, so the second can only get the secret from
// the files.
TEST(SecureStore, SecretSurvivesReopeningAndMissingKeysReadEmpty) {
    Files f;
    {
        SecureStore s;
        ASSERT_TRUE(s.open(f.db, f.key)) << s.lastError();
        EXPECT_TRUE(s.set("Password", kSecret));
        // get() gives an empty string for a missing key; has() tells that apart from a stored
        // empty secret.
        EXPECT_EQ(s.get("Missing"), "");
        EXPECT_FALSE(s.has("Missing"));
    }
    SecureStore s;
    ASSERT_TRUE(s.open(f.db, f.key)) << s.lastError();
    EXPECT_EQ(s.get("Password"), kSecret);
    EXPECT_TRUE(s.has("Password"));
    s.erase("Password");
    EXPECT_EQ(s.get("Password"), "");
    EXPECT_FALSE(s.has("Password"));
}

TEST(SecureStore, EmptyAndOverwrittenSecrets) {
    Files f;
    SecureStore s;
    ASSERT_TRUE(s.open(f.db, f.key));
    EXPECT_TRUE(s.set("Password", "first"));
    EXPECT_TRUE(s.set("Password", ""));
    // An empty secret still counts as present.
    EXPECT_TRUE(s.has("Password"));
    EXPECT_EQ(s.get("Password"), "");
    EXPECT_TRUE(s.set("Password", "second"));
    EXPECT_EQ(s.get("Password"), "second");
}

TEST(SecureStore, KeyFileIsCreatedForTheOwnerOnlyWhateverTheUmask) {
    Files f;
    // A umask of 0 masks nothing, so the mode found below is the one the store itself asked for.
    const mode_t old = umask(0);
    SecureStore s;
    const bool opened = s.open(f.db, f.key);
    // Restored before the first ASSERT, which could leave the test and keep the altered umask for
    // the ones after it.
    umask(old);
    ASSERT_TRUE(opened) << s.lastError();
    struct stat st {};
    ASSERT_EQ(stat(f.key.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

TEST(SecureStore, SecretNeverAppearsInTheFilesAndNoncesDiffer) {
    Files f;
    {
        // The settings store shares the file; both connections write to it.
        eng::Settings settings;
        ASSERT_TRUE(settings.open(f.db));
        settings.setString("NickName", "player");
        SecureStore s;
        ASSERT_TRUE(s.open(f.db, f.key));
        ASSERT_TRUE(s.set("Password", kSecret));
        ASSERT_TRUE(s.set("Other", kSecret));
        // Runs while both connections are open, so it also covers side files that SQLite keeps
        // beside the database at that time.
        for (const auto& entry : std::filesystem::directory_iterator(f.dir.path()))
            EXPECT_EQ(engtest::readBytes(entry.path()).find(kSecret), std::string::npos)
                << entry.path();
        EXPECT_EQ(settings.getString("NickName"), "player");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.db.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT nonce, sealed FROM secrets ORDER BY key", -1, &st, nullptr),
        SQLITE_OK);
    std::vector<std::string> nonces, sealed;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Copies the bytes at once, since SQLite's pointer is valid only until the next step or
        // finalize. The length comes from SQLite because a blob may contain zero bytes.
        auto blob = [&](int col) {
            return std::string(static_cast<const char*>(sqlite3_column_blob(st, col)),
                               static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
        };
        nonces.push_back(blob(0));
        sealed.push_back(blob(1));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The lines below index both entries.
    ASSERT_EQ(nonces.size(), 2u);
    // The same secret was stored twice, so equal values here would reveal that the two entries
    // match.
    EXPECT_NE(nonces[0], nonces[1]);
    EXPECT_NE(sealed[0], sealed[1]);
    EXPECT_EQ(sealed[0].find(kSecret), std::string::npos);
}

TEST(SecureStore, AReplacedKeyFileGivesAClearFailureNotTheSecret) {
    Files f;
    {
        SecureStore s;
        ASSERT_TRUE(s.open(f.db, f.key));
        ASSERT_TRUE(s.set("Password", kSecret));
    }
    std::string other = engtest::readBytes(f.key);
    ASSERT_EQ(other.size(), 32u);
    // XOR with a nonzero value is sure to change the byte, which gives a key of the right length
    // but other content.
    other[0] = static_cast<char>(other[0] ^ 0x5a);
    engtest::writeBytes(f.key, other);
    // Emptied so that the message found later comes from this store.
    eng::debuglog::clear();

    SecureStore s;
    // Opening succeeds, because a wrong key of the right size is noticed only when a value is
    // decrypted.
    ASSERT_TRUE(s.open(f.db, f.key)) << s.lastError();
    EXPECT_EQ(s.get("Password"), "");
    EXPECT_NE(s.lastError().find("does not decrypt"), std::string::npos) << s.lastError();
    EXPECT_NE(s.lastError().find("Password"), std::string::npos);
    EXPECT_TRUE(eng::debuglog::contains("does not decrypt"));
    // Writing again under the new key works.
    EXPECT_TRUE(s.set("Password", "new"));
    EXPECT_EQ(s.get("Password"), "new");
}

// The row is changed while the store is open, so the read must go to the database. Both blobs get
// lengths of only one and two bytes, and the failure has to be reported like a wrong key.
TEST(SecureStore, DamagedSealedValueReadsEmpty) {
    Files f;
    SecureStore s;
    ASSERT_TRUE(s.open(f.db, f.key));
    ASSERT_TRUE(s.set("Password", kSecret));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(f.db.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE secrets SET sealed = x'00', nonce = x'0102'", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(s.get("Password"), "");
    EXPECT_NE(s.lastError().find("does not decrypt"), std::string::npos);
}

// Key files that are not a key: opening must fail clearly and leave the file as it was.
struct BadKey {
    const char* what;
    int bytes;  // -1: a folder
};

class SecureStoreBadKeyFile : public testing::TestWithParam<BadKey> {};

// A store that failed to open must stay harmless to use: get() gives an empty string and set()
// returns false.
TEST_P(SecureStoreBadKeyFile, FailsToOpenNamingTheFile) {
    Files f;
    const BadKey k = GetParam();
    if (k.bytes < 0)
        std::filesystem::create_directory(f.key);
    else
        engtest::writeBytes(f.key, std::string(static_cast<std::size_t>(k.bytes), 'k'));

    SecureStore s;
    EXPECT_FALSE(s.open(f.db, f.key)) << k.what;
    EXPECT_FALSE(s.isOpen());
    EXPECT_NE(s.lastError().find(f.key), std::string::npos) << s.lastError();
    EXPECT_EQ(s.get("Password"), "");
    EXPECT_FALSE(s.set("Password", kSecret));
    if (k.bytes >= 0) {
        // A bad file must not be replaced by a new key, as secrets sealed under the old one would
        // then be lost.
        EXPECT_EQ(engtest::readBytes(f.key), std::string(static_cast<std::size_t>(k.bytes), 'k'));
    }
}

// 31 and 33 lie on either side of the valid 32 bytes. The empty file shows that a key is created
// only where no file exists, not written into one that is there.
INSTANTIATE_TEST_SUITE_P(Cases, SecureStoreBadKeyFile,
                         testing::Values(BadKey{"empty", 0}, BadKey{"short", 31},
                                         BadKey{"long", 33}, BadKey{"a folder", -1}));

TEST(SecureStore, UnusableDatabaseFailsToOpen) {
    Files f;
    // Not a SQLite header, so the file cannot be used as a database; the error has to name this
    // path.
    engtest::writeBytes(f.db, std::string(4096, 'x'));
    SecureStore s;
    EXPECT_FALSE(s.open(f.db, f.key));
    EXPECT_NE(s.lastError().find(f.db), std::string::npos) << s.lastError();
    EXPECT_FALSE(s.set("Password", kSecret));
}

}  // namespace
