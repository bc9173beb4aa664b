// The exploding ring: a short burst of stars flying outwards from one point and fading.

#include <fstream>
#include <sstream>

#include "Files.h"

namespace assetgen {

namespace {

struct Key {
    const char* name;
    double value;
};

// A ring: all particles leave at once with one speed and no spread in speed, so they stay on a
// circle; tangential acceleration gives the ring a slight twist as it grows.
constexpr Key kRing[] = {
    {"maxParticles", 120},
    {"duration", 0.1},
    {"particleLifespan", 0.7},
    {"particleLifespanVariance", 0.15},
    {"angle", 90},
    {"angleVariance", 180},
    {"speed", 260},
    {"speedVariance", 8},
    {"gravityx", 0},
    {"gravityy", 0},
    {"radialAcceleration", -60},
    {"tangentialAcceleration", 40},
    {"sourcePositionVariancex", 4},
    {"sourcePositionVariancey", 4},
    {"startParticleSize", 34},
    {"startParticleSizeVariance", 8},
    {"finishParticleSize", 6},
    {"rotationStart", 0},
    {"rotationStartVariance", 180},
    {"rotationEnd", 360},
    {"startColorRed", 1.0},
    {"startColorGreen", 0.82},
    {"startColorBlue", 0.3},
    {"startColorAlpha", 1.0},
    {"finishColorRed", 0.95},
    {"finishColorGreen", 0.3},
    {"finishColorBlue", 0.2},
    {"finishColorAlpha", 0.0},
};

}  // namespace

std::string writeParticles(const Entry& e, const std::filesystem::path& out) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& k : kRing) {
        const bool integral = k.value == static_cast<int>(k.value);
        if (integral && std::string(k.name) == "maxParticles")
            o << "  <key>" << k.name << "</key><integer>" << static_cast<int>(k.value)
              << "</integer>\n";
        else
            o << "  <key>" << k.name << "</key><real>" << k.value << "</real>\n";
    }
    o << "  <key>textureFileName</key><string>" << e.param("texture", "stars.png")
      << "</string>\n  <key>blendAdditive</key><true/>\n</dict>\n</plist>\n";
    std::ofstream f(out, std::ios::binary);
    f << o.str();
    return f ? "" : "cannot write " + out.string();
}

}  // namespace assetgen
