/*
 * Simulates a particle effect on the CPU and hands the living particles to the renderer. create()
 * stores a config, onEnter() schedules step(), and step() emits new particles from a time counter,
 * then ages, moves and removes the old ones; draw() only reads the result. Random values come from
 * a generator seeded by a global base and a creation count, so the same base, order of creation
 * and step times replay the same particles. Stopping ends emission alone: particles already living
 * run out their time.
 */
#include "eng/Particles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "eng/Assets.h"
#include "eng/Log.h"
#include "eng/Renderer.h"

namespace eng {
namespace {

std::uint64_t& seedBase() {
    static std::uint64_t base = 1;
    return base;
}

std::uint64_t& systemsCreated() {
    static std::uint64_t count = 0;
    return count;
}

// Scatters the bits so that neighbouring seeds, as successive systems get, start from unrelated
// states. The arithmetic relies on unsigned wraparound.
std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// `base` plus `by` times factor() per channel, clamped to 0..1. A braced list evaluates left to
// right, so a random factor is drawn for r, g, b, a in that order and a seed replays exactly.
template <class Factor>
Color4 addClamped(Color4 base, Color4 by, Factor factor) {
    return {clamp01(base.r + by.r * factor()), clamp01(base.g + by.g * factor()),
            clamp01(base.b + by.b * factor()), clamp01(base.a + by.a * factor())};
}

}  // namespace

void ParticleRandom::reseed(std::uint64_t seed) {
    state_ = splitmix(seed);
    if (state_ == 0) state_ = 1;  // xorshift never leaves zero
}

float ParticleRandom::signedUnit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // The shift keeps the top 53 bits, 0 to 2^53 - 1. Dividing by 2^52 gives 0 to just under 2,
    // and subtracting 1 centres that on zero. The narrowing to float can round the largest values
    // to exactly 1.
    return float(double(state_ >> 11) / double(1ull << 52) - 1.0);
}

void ParticleSystem::setSeedBase(std::uint64_t seed) {
    seedBase() = seed;
    // Restarting the count lets the next system get the same seed as the first one made after an
    // earlier call with this base. Systems that already exist keep their generator state.
    systemsCreated() = 0;
}

// With base 1 the first system is seeded with 1000003 and the second with 1000004.
ParticleSystem::ParticleSystem() : random_(seedBase() * 1000003ull + systemsCreated()++) {}

std::shared_ptr<ParticleSystem> ParticleSystem::create(ParticleKind kind) {
    return create(readyMadeEmitter(kind));
}

std::shared_ptr<ParticleSystem> ParticleSystem::create(const EmitterConfig& config) {
    auto system = std::make_shared<ParticleSystem>();
    system->config_ = config;
    // A negative maximum would turn into a huge size_t, hence the clamp before the cast.
    system->particles_.reserve(std::size_t(std::max(0, config.maxParticles)));
    return system;
}

bool ParticleSystem::setTextureFile(const std::string& file) {
    auto texture = TextureCache::shared().load(file);
    // On failure the previous texture stays in use.
    if (!texture) return false;
    texture_ = std::move(texture);
    return true;
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    if (!isScheduled("particles")) schedule("particles", [this](float dt) { step(dt); });
}

// The order of the random draws is part of what a seed means: adding, dropping or moving one
// changes all later particles of that system.
void ParticleSystem::emitOne() {
    const EmitterConfig& c = config_;
    auto r = [this] { return random_.signedUnit(); };
    Particle p;
    p.timeLeft = std::max(0.0f, c.lifespan + c.lifespanVariance * r());
    p.position = {c.positionVariance.x * r(), c.positionVariance.y * r()};
    float angle = (c.angle + c.angleVariance * r()) * float(std::numbers::pi) / 180.0f;
    float speed = c.speed + c.speedVariance * r();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAccel = c.radialAccel + c.radialAccelVariance * r();
    p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * r();
    // The deltas below are rates per second over the particle's life. The floor keeps a particle
    // with zero life from dividing by zero.
    float life = std::max(p.timeLeft, 1e-6f);
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * r());
    // A negative endSize means the particle keeps its start size, and then no random number is
    // drawn for it.
    float endSize = c.endSize < 0 ? p.size : std::max(0.0f, c.endSize + c.endSizeVariance * r());
    p.sizeDelta = (endSize - p.size) / life;
    p.spin = c.startSpin + c.startSpinVariance * r();
    float endSpin = c.endSpin + c.endSpinVariance * r();
    p.spinDelta = (endSpin - p.spin) / life;
    const Color4 s = addClamped(c.startColor, c.startColorVariance, r);
    const Color4 e = addClamped(c.endColor, c.endColorVariance, r);
    p.color = s;
    p.colorDelta = {(e.r - s.r) / life, (e.g - s.g) / life, (e.b - s.b) / life, (e.a - s.a) / life};
    particles_.push_back(p);
}

void ParticleSystem::step(float dt) {
    const EmitterConfig& c = config_;
    if (active_) {
        // Without an explicit rate, emission is paced to fill the system over one lifespan: 100
        // particles living 2 seconds give 50 per second.
        float rate = c.emissionRate > 0 ? c.emissionRate
                     : c.lifespan > 0   ? float(c.maxParticles) / c.lifespan
                                        : 0;
        if (rate > 0) {
            double every = 1.0 / rate;
            // Time left over carries to the next step. At 50 per second `every` is 0.02, so a step
            // of 0.05 emits two particles and keeps 0.01.
            emitCounter_ += dt;
            while (int(particles_.size()) < c.maxParticles && emitCounter_ >= every) {
                emitOne();
                emitCounter_ -= every;
            }
            // A full system does not bank emissions for later.
            if (emitCounter_ > every) emitCounter_ = every;
        }
        elapsed_ += dt;
        // A negative duration never ends. The check follows emission, so the final step still
        // emits.
        if (c.duration >= 0 && elapsed_ >= c.duration) stopSystem();
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeLeft -= dt;
        if (p.timeLeft <= 0) {
            // The last particle fills the gap, which makes removal cheap but does not keep the
            // order. `i` stays put so that the moved particle is also updated in this step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        float len = std::hypot(p.position.x, p.position.y);
        // A particle exactly at the origin has no direction outwards, so only gravity acts on it.
        // At (3, 4) the radial vector is (0.6, 0.8) and the tangential one (-0.8, 0.6).
        Vec2 radial = len > 0 ? Vec2{p.position.x / len, p.position.y / len} : Vec2{};
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
        p.velocity = p.velocity + accel * dt;
        // Uses the velocity just updated, so changing the order of these two lines changes the
        // paths.
        p.position = p.position + p.velocity * dt;
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
        p.color = addClamped(p.color, p.colorDelta, [dt] { return dt; });
        ++i;
    }
    // Removal could release the last owner of this system, so it comes after all use of the
    // members.
    if (!active_ && particles_.empty() && autoRemove_) removeFromParent(true);
}

void ParticleSystem::draw(Renderer& renderer, const DrawState& state) {
    if (particles_.empty() || state.opacity == 0) return;
    ParticlesCommand command;
    command.state = state;
    command.texture = texture_.get();
    command.particles = particles_;
    command.blend = config_.additive ? BlendMode::Additive : BlendMode::Alpha;
    renderer.drawParticles(command);
}

}  // namespace eng
