/*
 * Checks parseLine, which turns one line of a scenario into a ParsedLine holding either a command
 * or an error text. The first test fixes which variant alternative each line yields, the second
 * looks at the values inside, and the third feeds lines that must be refused. Blank lines are no
 * error: they give the alternative at index 0.
 */
#include "desktop/scenario/Command.h"

#include <gtest/gtest.h>

#include <string>

namespace desktop::scenario {
namespace {

TEST(ScenarioCommand, EveryLineKindParsesToItsCommand) {
    struct Case {
        const char* line;
        std::size_t kind;  // index in the Command variant
    };
    // The numbers are positions in the variant, so reordering its alternatives breaks this table
    // even if parsing still works. Down, move and up share index 4, as they are one type told
    // apart by its phase.
    const Case cases[] = {
        {R"({"wait": 1.5})", 1},
        {R"({"frames": 10})", 2},
        {R"({"tap": [100, 200]})", 3},
        {R"({"down": [1, 2], "id": 3})", 4},
        {R"({"move": [1, 2]})", 4},
        {R"({"up": [1, 2]})", 4},
        {R"({"swipe": {"from": [0, 0], "to": [10, 5], "seconds": 0.2}})", 5},
        {R"({"press": "Button/startbtn.png"})", 6},
        {R"({"key": "back"})", 7},
        {R"({"type": {"tag": 20, "text": "7"}})", 8},
        {R"({"type": {"placeholder": "Input nickname", "text": "abc"}})", 8},
        {R"({"notify": "1"})", 9},
        {R"({"background": true})", 10},
        {R"({"foreground": true})", 11},
        {R"({"country": "ko"})", 12},
        {R"({"purchase": {"data": "{\"a\":1}", "signature": "ab12"}})", 13},
        {R"({"dump": "state"})", 14},
        {R"({"screenshot": "out.png"})", 15},
        {"", 0},
        {"   \t\r", 0},
    };
    for (const auto& c : cases) {
        const ParsedLine parsed = parseLine(c.line);
        // Checked before the index so that a refused line shows its error text in the failure.
        EXPECT_TRUE(parsed.ok()) << c.line << ": " << parsed.error;
        EXPECT_EQ(parsed.command.index(), c.kind) << c.line;
    }
}

TEST(ScenarioCommand, ValuesAreCarriedOver) {
    // std::get throws if the line parsed to another alternative, so each of these lines checks the
    // kind as well as the values.
    auto touch = std::get<RawTouch>(parseLine(R"({"up": [12.5, -3], "id": 2})").command);
    EXPECT_EQ(touch.phase, eng::TouchPhase::Ended);
    EXPECT_FLOAT_EQ(touch.point.x, 12.5f);
    EXPECT_FLOAT_EQ(touch.point.y, -3.0f);
    EXPECT_EQ(touch.id, 2);

    // The id may be left out and is then 0.
    EXPECT_EQ(std::get<RawTouch>(parseLine(R"({"down": [0, 0]})").command).id, 0);
    EXPECT_EQ(std::get<RawTouch>(parseLine(R"({"move": [0, 0]})").command).phase,
              eng::TouchPhase::Moved);

    // For a swipe the id stands beside the "swipe" object, not among its fields.
    auto swipe = std::get<Swipe>(
        parseLine(R"({"swipe": {"from": [1, 2], "to": [3, 4], "seconds": 0.25}, "id": 1})")
            .command);
    EXPECT_FLOAT_EQ(swipe.from.y, 2.0f);
    EXPECT_FLOAT_EQ(swipe.to.x, 3.0f);
    EXPECT_DOUBLE_EQ(swipe.seconds, 0.25);
    EXPECT_EQ(swipe.id, 1);

    auto byTag = std::get<TypeText>(parseLine(R"({"type": {"tag": 20, "text": "7"}})").command);
    EXPECT_TRUE(byTag.byTag);
    EXPECT_EQ(byTag.tag, 20);
    EXPECT_EQ(byTag.text, "7");
    // An empty text is a valid value, unlike a missing one, which the malformed lines below
    // include.
    auto byPlaceholder =
        std::get<TypeText>(parseLine(R"({"type": {"placeholder": "닉네임", "text": ""}})").command);
    EXPECT_FALSE(byPlaceholder.byTag);
    EXPECT_EQ(byPlaceholder.placeholder, "닉네임");
    EXPECT_EQ(byPlaceholder.text, "");

    auto purchase =
        std::get<Purchase>(parseLine(R"({"purchase": {"signature": "s", "data": "d"}})").command);
    EXPECT_EQ(purchase.data, "d");
    EXPECT_EQ(purchase.signature, "s");
    // Zero is the lowest wait allowed; -1 is refused in the next test.
    EXPECT_DOUBLE_EQ(std::get<Wait>(parseLine(R"({"wait": 0})").command).seconds, 0.0);
    EXPECT_EQ(std::get<Frames>(parseLine(R"({"frames": 120})").command).count, 120);
}

TEST(ScenarioCommand, MalformedLinesSayWhatIsWrong) {
    struct Case {
        const char* line;
        // Only a fragment of the message, so the wording around it may change without breaking the
        // test.
        const char* errorPart;
    };
    // Several cases sit right on a rule. An id alone is "no command", because it only qualifies a
    // touch. 99999999999 is a whole number but too large for a 32-bit int, so it must be refused
    // and not wrapped. Background and foreground take true and nothing else, and a swipe names the
    // field it doesn't know instead of ignoring it.
    const Case cases[] = {
        {R"({"wait": 1.5)", "not valid JSON"},
        {R"([1, 2])", "JSON object"},
        {R"("tap")", "JSON object"},
        {R"({})", "no command"},
        {R"({"jump": true})", "unknown command \"jump\""},
        {R"({"tap": [1, 2], "frames": 3})", "more than one command"},
        {R"({"wait": -1})", "non-negative number"},
        {R"({"wait": "1"})", "non-negative number"},
        {R"({"frames": 1.5})", "non-negative integer"},
        {R"({"frames": -2})", "non-negative integer"},
        {R"({"frames": 99999999999})", "non-negative integer"},
        {R"({"tap": [1]})", "point"},
        {R"({"tap": [1, "2"]})", "point"},
        {R"({"tap": {"x": 1, "y": 2}})", "point"},
        {R"({"down": [1, 2], "id": -1})", "\"id\""},
        {R"({"down": [1, 2], "id": "a"})", "\"id\""},
        {R"({"press": "a.png", "id": 1})", "only goes with touches"},
        {R"({"id": 1})", "no command"},
        {R"({"swipe": {"from": [0, 0], "to": [1, 1]}})", "seconds"},
        {R"({"swipe": {"from": [0, 0], "seconds": 1}})", "\"from\" and \"to\""},
        {R"({"swipe": {"from": [0, 0], "to": [1, 1], "seconds": 1, "speed": 2}})", "\"speed\""},
        {R"({"press": ""})", "picture file"},
        {R"({"press": 3})", "picture file"},
        {R"({"key": "home"})", "\"back\""},
        {R"({"type": {"text": "x"}})", "exactly one"},
        {R"({"type": {"tag": 1, "placeholder": "p", "text": "x"}})", "exactly one"},
        {R"({"type": {"tag": 1}})", "\"text\""},
        {R"({"type": {"tag": "1", "text": "x"}})", "integer"},
        {R"({"type": {"tag": 1, "text": "x", "extra": 1}})", "only"},
        {R"({"notify": 1})", "string"},
        {R"({"background": false})", "true"},
        {R"({"foreground": 1})", "true"},
        {R"({"country": null})", "string"},
        {R"({"purchase": {"data": "d"}})", "\"signature\""},
        {R"({"purchase": {"data": 1, "signature": "s"}})", "\"signature\""},
        {R"({"dump": "all"})", "\"state\""},
        {R"({"screenshot": ""})", "file name"},
    };
    for (const auto& c : cases) {
        const ParsedLine parsed = parseLine(c.line);
        // Not an assertion that stops the test, so one wrongly accepted line doesn't hide the
        // results of the rest.
        EXPECT_FALSE(parsed.ok()) << c.line;
        EXPECT_NE(parsed.error.find(c.errorPart), std::string::npos)
            << c.line << " gave: " << parsed.error;
    }
}

}  // namespace
}  // namespace desktop::scenario
