/*
 * Checks the loading of collision shapes from plist files and their transfer to Box2D bodies. Good
 * input comes from the goal.plist fixture; bad input is assembled from string helpers, where a
 * polygon or circle goes into a fixture, the fixture into a body and the body into a whole
 * document, which is written to a temporary file and loaded. The rule behind the malformed cases
 * is that a file loads completely or not at all, with an error naming the place, and that shapes
 * from earlier files survive a failure.
 */
#include "eng/ShapeCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "eng/Assets.h"

namespace {

using eng::ShapeCache;

// The fixture folder comes in as a string macro that the build has to define.
const std::string kGoal = std::string(TW_TEST_FIXTURES) + "/shapes/goal.plist";

// Lets a test index the fixtures in the order the cache added them, which for goal.plist puts both
// polygons before the circle.
std::vector<b2Fixture*> fixturesInCreationOrder(b2Body* body) {
    std::vector<b2Fixture*> list;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) list.push_back(f);
    std::reverse(list.begin(), list.end());  // Box2D keeps the newest first
    return list;
}

bool hasVertex(const b2PolygonShape& shape, b2Vec2 v) {
    for (int32 i = 0; i < shape.m_count; ++i)
        if (b2DistanceSquared(shape.m_vertices[i], v) < 1e-10f) return true;
    return false;
}

class ShapeCacheLoad : public testing::Test {
  protected:
    ShapeCache cache;
    // The world owns the body and its fixtures and frees them with itself. It is never stepped, so
    // gravity plays no part in the results.
    b2World world{b2Vec2(0.0f, -10.0f)};
    b2Body* body = nullptr;

    // GoogleTest builds a new object for each test, so every test starts with an empty cache and a
    // body without fixtures.
    void SetUp() override {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        body = world.CreateBody(&def);
    }
};

