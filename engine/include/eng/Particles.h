#pragma once
// Particle emitters. Simulated from the frame dt only, with the system's own seedable generator,
// so a run with the same seed and frame times gives the same particles. Particles live in the
// system's node space (they move with the node). A system with a finite duration stops emitting
// after it and, with auto-removal on, removes itself from its parent once the last particle died.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/Geometry.h"
#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

/// The ready-made kinds.
enum class ParticleKind { Fire, Spiral, Meteor, Galaxy, Sun, Smoke, Flower, Explosion, Fireworks };

/// Everything that describes an emitter (the fields of the plist format).
struct EmitterConfig {
    int maxParticles = 100;
    double duration = -1;    ///< seconds of emission; -1 = forever
    float emissionRate = 0;  ///< particles per second; 0 = maxParticles / lifespan
    float lifespan = 1, lifespanVariance = 0;
    float angle = 90, angleVariance = 0;  ///< degrees counter-clockwise from +x
    float speed = 0, speedVariance = 0;   ///< points per second
    Vec2 gravity;                         ///< points per second squared
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    Vec2 positionVariance;  ///< points
    float startSize = 10, startSizeVariance = 0, endSize = 10, endSizeVariance = 0;
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    Color4 startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
    std::string textureFile;  ///< as written in the plist
    bool additive = false;
};

/// One live particle, in the system's node space.
struct Particle {
    Vec2 position;
    Vec2 velocity;
    float radialAccel = 0, tangentialAccel = 0;
    float size = 0, sizeDelta = 0;
    float spin = 0, spinDelta = 0;  ///< degrees
    Color4 color, colorDelta;
    float timeLeft = 0;
};

/// A small deterministic generator (xorshift) for the particles.
class ParticleRandom {
  public:
    explicit ParticleRandom(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    /// Uniform in [-1, 1].
    float signedUnit();

  private:
    std::uint64_t state_;
};

class ParticleSystem : public Node {
  public:
    /// A ready-made emitter of `kind` with the engine's own values; the texture is set separately.
    [[nodiscard]] static std::shared_ptr<ParticleSystem> create(ParticleKind kind);
    [[nodiscard]] static std::shared_ptr<ParticleSystem> create(const EmitterConfig& config);
    /// Reads a plist emitter (docs/formats.md) by asset name; its texture is looked up beside the
    /// plist first, then as an asset name. Null with a log line when the file is missing or
    /// malformed.
    [[nodiscard]] static std::shared_ptr<ParticleSystem> createFromFile(const std::string& file);
    /// Parses plist text into `out`; false with a reason in `error` when it is malformed.
    [[nodiscard]] static bool parseConfig(const std::string& xml, EmitterConfig& out,
                                          std::string& error);

    /// Seeds of systems created after this call follow from `seed` (one per system, in creation
    /// order). Tests and replays call it to fix the particles.
    static void setSeedBase(std::uint64_t seed);

    /// An emitter with default values and the next seed; prefer create().
    ParticleSystem();

    void setTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
    /// Loads the texture by asset name; false when missing.
    bool setTextureFile(const std::string& file);
    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// Emission time, seconds; -1 = forever. Counts from when the system starts running.
    void setDuration(double seconds) { config_.duration = seconds; }
    [[nodiscard]] double duration() const { return config_.duration; }
    void setAutoRemoveOnFinish(bool remove) { autoRemove_ = remove; }
    [[nodiscard]] bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setSeed(std::uint64_t seed) { random_.reseed(seed); }
    [[nodiscard]] const EmitterConfig& config() const { return config_; }
    EmitterConfig& config() { return config_; }

    /// Stops emitting; live particles finish their lives.
    void stopSystem();
    void resetSystem();
    [[nodiscard]] bool isActive() const { return active_; }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    /// One simulation step; called every frame by the system's own timer while running.
    void step(float dt);

    void onEnter() override;
    void draw(Renderer& renderer, const DrawState& state) override;

  private:
    void emitOne();

    EmitterConfig config_;
    std::shared_ptr<Texture> texture_;
    ParticleRandom random_;
    std::vector<Particle> particles_;
    double elapsed_ = 0;
    double emitCounter_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

/// The engine's values for a ready-made kind.
[[nodiscard]] EmitterConfig readyMadeEmitter(ParticleKind kind);

}  // namespace eng
