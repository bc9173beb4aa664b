/*
 * Checks which folder the data path resolves to and how that folder is created. The path cases run
 * an override and two environment variables through one parameterised test, while the other two
 * tests work on real folders inside a temporary one. The override and the environment belong to
 * the whole process, so a test that changes them sets them again before it ends.
 */
#include "eng/DataDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "TempFolder.h"

namespace {

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may go stale once the variable is
        // changed. An empty optional records that the variable was unset.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// A null xdg makes ScopedEnv unset the variable for that case.
struct Where {
    const char* override;
    const char* xdg;
    const char* home;
    const char* expected;
};

class DataDirPath : public testing::TestWithParam<Where> {};

TEST_P(DataDirPath, FollowsOverrideThenXdgThenHome) {
    const Where w = GetParam();
    ScopedEnv xdg("XDG_DATA_HOME", w.xdg);
    ScopedEnv home("HOME", w.home);
    eng::datadir::set(w.override);
    EXPECT_EQ(eng::datadir::path(), w.expected);
    EXPECT_EQ(eng::datadir::file("settings.db"), std::string(w.expected) + "/settings.db");
    eng::datadir::set("");
}

// An override is used as it stands, while the other bases get a suffix: /xdg becomes
// /xdg/tumblewick.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataDirPath,
    testing::Values(Where{"/tmp/given", "/xdg", "/home/p", "/tmp/given"},
                    Where{"", "/xdg", "/home/p", "/xdg/tumblewick"},
                    Where{"", nullptr, "/home/p", "/home/p/.local/share/tumblewick"},
                    Where{"", "", "/home/p", "/home/p/.local/share/tumblewick"},
                    // A relative XDG value is invalid and ignored.
                    Where{"", "relative/dir", "/home/p", "/home/p/.local/share/tumblewick"}));

TEST(DataDir, EnsureCreatesTheFolderForTheOwnerOnly) {
    engtest::TempFolder dir;
    const std::string folder = dir.file("a/b/tumblewick");
    eng::datadir::set(folder);
    EXPECT_TRUE(eng::datadir::ensure());
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type bits and keeps the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(eng::datadir::ensure());
    eng::datadir::set("");
}

TEST(DataDir, EnsureFailsWhenAFileIsInTheWay) {
    engtest::TempFolder dir;
    engtest::writeBytes(dir.file("blocker"), "x");
    eng::datadir::set(dir.file("blocker"));
    EXPECT_FALSE(eng::datadir::ensure());
    eng::datadir::set("");
}

}  // namespace
