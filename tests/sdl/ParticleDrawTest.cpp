// Particles drawn as textured squares: their colour and alpha, and additive light for glow
// pictures whatever the emitter asked for.

#include <gtest/gtest.h>

#include <vector>

#include "CanvasFixture.h"

namespace eng::sdl::test {
namespace {

class ParticleDrawTest : public CanvasTest {
  protected:
    ParticleDrawTest() : CanvasTest({64, 64}) {}

    /// One 20-point particle at the centre over grey 100; returns the centre pixel.
    Rgba drawOne(const std::string& textureName, BlendMode blend, Color4 colour) {
        auto ground = solid(4, 4, {100, 100, 100, 255});
        auto dark = solid(4, 4, {100, 0, 0, 255}, textureName);
        SdlRenderer& r = canvas().renderer();
        r.beginFrame({{64, 64}, 1, 0, false, 0});
        r.beginScene({});
        SpriteCommand bg;
        bg.texture = ground.get();
        bg.source = {0, 0, 4, 4};
        bg.size = {64, 64};
        bg.blend = BlendMode::None;
        r.drawSprite(bg);
        Particle p;
        p.position = {32, 32};
        p.size = 20;
        p.color = colour;
        std::vector<Particle> particles{p};
        ParticlesCommand c;
        c.texture = dark.get();
        c.particles = particles;
        c.blend = blend;
        r.drawParticles(c);
        r.endScene();
        r.endFrame();
        return canvas().pixelAt(32, 32);
    }
};

TEST_F(ParticleDrawTest, BlendingByEmitterAndPicture) {
    const struct {
        const char* texture;
        BlendMode blend;
        Color4 colour;
        Rgba expected;
    } cases[] = {
        {"Particles/spark.png", BlendMode::Alpha, {1, 1, 1, 1}, {100, 0, 0, 255}},
        {"Particles/spark.png", BlendMode::Additive, {1, 1, 1, 1}, {200, 100, 100, 255}},
        {"Particles/stars.png", BlendMode::Alpha, {1, 1, 1, 1}, {200, 100, 100, 255}},
        {"Particles/fire.png", BlendMode::Alpha, {1, 1, 1, 1}, {200, 100, 100, 255}},
        // Half alpha: halfway between the ground and the picture.
        {"Particles/spark.png", BlendMode::Alpha, {1, 1, 1, 0.5f}, {100, 50, 50, 255}},
        // The particle's colour multiplies the picture: no red left, nothing drawn over grey.
        {"Particles/spark.png", BlendMode::Alpha, {0, 1, 1, 1}, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        Rgba got = drawOne(c.texture, c.blend, c.colour);
        EXPECT_NEAR(got.r, c.expected.r, 2) << c.texture << " blend " << int(c.blend);
        EXPECT_NEAR(got.g, c.expected.g, 2) << c.texture << " blend " << int(c.blend);
    }
}

TEST_F(ParticleDrawTest, ParticlesHaveTheirSize) {
    Rgba inside = drawOne("Particles/spark.png", BlendMode::Alpha, {1, 1, 1, 1});
    EXPECT_EQ(inside.g, 0);
    EXPECT_EQ(canvas().pixelAt(32 + 8, 32).g, 0) << "inside the 20-point square";
    EXPECT_EQ(canvas().pixelAt(32 + 12, 32).g, 100) << "outside it";
}

}  // namespace
}  // namespace eng::sdl::test
