// The ready-made emitters and the plist emitter format.

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "eng/Assets.h"
#include "eng/Log.h"
#include "eng/Particles.h"

namespace eng {
namespace {

// Sets the fields that the ready-made emitters have in common; the rest keep EmitterConfig's own
// defaults unless a maker below overrides them. Life, speed and start size come as a value
// followed by its variance, while endSize has none.
EmitterConfig base(int maxParticles, float lifespan, float lifespanVar, float speed, float speedVar,
                   float size, float sizeVar, float endSize, bool additive) {
    EmitterConfig c;
    c.maxParticles = maxParticles;
    c.lifespan = lifespan;
    c.lifespanVariance = lifespanVar;
    c.speed = speed;
    c.speedVariance = speedVar;
    c.startSize = size;
    c.startSizeVariance = sizeVar;
    c.endSize = endSize;
    c.additive = additive;
    return c;
}

// The colour runs from orange-red to black. With additive blending black adds no light, so
// particles fade out although their alpha stays 1.
EmitterConfig fire() {
    EmitterConfig c = base(250, 3, 0.25f, 60, 20, 54, 10, -1, true);
    c.angleVariance = 10;
    c.positionVariance = {40, 20};
    c.startColor = {0.76f, 0.25f, 0.12f, 1};
    c.endColor = {0, 0, 0, 1};
    return c;
}

// Life, speed, size and angle have no variance, which keeps the figure regular. The colours do
// vary: 0.5 plus or minus 0.5 covers 0 to 1 in red, green and blue.
EmitterConfig spiral() {
    EmitterConfig c = base(500, 12, 0, 150, 0, 20, 0, 20, false);
    c.angleVariance = 0;
    c.gravity = {0, 0};
    c.radialAccel = -380;
    c.tangentialAccel = 45;
    c.startColor = {0.5f, 0.5f, 0.5f, 1};
    c.startColorVariance = {0.5f, 0.5f, 0.5f, 0};
    c.endColor = {0.5f, 0.5f, 0.5f, 1};
    c.endColorVariance = {0.5f, 0.5f, 0.5f, 0};
    return c;
}

EmitterConfig meteor() {
    EmitterConfig c = base(150, 2, 1, 15, 5, 60, 10, -1, true);
    // The pull outweighs the launch speed: after one second it has added 200 on each axis, against
    // a starting speed of 10 to 20. The particles therefore stream one way although they start in
    // random directions.
    c.gravity = {-200, 200};
    c.angleVariance = 360;
    c.positionVariance = {0, 0};
    c.startColor = {0.2f, 0.4f, 0.7f, 1};
    c.startColorVariance = {0, 0, 0.2f, 0.1f};
    c.endColor = {0, 0, 0, 1};
    return c;
}

EmitterConfig galaxy() {
    EmitterConfig c = base(200, 4, 1, 60, 10, 37, 10, -1, true);
    c.angleVariance = 360;
    // The inward and sideways accelerations are equally strong, so particles launched over the
    // full circle are drawn back and swung round the source at once.
    c.radialAccel = -80;
    c.tangentialAccel = 80;
    c.startColor = {0.12f, 0.25f, 0.76f, 1};
    c.endColor = {0, 0, 0, 1};
    return c;
}

EmitterConfig sun() {
    EmitterConfig c = base(350, 1, 0.5f, 20, 5, 30, 10, -1, true);
    c.angleVariance = 360;
    c.startColor = {0.76f, 0.25f, 0.12f, 1};
    c.endColor = {0, 0, 0, 1};
    return c;
}

EmitterConfig smoke() {
    // Not additive, unlike the glowing emitters here: grey smoke that darkens to black has to
    // cover the background, and adding black would leave no mark.
    EmitterConfig c = base(200, 4, 1, 25, 10, 60, 10, -1, false);
    c.angleVariance = 5;
    c.positionVariance = {20, 0};
    c.startColor = {0.8f, 0.8f, 0.8f, 1};
    c.startColorVariance = {0.02f, 0.02f, 0.02f, 0};
    c.endColor = {0, 0, 0, 1};
    return c;
}

EmitterConfig flower() {
    EmitterConfig c = base(250, 4, 1, 80, 10, 30, 10, -1, true);
    c.angleVariance = 360;
    c.radialAccel = -60;
    c.tangentialAccel = 15;
    c.startColor = {0.5f, 0.5f, 0.5f, 1};
    c.startColorVariance = {0.5f, 0.5f, 0.5f, 0.5f};
    c.endColor = {0, 0, 0, 1};
    return c;
}

EmitterConfig explosion() {
    EmitterConfig c = base(700, 5, 2, 70, 40, 15, 10, -1, true);
    c.duration = 0.1;
    c.angleVariance = 360;
    // A rate of 7000 over a duration of 0.1 gives 700 particles, the same as maxParticles, so the
    // burst can use the whole allowance. Change one of the three and the others need to follow.
    c.emissionRate = 7000;
    c.startColor = {0.7f, 0.1f, 0.2f, 1};
    c.startColorVariance = {0.5f, 0.5f, 0.5f, 0};
    c.endColor = {0.5f, 0.5f, 0.5f, 0};
    c.endColorVariance = {0.5f, 0.5f, 0.5f, 0};
    return c;
}

EmitterConfig fireworks() {
    EmitterConfig c = base(1500, 3.5f, 1, 180, 50, 8, 2, -1, true);
    // A spark rising straight up at 180 stops climbing after 180 / 90 = 2 seconds and, with a life
    // of 2.5 to 4.5 seconds, falls back before it dies.
    c.gravity = {0, -90};
    c.angleVariance = 20;
    c.startColor = {0.5f, 0.5f, 0.5f, 1};
    c.startColorVariance = {0.5f, 0.5f, 0.5f, 0.1f};
    c.endColor = {0.1f, 0.1f, 0.1f, 0.2f};
    c.endColorVariance = {0.1f, 0.1f, 0.1f, 0.2f};
    return c;
}

using Setter = void (*)(EmitterConfig&, double);

// Ties a plist key to the code that stores its number. The setters are captureless lambdas, which
// convert to plain function pointers and let the table be constexpr. The two acceleration
// variances are listed under two spellings that write the same field, so if a plist has both, the
// later one stands.
struct Field {
    const char* key;
    Setter set;
};

// clang-format off
constexpr Field kFields[] = {
    {"maxParticles", [](EmitterConfig& c, double v) { c.maxParticles = int(v); }},
    {"duration", [](EmitterConfig& c, double v) { c.duration = v; }},
    {"particleLifespan", [](EmitterConfig& c, double v) { c.lifespan = float(v); }},
    {"particleLifespanVariance", [](EmitterConfig& c, double v) { c.lifespanVariance = float(v); }},
    {"angle", [](EmitterConfig& c, double v) { c.angle = float(v); }},
    {"angleVariance", [](EmitterConfig& c, double v) { c.angleVariance = float(v); }},
    {"speed", [](EmitterConfig& c, double v) { c.speed = float(v); }},
    {"speedVariance", [](EmitterConfig& c, double v) { c.speedVariance = float(v); }},
    {"gravityx", [](EmitterConfig& c, double v) { c.gravity.x = float(v); }},
    {"gravityy", [](EmitterConfig& c, double v) { c.gravity.y = float(v); }},
    {"radialAcceleration", [](EmitterConfig& c, double v) { c.radialAccel = float(v); }},
    {"radialAccelVariance", [](EmitterConfig& c, double v) { c.radialAccelVariance = float(v); }},
    {"radialAccelerationVariance", [](EmitterConfig& c, double v) { c.radialAccelVariance = float(v); }},
    {"tangentialAcceleration", [](EmitterConfig& c, double v) { c.tangentialAccel = float(v); }},
    {"tangentialAccelVariance", [](EmitterConfig& c, double v) { c.tangentialAccelVariance = float(v); }},
    {"tangentialAccelerationVariance", [](EmitterConfig& c, double v) { c.tangentialAccelVariance = float(v); }},
    {"sourcePositionVariancex", [](EmitterConfig& c, double v) { c.positionVariance.x = float(v); }},
    {"sourcePositionVariancey", [](EmitterConfig& c, double v) { c.positionVariance.y = float(v); }},
    {"startParticleSize", [](EmitterConfig& c, double v) { c.startSize = float(v); }},
    {"startParticleSizeVariance", [](EmitterConfig& c, double v) { c.startSizeVariance = float(v); }},
    {"finishParticleSize", [](EmitterConfig& c, double v) { c.endSize = float(v); }},
    {"finishParticleSizeVariance", [](EmitterConfig& c, double v) { c.endSizeVariance = float(v); }},
    {"rotationStart", [](EmitterConfig& c, double v) { c.startSpin = float(v); }},
    {"rotationStartVariance", [](EmitterConfig& c, double v) { c.startSpinVariance = float(v); }},
    {"rotationEnd", [](EmitterConfig& c, double v) { c.endSpin = float(v); }},
    {"rotationEndVariance", [](EmitterConfig& c, double v) { c.endSpinVariance = float(v); }},
    {"startColorRed", [](EmitterConfig& c, double v) { c.startColor.r = float(v); }},
    {"startColorGreen", [](EmitterConfig& c, double v) { c.startColor.g = float(v); }},
    {"startColorBlue", [](EmitterConfig& c, double v) { c.startColor.b = float(v); }},
    {"startColorAlpha", [](EmitterConfig& c, double v) { c.startColor.a = float(v); }},
    {"startColorVarianceRed", [](EmitterConfig& c, double v) { c.startColorVariance.r = float(v); }},
    {"startColorVarianceGreen", [](EmitterConfig& c, double v) { c.startColorVariance.g = float(v); }},
    {"startColorVarianceBlue", [](EmitterConfig& c, double v) { c.startColorVariance.b = float(v); }},
    {"startColorVarianceAlpha", [](EmitterConfig& c, double v) { c.startColorVariance.a = float(v); }},
    {"finishColorRed", [](EmitterConfig& c, double v) { c.endColor.r = float(v); }},
    {"finishColorGreen", [](EmitterConfig& c, double v) { c.endColor.g = float(v); }},
    {"finishColorBlue", [](EmitterConfig& c, double v) { c.endColor.b = float(v); }},
    {"finishColorAlpha", [](EmitterConfig& c, double v) { c.endColor.a = float(v); }},
    {"finishColorVarianceRed", [](EmitterConfig& c, double v) { c.endColorVariance.r = float(v); }},
    {"finishColorVarianceGreen", [](EmitterConfig& c, double v) { c.endColorVariance.g = float(v); }},
    {"finishColorVarianceBlue", [](EmitterConfig& c, double v) { c.endColorVariance.b = float(v); }},
    {"finishColorVarianceAlpha", [](EmitterConfig& c, double v) { c.endColorVariance.a = float(v); }},
};
// clang-format on

const Field* findField(const std::string& key) {
    // Keys match exactly, including case. The result points into the static table and so stays
    // valid; null means the key is not a numeric setting.
    for (const Field& f : kFields)
        if (key == f.key) return &f;
    return nullptr;
}

bool readNumber(const pugi::xml_node& value, double& out) {
    std::string type = value.name();
    // The element's name carries the plist type, so a string element is refused even if it holds
    // digits.
    if (type != "real" && type != "integer") return false;
    const char* text = value.child_value();
    char* end = nullptr;
    out = std::strtod(text, &end);
    // strtod leaves end at text when it finds no number, as in an empty element, which tells that
    // case apart from a real 0.
    return end != text;
}

// Colours are opaque white unless the file says otherwise; every other number defaults to 0.
EmitterConfig fileDefaults() {
    // These zeros replace EmitterConfig's own defaults, which the ready-made emitters build on, so
    // a key absent from the plist doesn't bring in a value meant for them.
    EmitterConfig c;
    c.maxParticles = 0;
    c.duration = 0;
    c.lifespan = 0;
    c.angle = 0;
    c.startSize = 0;
    c.endSize = 0;
    return c;
}

}  // namespace

EmitterConfig readyMadeEmitter(ParticleKind kind) {
    using Make = EmitterConfig (*)();
    // Indexed by the enumerator's value, so the order here must follow ParticleKind and a kind
    // must lie between 0 and 8. A new kind needs its maker at the matching place.
    static constexpr Make kMakers[] = {fire,  spiral, meteor,    galaxy,   sun,
                                       smoke, flower, explosion, fireworks};
    return kMakers[static_cast<int>(kind)]();
}

// Works on a local config and copies it to out after the last check, so on failure out is
// untouched and error says why.
bool ParticleSystem::parseConfig(const std::string& xml, EmitterConfig& out, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_string(xml.c_str());
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description();
        return false;
    }
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        error = "no <plist><dict>";
        return false;
    }
    EmitterConfig c = fileDefaults();
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        // A plist dict is a flat run of key and value elements, so a value is the sibling right
        // after its key. pugixml drops comments and whitespace-only text by default, so neither
        // gets between them.
        pugi::xml_node value = key.next_sibling();
        std::string name = key.child_value();
        if (!value) {
            error = "key \"" + name + "\" has no value";
            return false;
        }
        std::string type = value.name();
        if (name == "textureFileName") {
            c.textureFile = value.child_value();
        } else if (name == "blendAdditive") {
            // A plist boolean is an empty element named true or false, so the element's name is
            // the value. Other types read as false.
            c.additive = type == "true";
        } else if (const Field* field = findField(name)) {
            // A name that matches neither the two branches above nor the table is skipped without
            // an error, so a plist with extra settings still loads.
            double number = 0;
            if (!readNumber(value, number)) {
                error = "key \"" + name + "\" is not a number";
                return false;
            }
            field->set(c, number);
        }
    }
    if (c.maxParticles < 0) {
        error = "maxParticles is negative";
        return false;
    }
    out = c;
    return true;
}

std::shared_ptr<ParticleSystem> ParticleSystem::createFromFile(const std::string& file) {
    std::ifstream in(assets::resolve(file), std::ios::binary);
    if (!in) {
        log("Particles: cannot open %s", file.c_str());
        assets::noteMissing(file);
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    EmitterConfig config;
    std::string error;
    if (!parseConfig(text.str(), config, error)) {
        log("Particles: %s: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    auto system = create(config);
    if (!config.textureFile.empty()) {
        std::string folder = std::filesystem::path(file).parent_path().string();
        // The texture is looked for beside the plist first: fx/spark.plist naming dot.png gives
        // fx/dot.png. If that doesn't exist, the name is passed on as written.
        std::string beside =
            folder.empty() ? config.textureFile : folder + "/" + config.textureFile;
        system->setTextureFile(assets::exists(beside) ? beside : config.textureFile);
    }
    return system;
}

}  // namespace eng