TEST_F(ShapeCacheLoad, AddsEveryPolygonAndCircleWithItsMaterialInMetres) {
    ASSERT_TRUE(cache.addShapesWithFile(kGoal)) << cache.lastError();
    ASSERT_TRUE(cache.has("post"));
    ASSERT_TRUE(cache.addFixturesToBody(body, "post"));

    const auto fixtures = fixturesInCreationOrder(body);
    ASSERT_EQ(fixtures.size(), 3u);  // two polygons of the first fixture, then the circle
    // Both polygons come from one plist fixture, so each must carry that fixture's material and
    // filter, not just the first.
    for (int i = 0; i < 2; ++i) {
        const b2Fixture* f = fixtures[static_cast<std::size_t>(i)];
        ASSERT_EQ(f->GetType(), b2Shape::e_polygon);
        EXPECT_FLOAT_EQ(f->GetDensity(), 2.5f);
        EXPECT_FLOAT_EQ(f->GetFriction(), 0.4f);
        EXPECT_FLOAT_EQ(f->GetRestitution(), 0.3f);
        EXPECT_EQ(f->GetFilterData().categoryBits, 2);
        EXPECT_EQ(f->GetFilterData().maskBits, 5);
        EXPECT_EQ(f->GetFilterData().groupIndex, -1);
        EXPECT_FALSE(f->IsSensor());
    }
    // The cast relies on the type asserted in the loop above. Corners are expected in metres, the
    // unit Box2D works in.
    const auto* triangle = static_cast<const b2PolygonShape*>(fixtures[0]->GetShape());
    EXPECT_EQ(triangle->m_count, 3);
    EXPECT_TRUE(hasVertex(*triangle, {-1.0f, -0.5f}));
    EXPECT_TRUE(hasVertex(*triangle, {1.0f, -0.5f}));
    EXPECT_TRUE(hasVertex(*triangle, {0.0f, 1.5f}));
    const auto* square = static_cast<const b2PolygonShape*>(fixtures[1]->GetShape());
    EXPECT_EQ(square->m_count, 4);
    EXPECT_TRUE(hasVertex(*square, {2.0f, 2.0f}));

    const b2Fixture* circle = fixtures[2];
    // Has to be an assertion: the casts to b2CircleShape below would be invalid for another shape
    // type.
    ASSERT_EQ(circle->GetType(), b2Shape::e_circle);
    EXPECT_FLOAT_EQ(circle->GetShape()->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(static_cast<const b2CircleShape*>(circle->GetShape())->m_p.x, 1.0f);
    EXPECT_FLOAT_EQ(static_cast<const b2CircleShape*>(circle->GetShape())->m_p.y, -2.0f);
    EXPECT_FLOAT_EQ(circle->GetDensity(), 1.0f);
    EXPECT_TRUE(circle->IsSensor());
    // Category 1 and mask 0xFFFF are the values Box2D itself starts a filter with.
    EXPECT_EQ(circle->GetFilterData().categoryBits, 1);
    EXPECT_EQ(circle->GetFilterData().maskBits, 0xFFFF);

    EXPECT_FLOAT_EQ(cache.anchorPoint("post").x, 0.25f);
    EXPECT_FLOAT_EQ(cache.anchorPoint("post").y, 0.75f);
}

TEST_F(ShapeCacheLoad, MissingMaterialKeysTakeBox2dDefaultsAndAnchorIsCentred) {
    ASSERT_TRUE(cache.addShapesWithFile(kGoal)) << cache.lastError();
    ASSERT_TRUE(cache.addFixturesToBody(body, "bare"));
    const auto fixtures = fixturesInCreationOrder(body);
    ASSERT_EQ(fixtures.size(), 1u);
    // Taking the expected values from a default definition keeps the test in step with the Box2D
    // it is built against.
    const b2FixtureDef defaults;
    EXPECT_EQ(fixtures[0]->GetDensity(), 0.0f);
    EXPECT_EQ(fixtures[0]->GetFriction(), defaults.friction);
    EXPECT_EQ(fixtures[0]->GetRestitution(), defaults.restitution);
    EXPECT_EQ(fixtures[0]->GetFilterData().categoryBits, defaults.filter.categoryBits);
    EXPECT_FALSE(fixtures[0]->IsSensor());
    EXPECT_EQ(cache.anchorPoint("bare"), b2Vec2(0.5f, 0.5f));
}

TEST_F(ShapeCacheLoad, UnknownNamesAndNullBodiesAddNothing) {
    ASSERT_TRUE(cache.addShapesWithFile(kGoal));
    EXPECT_FALSE(cache.addFixturesToBody(body, "nope"));
    EXPECT_FALSE(cache.addFixturesToBody(nullptr, "post"));
    // One check covers both refused calls: neither the unknown name nor the null body may leave a
    // fixture on the real body.
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_FALSE(cache.has("nope"));
    // An unknown name gets the same centred anchor as a body that sets none, so only has() can
    // tell the two apart.
    EXPECT_EQ(cache.anchorPoint("nope"), b2Vec2(0.5f, 0.5f));
    cache.clear();
    EXPECT_FALSE(cache.has("post"));
}

TEST_F(ShapeCacheLoad, MissingFileIsNamedAndNotedAsAMissingAsset) {
    // The list of missing assets is shared by the process. It is emptied before the load so that
    // the match belongs to this test, and again afterwards so that later tests do not inherit the
    // entry.
    eng::assets::clearMissing();
    EXPECT_FALSE(cache.addShapesWithFile("Image/none/none.plist"));
    EXPECT_NE(cache.lastError().find("Image/none/none.plist"), std::string::npos);
    const auto missing = eng::assets::missing();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "Image/none/none.plist"), missing.end());
    eng::assets::clearMissing();
}

// A document with a valid body "good" and a body "bad" whose content a case supplies.
std::string document(const std::string& badBody, const std::string& metadata =
                                                     "<key>format</key><integer>1</integer>"
                                                     "<key>ptm_ratio</key><real>32</real>") {
    // The smallest fixture that loads: a type and a positive radius, without material, filter or
    // position.
    const std::string fixture =
        "<dict><key>fixture_type</key><string>CIRCLE</string>"
        "<key>circle</key><dict><key>radius</key><real>8</real></dict></dict>";
    // "good" is written ahead of "bad", so a loader that stored bodies as it met them would
    // already hold "good" when "bad" fails. The malformed test checks that it does not.
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>metadata</key><dict>" +
           metadata +
           "</dict><key>bodies</key><dict><key>good</key><dict><key>fixtures</key><array>" +
           fixture + "</array></dict><key>bad</key><dict>" + badBody +
           "</dict></dict></dict></plist>";
}

