/*
 * Drives particle systems through the test harness and checks their life cycle, their
 * repeatability and the reading of plist emitters. Most tests add a system to the running layer,
 * advance the clock by seconds or frames, and inspect the live particles. One parameterised suite
 * runs the same timeline for each built-in kind; another feeds broken documents to the parser and
 * checks that the output config is left alone.
 */
#include "eng/Particles.h"

#include <gtest/gtest.h>

#include <string>

#include "CoreFixture.h"

namespace eng::test {
namespace {

// Indexes the table by the enumerator's integer value, so the names must stand in the order of
// those values, and a new kind needs its entry here before it joins the suite.
std::string kindName(const ::testing::TestParamInfo<ParticleKind>& info) {
    static constexpr const char* kNames[] = {"fire",  "spiral", "meteor",    "galaxy",   "sun",
                                             "smoke", "flower", "explosion", "fireworks"};
    return kNames[static_cast<int>(info.param)];
}

// Takes the parameter through WithParamInterface because CoreTest already brings the test base
// class; TestWithParam would add a second one.
class ReadyMade : public CoreTest, public ::testing::WithParamInterface<ParticleKind> {};

// With a duration of 0.5 s, the checks fall at 0.25 s (emitting), 0.55 s (stopped, old particles
// still alive) and 20.55 s (all dead, node removed).
TEST_P(ReadyMade, EmitsWithinItsLimitAndStopsAfterItsDuration) {
    Layer* layer = runLayer();
    auto system = ParticleSystem::create(GetParam());
    ASSERT_TRUE(system);
    system->setDuration(0.5);
    system->setAutoRemoveOnFinish(true);
    // The weak pointer notices destruction without delaying it. Keeping the shared pointer instead
    // of moving it into the tree would hold the system alive and the last check could not succeed.
    std::weak_ptr<ParticleSystem> watch = system;
    ParticleSystem* raw = system.get();
    layer->addChild(std::move(system));  // the tree is the only owner, as in the game
    harness().advance(0.25);
    EXPECT_GT(raw->particles().size(), 0u);
    EXPECT_LE(int(raw->particles().size()), raw->config().maxParticles);
    EXPECT_TRUE(raw->isActive());
    harness().advance(0.3);
    // Must be an ASSERT: `raw` dangles once the system is gone, and the following lines use it.
    ASSERT_FALSE(watch.expired());
    EXPECT_FALSE(raw->isActive());
    EXPECT_GT(raw->particles().size(), 0u);
    harness().advance(20);
    EXPECT_TRUE(watch.expired());  // removed itself once the last particle died
    EXPECT_TRUE(layer->children().empty());
}

INSTANTIATE_TEST_SUITE_P(Particles, ReadyMade,
                         ::testing::Values(ParticleKind::Fire, ParticleKind::Spiral,
                                           ParticleKind::Meteor, ParticleKind::Galaxy,
                                           ParticleKind::Sun, ParticleKind::Smoke,
                                           ParticleKind::Flower, ParticleKind::Explosion,
                                           ParticleKind::Fireworks),
                         kindName);

// Runs a new system for 30 frames and returns copies of its particle positions. The seed is set
// before the first frame, and the system is taken off the layer at the end so that the next call
// starts from the same state.
std::vector<Vec2> runAndSample(testing::Harness& h, Layer* layer, std::uint64_t seed) {
    auto system = ParticleSystem::create(ParticleKind::Fireworks);
    system->setSeed(seed);
    layer->addChild(system);
    h.frames(30);
    std::vector<Vec2> out;
    for (const auto& p : system->particles()) out.push_back(p.position);
    system->removeFromParent();
    return out;
}

TEST_F(CoreTest, SameSeedAndFramesGiveTheSameParticles) {
    Layer* layer = runLayer();
    auto a = runAndSample(harness(), layer, 42);
    auto b = runAndSample(harness(), layer, 42);
    auto c = runAndSample(harness(), layer, 43);
    // Two empty runs would also be equal and prove nothing.
    ASSERT_FALSE(a.empty());
    // Compared exactly, without a tolerance: equal seeds must repeat the same arithmetic. The
    // third run shows that the seed really has an influence.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(CoreTest, PausedDirectorFreezesParticles) {
    Layer* layer = runLayer();
    auto system = ParticleSystem::create(ParticleKind::Smoke);
    layer->addChild(system);
    // Lets some particles appear first, since at(0) below throws on an empty list.
    harness().frames(10);
    auto before = system->particles().size();
    Vec2 first = system->particles().at(0).position;
    director().pause();
    harness().frames(10);
    // An equal count and an unmoved first particle show that neither emission nor motion went on
    // during the pause.
    EXPECT_EQ(system->particles().size(), before);
    EXPECT_EQ(system->particles().at(0).position, first);
}

TEST_F(CoreTest, PlistEmitterReadsItsFieldsAndTheTextureBesideIt) {
    auto system = ParticleSystem::createFromFile("Particles/ring.plist");
    ASSERT_TRUE(system);
    const EmitterConfig& c = system->config();
    EXPECT_EQ(c.maxParticles, 40);
    EXPECT_DOUBLE_EQ(c.duration, 0.5);
    EXPECT_FLOAT_EQ(c.lifespan, 0.25f);
    EXPECT_FLOAT_EQ(c.angleVariance, 360);
    EXPECT_FLOAT_EQ(c.gravity.y, -50);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.5f);
    EXPECT_FLOAT_EQ(c.startColor.b, 1.0f);  // missing colours are opaque white
    EXPECT_FLOAT_EQ(c.endColor.a, 0.0f);
    EXPECT_FLOAT_EQ(c.radialAccel, 0.0f);  // missing numbers are zero
    EXPECT_TRUE(c.additive);
    ASSERT_TRUE(system->texture());
    // The texture's name carries the folder of the plist.
    EXPECT_EQ(system->texture()->name(), "Particles/spark.png");
}

struct MalformedCase {
    const char* name;
    const char* xml;
};

class MalformedPlist : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedPlist, IsRejectedWithAReason) {
    EmitterConfig config;
    // A marker value that none of the documents contains, so any write to the config before the
    // failure would be noticed.
    config.maxParticles = 12345;
    std::string error;
    EXPECT_FALSE(ParticleSystem::parseConfig(GetParam().xml, config, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(config.maxParticles, 12345);  // untouched
}

// The cases fail in different ways: unclosed tags, no dict at the root, a value of the wrong type,
// a key with nothing after it, and a well-formed number that is out of range. The names become
// test names, so they hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Particles, MalformedPlist,
    ::testing::Values(
        MalformedCase{"notXml", "<plist><dict><key>speed</key>"},
        MalformedCase{"noDict", "<plist version=\"1.0\"><array/></plist>"},
        MalformedCase{"textForNumber",
                      "<plist><dict><key>speed</key><string>fast</string></dict></plist>"},
        MalformedCase{"keyWithoutValue", "<plist><dict><key>speed</key></dict></plist>"},
        MalformedCase{"negativeCount",
                      "<plist><dict><key>maxParticles</key><integer>-4</integer></dict></plist>"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(CoreTest, MissingPlistGivesNullAndAMissingRecord) {
    EXPECT_FALSE(ParticleSystem::createFromFile("Particles/none.plist"));
    // The record holds the requested path once and nothing else.
    EXPECT_EQ(assets::missing(), (std::vector<std::string>{"Particles/none.plist"}));
}

}  // namespace
}  // namespace eng::test
