// A damaged saved game: the damaged file is kept aside byte for byte, the player is told on
// stderr and in the log, and a working store goes on. Also what the files themselves promise:
// readable by the owner only, erased values not left behind in them.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "eng/Log.h"
#include "eng/Settings.h"

namespace {

using eng::Settings;
using engtest::TempFolder;
namespace fs = std::filesystem;

// SQLite's default page size. The damage offsets below count on it: page one is bytes 0 to 4095,
// page two starts at 4096.
constexpr int kPage = 4096;

// A saved game of several pages: coins, items and enough records to need more than one page.
void MakeSavedGame(const std::string& file) {
    // The store closes on return, so callers find the values in the database file itself and can
    // damage them there.
    Settings s;
    ASSERT_TRUE(s.open(file));
    Settings::Batch batch;
    batch.setInt("GameMoney", 777).setInt("Item01", 3);
    // The values alone take 300 * 40 = 12000 bytes, almost three pages. Keys and row overhead
    // bring the file to the four pages the damage test asserts.
    for (int i = 0; i < 300; ++i)
        batch.setString("Record" + std::to_string(i), std::string(40, 'r'));
    ASSERT_TRUE(s.commit(batch));
}

// Every file beside `file` whose name starts with "settings.db.damaged-" and ends with `suffix`.
std::vector<fs::path> KeptAside(const TempFolder& dir, const std::string& suffix = "") {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("settings.db.damaged-", 0) != 0) continue;
        // The length check comes first because a name shorter than the suffix would make the
        // unsigned subtraction wrap and compare throw.
        const bool hasSuffix =
            name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
        const bool isJournal = name.ends_with("-wal") || name.ends_with("-shm");
        // Without a suffix the journal files are skipped, so a database set aside together with
        // its log still counts as one entry.
        if (suffix.empty() ? !isJournal : hasSuffix) found.push_back(entry.path());
    }
    return found;
}

// The first three damage the main database file. GarbageLog leaves it whole and puts an unreadable
// log beside it.
enum class Damage { GarbageHeader, Truncated, DamagedTablePage, GarbageLog };

struct DamageCase {
    const char* name;
    Damage damage;
    int coinsAfter;  // the log alone is kept aside: the database itself is still sound
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingsDamagedDatabase : public testing::TestWithParam<DamageCase> {};

TEST_P(SettingsDamagedDatabase, IsKeptAsideThePlayerIsToldAndAFreshStoreRuns) {
    const DamageCase& c = GetParam();
    TempFolder dir;
    const std::string file = dir.file("settings.db");
    MakeSavedGame(file);
    std::string bytes = engtest::readBytes(file);
    // Keeps the edits below inside the buffer; the furthest one writes up to byte 8191.
    ASSERT_GE(bytes.size(), 4u * kPage);
    std::string damagedFile = file;
    switch (c.damage) {
        case Damage::GarbageHeader:
            // Spares the 16-byte signature and ruins the rest of SQLite's 100-byte header, so the
            // file still claims to be a database.
            for (std::size_t i = 16; i < 100; ++i) bytes[i] = '\xff';
            break;
        case Damage::Truncated:
            // Half of a whole number of pages is a multiple of 2048, so the extra 100 bytes make
            // the cut fall inside a page.
            bytes.resize(bytes.size() / 2 + 100);
            break;
        case Damage::DamagedTablePage:
            // Page one stays intact, so header and schema can still be read and the damage shows
            // only in the table's content. The pattern is the low byte of i * 7: the first byte,
            // at 4104, becomes 56.
            for (std::size_t i = kPage + 8; i < 2 * kPage; ++i) bytes[i] = static_cast<char>(i * 7);
            break;
        case Damage::GarbageLog:
            // From here on bytes holds the log's content, so the comparison further down checks
            // the file that was really damaged.
            damagedFile = file + "-wal";
            bytes = std::string(2 * kPage, 'w');
            break;
    }
    engtest::writeBytes(damagedFile, bytes);
    // The log is shared by the whole process; emptying it ties the later match to this open.
    eng::debuglog::clear();

    Settings s;
    testing::internal::CaptureStderr();
    const bool opened = s.open(file);
    const std::string told = testing::internal::GetCapturedStderr();

    // Recovery counts as success: open returns true and the store is persistent, while lastError
    // still carries the warning.
    EXPECT_TRUE(opened) << s.lastError();
    EXPECT_TRUE(s.isPersistent());
    EXPECT_NE(told.find("damaged"), std::string::npos) << told;
    EXPECT_NE(s.lastError().find("damaged"), std::string::npos);
    const std::vector<fs::path> aside =
        KeptAside(dir, c.damage == Damage::GarbageLog ? "-wal" : "");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(engtest::readBytes(aside[0].string()) == bytes) << "kept aside untouched";
    EXPECT_NE(told.find(aside[0].string()), std::string::npos) << "the player learns where";
    EXPECT_TRUE(eng::debuglog::contains(aside[0].string()));

    EXPECT_EQ(s.getInt("GameMoney"), c.coinsAfter);
    s.setInt("GameMoney", 5);
    // Opened while s is still alive, so the 5 must already be committed. The empty lastError shows
    // that the replacement is not reported as damaged again.
    Settings reopened;
    ASSERT_TRUE(reopened.open(file));
    EXPECT_EQ(reopened.getInt("GameMoney"), 5) << "the fresh store keeps what it is given";
    EXPECT_TRUE(reopened.lastError().empty()) << reopened.lastError();
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsDamagedDatabase,
    testing::Values(DamageCase{"garbageHeader", Damage::GarbageHeader, 0},
                    DamageCase{"truncatedFile", Damage::Truncated, 0},
                    DamageCase{"damagedTablePage", Damage::DamagedTablePage, 0},
                    DamageCase{"garbageWriteAheadLog", Damage::GarbageLog, 777}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SettingsFiles, AreReadableByTheOwnerOnly) {
    TempFolder dir;
    const std::string file = dir.file("settings.db");
    // SQLite takes a zero-length file for a new database, so the file can exist with loose
    // permissions before the store first opens it.
    engtest::writeBytes(file, "");
    chmod(file.c_str(), 0644);  // a file made before the rule
    Settings s;
    ASSERT_TRUE(s.open(file));
    // The write brings the -wal and -shm files into being. The store has to stay open during the
    // loop because SQLite normally removes both when the last connection closes.
    s.setInt("GameMoney", 1);
    for (const std::string& name : {file, file + "-wal", file + "-shm"}) {
        struct stat st {};
        ASSERT_EQ(stat(name.c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST(SettingsFiles, AnErasedValueIsNotLeftInTheFiles) {
    TempFolder dir;
    const std::string file = dir.file("settings.db");
    const std::string secret = "plain-password-7f3a9c";
    {
        Settings s;
        ASSERT_TRUE(s.open(file));
        s.setString("Password", secret);
        s.setString("NickName", "player");
    }
    {
        // Erasing in a second session means the value had already been saved by the first. SQLite
        // normally leaves deleted content in free space, where the search below would find it.
        Settings s;
        ASSERT_TRUE(s.open(file));
        s.erase("Password");
    }
    for (const std::string& name : {file, file + "-wal"}) {
        EXPECT_EQ(engtest::readBytes(name).find(secret), std::string::npos) << name;
    }
    Settings s;
    ASSERT_TRUE(s.open(file));
    EXPECT_EQ(s.getString("NickName"), "player");
}

}  // namespace