// Body "bad" with a valid first fixture and this content as its second.
std::string badSecondFixture(const std::string& content) {
    // The valid circle in front places the supplied content second, which is why the expected
    // errors say fixture 2: messages count from one.
    return "<key>fixtures</key><array><dict><key>fixture_type</key><string>CIRCLE</string><key>"
           "circle</key><dict><key>radius</key><real>4</real></dict></dict><dict>" +
           content + "</dict></array>";
}

// The outer array lists polygons and the inner one the points of a single polygon, so errors about
// this content speak of polygon 1. Points are inserted as given, which lets a case pass malformed
// ones.
std::string polygon(const std::vector<std::string>& points) {
    std::string xml =
        "<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array><array>";
    for (const auto& p : points) xml += "<string>" + p + "</string>";
    return xml + "</array></array>";
}

// Despite its name, the parameter is the entire content of the circle dict. A case can leave it
// empty, give the radius a wrong type or add a position.
std::string circle(const std::string& radius) {
    return "<key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict>" + radius +
           "</dict>";
}

// A valid shape for cases where some other key is at fault. At the default ratio of 32, its two
// short sides are one metre long.
const std::string kTriangle = polygon({"{0,0}", "{32,0}", "{0,32}"});

// One bad document and the text its error must contain. File-level cases leave the last member
// empty, and since searching for an empty string always succeeds, that check then has no effect.
struct Malformed {
    const char* what;
    std::string file;        // the whole document
    std::string expected;    // must appear in the error
    std::string where = {};  // must also appear: the body and fixture
};

// Makes GoogleTest print the short description of a failing case and not the whole structure.
void PrintTo(const Malformed& m, std::ostream* os) {
    *os << m.what;
}

// Each case breaks one rule inside the second fixture of body "bad"; the rest of the document
// stays valid, so the expected text can only come from that rule.
std::vector<Malformed> fixtureCases() {
    // Wraps the content in a complete document and adds the location that all these cases share.
    auto c = [](const char* what, const std::string& content, const std::string& expected) {
        return Malformed{what, document(badSecondFixture(content)), expected,
                         "body \"bad\", fixture 2: "};
    };
    // The star turns the same way at all five corners but winds round twice, so comparing the turn
    // directions alone would accept it. The sliver is not quite collinear: its height of 0.000001
    // divided by 32 is about 0.00000003 metres, hence "too thin" and not "not convex". In the
    // concave case the corner {16,16} points inward. Category 70000 exceeds the 65535 that fits in
    // 16 bits, and group 1.5 would lose its fraction in an integer.
    return {
        c("two points", polygon({"{0,0}", "{32,0}"}), "polygon 1 has 2 points (3 to 8 allowed)"),
        c("nine points",
          polygon({"{32,0}", "{25,20}", "{6,32}", "{-16,28}", "{-30,11}", "{-30,-11}", "{-16,-28}",
                   "{6,-32}", "{25,-20}"}),
          "polygon 1 has 9 points"),
        c("not convex", polygon({"{0,0}", "{64,0}", "{16,16}", "{0,64}"}),
          "polygon 1 is not convex"),
        c("repeated corner", polygon({"{0,0}", "{0,0}", "{32,0}", "{0,32}"}), "not convex"),
        c("collinear", polygon({"{0,0}", "{16,0}", "{32,0}"}), "not convex"),
        c("sliver", polygon({"{0,0}", "{64,0}", "{32,0.000001}"}), "polygon 1 is too thin"),
        c("self-crossing star", polygon({"{0,32}", "{19,-26}", "{-30,10}", "{30,10}", "{-19,-26}"}),
          "not convex"),
        c("semicolon in point", polygon({"{0,0}", "{32;0}", "{0,32}"}),
          "malformed point \"{32;0}\""),
        c("empty coordinate", polygon({"{0,0}", "{32,}", "{0,32}"}), "malformed point"),
        c("no braces", polygon({"0,0", "{32,0}", "{0,32}"}), "malformed point"),
        c("trailing text", polygon({"{0,0}x", "{32,0}", "{0,32}"}), "malformed point"),
        c("three coordinates", polygon({"{0,0,1}", "{32,0}", "{0,32}"}), "malformed point"),
        c("not a number", polygon({"{a,b}", "{32,0}", "{0,32}"}), "malformed point"),
        c("infinite", polygon({"{inf,0}", "{32,0}", "{0,32}"}), "malformed point"),
        c("no polygons", "<key>fixture_type</key><string>POLYGON</string>", "polygons array"),
        c("empty polygons",
          "<key>fixture_type</key><string>POLYGON</string><key>polygons</key><array/>",
          "no polygons"),
        c("zero radius", circle("<key>radius</key><real>0</real>"), "radius"),
        c("negative radius", circle("<key>radius</key><real>-4</real>"), "radius"),
        c("missing radius", circle(""), "radius"),
        c("radius as text", circle("<key>radius</key><string>8</string>"), "radius"),
        c("bad circle position",
          circle("<key>radius</key><real>4</real><key>position</key><string>{1}</string>"),
          "malformed circle position"),
        c("no circle", "<key>fixture_type</key><string>CIRCLE</string>", "without a circle"),
        c("unknown type", "<key>fixture_type</key><string>TRIANGLE</string>",
          "unknown fixture_type \"TRIANGLE\""),
        c("missing type", "<key>density</key><real>1</real>", "unknown fixture_type \"\""),
        c("density as text", "<key>density</key><string>heavy</string>" + kTriangle, "density"),
        c("negative friction", "<key>friction</key><real>-1</real>" + kTriangle, "friction"),
        c("category out of range",
          "<key>filter_categoryBits</key><integer>70000</integer>" + kTriangle,
          "filter_categoryBits"),
        c("group not whole", "<key>filter_groupIndex</key><real>1.5</real>" + kTriangle,
          "filter_groupIndex"),
        c("sensor as text", "<key>isSensor</key><string>yes</string>" + kTriangle, "isSensor"),
    };
}

