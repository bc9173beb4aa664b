// The desktop program's flag table: the window's own switches, the rows shared with the headless
// runner, and the refusals.

#ifdef TW_HAVE_DESKTOP_HOST
#include "host/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace host {
namespace {

bool parse(std::vector<const char*> args, Options& options, std::string& error) {
    // The parser takes argc and argv as main does, so the program name has to fill the first
    // place. The list is taken by value, which leaves the caller's rows unchanged.
    args.insert(args.begin(), "tumblewick");
    return parseCommandLine(int(args.size()), args.data(), options, error);
}

TEST(CommandLineTest, AcceptedLines) {
    // Each accepted line gets Options of its own, so a flag set by one line cannot make the checks
    // of another pass.
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"--size", "1920x1080", "--fullscreen", "--data-dir", "/tmp/tw", "--verbose"},
                      o, error))
        << error;
    EXPECT_EQ(o.run.windowSize, (eng::Size{1920, 1080}));
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.verbose);
    // Without --headless the program stays in window mode, even when --size or --data-dir is
    // given.
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.run.dataDir, "/tmp/tw");

    Options h;
    ASSERT_TRUE(
        parse({"--headless", "--screenshot", "out.png", "--frames", "12", "--seed", "7"}, h, error))
        << error;
    EXPECT_TRUE(h.headless);
    EXPECT_EQ(h.run.screenshot, "out.png");
    EXPECT_EQ(h.run.frames, 12);
    EXPECT_EQ(h.run.seed, 7);

    Options r;
    ASSERT_TRUE(parse({"--headless", "--replay", "game.replay", "--frame-hashes"}, r, error))
        << error;
    EXPECT_EQ(r.run.replay, "game.replay");
    EXPECT_TRUE(r.run.frameHashes);
    Options w;
    ASSERT_TRUE(parse({"--headless", "--event", "1", "--record", "out.replay"}, w, error)) << error;
    EXPECT_EQ(w.run.record, "out.replay");
    // The window records and plays replays too.
    Options window;
    // --frame-hashes depends on --replay, not on --headless, so this line is accepted while the
    // flag alone is refused in the next test.
    ASSERT_TRUE(parse({"--replay", "game.replay", "--frame-hashes"}, window, error)) << error;
    EXPECT_FALSE(window.headless);
    EXPECT_EQ(window.run.replay, "game.replay");
    Options recorded;
    ASSERT_TRUE(parse({"--record", "out.replay", "--frames", "60"}, recorded, error)) << error;
    EXPECT_EQ(recorded.run.record, "out.replay");
}

// Each row pairs a bad line with text its error must contain. That is not always the flag given:
// --start without an event has to name the missing --event. The last three rows refuse --event,
// --seed and --scenario beside --replay, because a replay takes those from its file.
TEST(CommandLineTest, RefusedLinesNameTheProblem) {
    const struct {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--size"}, "--size"},
        {{"--size", "wide"}, "--size"},
        {{"--frames"}, "--frames"},
        {{"fullscreen"}, "fullscreen"},
        {{"--start", "stage"}, "--event"},
        {{"--headless", "--frame-hashes"}, "goes with --replay"},
        {{"--frame-hashes"}, "goes with --replay"},
        {{"--replay", "a.replay", "--event", "2"}, "from its file"},
        {{"--headless", "--replay", "a.replay", "--seed", "3"}, "from its file"},
        {{"--headless", "--replay", "a.replay", "--scenario", "-"}, "from its file"},
    };
    for (const auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(parse(c.args, o, error)) << c.mentions;
        // Checking the text as well as the refusal catches a line turned down for the wrong
        // reason.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "error was: " << error;
    }
}

// A plain substring search: it shows that each flag is mentioned somewhere in the help, not that
// its description is right.
TEST(CommandLineTest, UsageListsEveryTable) {
    std::string text = usage();
    for (const char* flag : {"--fullscreen", "--headless", "--verbose", "--size", "--screenshot",
                             "--frames", "--data-dir", "--scenario", "--seed"})
        EXPECT_NE(text.find(flag), std::string::npos) << flag;
    // The help also has to tell the user the default save directory.
    EXPECT_NE(text.find(".local/share/tumblewick"), std::string::npos) << "where saves go";
}

}  // namespace
}  // namespace host
#endif