std::vector<Malformed> fileCases() {
    // Valid content for body "bad", so the cases using it fail only through their metadata or
    // anchor.
    const std::string fixtures = badSecondFixture(kTriangle);
    // Metadata passed to document() replaces the default text completely. The "no ptm_ratio" case
    // therefore repeats the format key, while "zero ptm_ratio" leaves it out and still expects the
    // complaint about the ratio. The last case has a valid anchor, so the absent fixtures array is
    // its only fault.
    return {
        {"not XML", "<plist><dict><key>bodies</key>", "not valid XML"},
        {"not a plist", "<html/>", "not a plist"},
        {"no ptm_ratio", document(fixtures, "<key>format</key><integer>1</integer>"), "ptm_ratio"},
        {"zero ptm_ratio", document(fixtures, "<key>ptm_ratio</key><real>0</real>"), "ptm_ratio"},
        {"format 2",
         document(fixtures,
                  "<key>format</key><integer>2</integer><key>ptm_ratio</key><real>32</real>"),
         "unsupported format"},
        {"no bodies",
         "<plist><dict><key>metadata</key><dict><key>ptm_ratio</key><real>32</real></dict></dict>"
         "</plist>",
         "no bodies"},
        {"body not a dict",
         "<plist><dict><key>metadata</key><dict><key>ptm_ratio</key><real>32</real></dict><key>"
         "bodies</key><dict><key>bad</key><string>x</string></dict></dict></plist>",
         "body \"bad\" is not a dict"},
        {"bad anchor", document("<key>anchorpoint</key><string>{0.5}</string>" + fixtures),
         "body \"bad\": malformed anchorpoint \"{0.5}\""},
        {"no fixtures", document("<key>anchorpoint</key><string>{0.5,0.5}</string>"),
         "body \"bad\" has no fixtures array"},
    };
}

class ShapeCacheMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(ShapeCacheMalformed, FailsTheWholeFileNamingFileBodyAndFixture) {
    const Malformed m = GetParam();
    engtest::TempFolder dir;
    const std::string file = dir.file("shapes.plist");
    engtest::writeBytes(file, m.file);
    ShapeCache cache;
    // Loaded into the same cache first, so the failing load below has earlier shapes that it could
    // damage.
    ASSERT_TRUE(cache.addShapesWithFile(kGoal));

    EXPECT_FALSE(cache.addShapesWithFile(file)) << m.what;
    // The full path has to be in the message, since several files can be loaded into one cache.
    EXPECT_NE(cache.lastError().find(file), std::string::npos) << cache.lastError();
    EXPECT_NE(cache.lastError().find(m.expected), std::string::npos)
        << m.what << "\n  error: " << cache.lastError() << "\n  expected: " << m.expected;
    EXPECT_NE(cache.lastError().find(m.where), std::string::npos) << cache.lastError();
    // Nothing from the failed file may remain, not even the body that was valid by itself.
    EXPECT_FALSE(cache.has("good")) << "half loaded: " << m.what;
    EXPECT_FALSE(cache.has("bad"));
    EXPECT_TRUE(cache.has("post")) << "an earlier file's shapes were lost";
}

// Both tables run through the same test, so the two prefixes have to differ to keep the test names
// unique.
INSTANTIATE_TEST_SUITE_P(Fixtures, ShapeCacheMalformed, testing::ValuesIn(fixtureCases()));
INSTANTIATE_TEST_SUITE_P(Files, ShapeCacheMalformed, testing::ValuesIn(fileCases()));

// Forms the writer may produce that must load.
class ShapeCacheAccepted : public testing::TestWithParam<std::string> {};

TEST_P(ShapeCacheAccepted, Loads) {
    engtest::TempFolder dir;
    const std::string file = dir.file("shapes.plist");
    // The parameter is the content of the second fixture, as in the malformed cases, so both
    // suites feed the loader the same kind of document.
    engtest::writeBytes(file, document(badSecondFixture(GetParam())));
    ShapeCache cache;
    EXPECT_TRUE(cache.addShapesWithFile(file)) << cache.lastError();
    EXPECT_TRUE(cache.has("bad"));
    // Success must leave no message behind, because callers read lastError to learn what went
    // wrong.
    EXPECT_TRUE(cache.lastError().empty());
}

// These sit just inside the rules tested above. Either winding direction is fine, and eight points
// are the maximum where nine are refused. Spaces around braces and numbers are allowed, as are
// exponents: 2e1 is 20. A whole-number radius may be written as integer instead of real.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeCacheAccepted,
    testing::Values(kTriangle, polygon({"{0,0}", "{0,32}", "{32,0}"}),  // clockwise
                    polygon({"{32,0}", "{23,23}", "{0,32}", "{-23,23}", "{-32,0}", "{-23,-23}",
                             "{0,-32}", "{23,-23}"}),  // eight points
                    polygon({" { -1.5 , 2e1 } ", "{-32,-8}", "{32,-8}"}),
                    circle("<key>radius</key><integer>3</integer>")));

TEST(ShapeCache, ALaterFileReplacesABodyOfTheSameName) {
    engtest::TempFolder dir;
    const std::string file = dir.file("again.plist");
    // Body "good" (one circle) renamed "post", the name goal.plist gives three fixtures.
    std::string text = document(badSecondFixture(kTriangle));
    // 15 is the length of "<key>good</key>": 5 for the opening tag, 4 for the name and 6 for the
    // closing tag. Another name in the search text needs another count.
    text.replace(text.find("<key>good</key>"), 15, "<key>post</key>");
    engtest::writeBytes(file, text);
    ShapeCache cache;
    // The order matters: goal.plist supplies the three-fixture "post" first, and the second file
    // then has to override it.
    ASSERT_TRUE(cache.addShapesWithFile(kGoal));
    ASSERT_TRUE(cache.addShapesWithFile(file)) << cache.lastError();
    b2World world(b2Vec2(0.0f, 0.0f));
    b2BodyDef def;
    b2Body* body = world.CreateBody(&def);
    ASSERT_TRUE(cache.addFixturesToBody(body, "post"));
    // One fixture means the body was replaced as a whole. Merging the two definitions would give
    // four, and keeping the first would give three.
    EXPECT_EQ(fixturesInCreationOrder(body).size(), 1u);
    EXPECT_EQ(body->GetFixtureList()->GetType(), b2Shape::e_circle);
}

}  // namespace
