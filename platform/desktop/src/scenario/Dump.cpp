/*
 * Assembles a state dump from named sections and supplies collectors for menus, labels and the
 * log. DumpSections accepts a function for each name in a fixed list; collect calls those
 * functions in list order and writes null where none is registered. The scene collectors read
 * whatever scene the Director is running at the time of the call.
 */
#include "desktop/scenario/Dump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "desktop/scenario/SceneQuery.h"
#include "eng/Director.h"
#include "eng/Label.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/Menu.h"
#include "eng/Scene.h"

namespace desktop::scenario {

using nlohmann::json;

// This order is the key order of the dump, as ordered_json keeps insertion order. A section must
// be listed here before set() will accept it.
const std::vector<std::string>& DumpSections::names() {
    static const std::vector<std::string> kNames = {
        "globals", "event", "bodies", "boxes",    "menus", "labels",
        "layout",  "log",   "audio",  "platform", "http",
    };
    return kNames;
}

// Returns false for an unlisted name. Setting a name again replaces its collector, so there is at
// most one entry per name.
bool DumpSections::set(const std::string& name, SectionCollector collector) {
    const auto& known = names();
    if (std::find(known.begin(), known.end(), name) == known.end()) return false;
    for (auto& [key, existing] : collectors_) {
        if (key == name) {
            existing = std::move(collector);
            return true;
        }
    }
    collectors_.emplace_back(name, std::move(collector));
    return true;
}

bool DumpSections::has(const std::string& name) const {
    // An entry holding an empty function does not count, matching collect(), which writes null for
    // it.
    return std::any_of(collectors_.begin(), collectors_.end(),
                       [&](const auto& entry) { return entry.first == name && entry.second; });
}

nlohmann::ordered_json DumpSections::collect() const {
    auto out = nlohmann::ordered_json::object();
    for (const auto& name : names()) {
        nlohmann::ordered_json value = nullptr;
        for (const auto& [key, collector] : collectors_) {
            // Collectors may keep their place between calls, as platformCollector does, so
            // collecting twice can give different results.
            if (key == name && collector) value = collector();
        }
        out[name] = std::move(value);
    }
    return out;
}

// typeid looks through the reference to the object's real class, not eng::Node.
std::string className(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns malloc'd memory, hence std::free. If it fails, the mangled name is
    // returned instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

json runningSceneName() {
    const eng::Scene* scene = eng::Director::shared().runningScene();
    if (!scene) return nullptr;
    // Game scenes are a plain scene holding the game's layer; the layer is what has a name.
    for (const auto& child : scene->children()) {
        if (dynamic_cast<const eng::Layer*>(child.get())) return className(*child);
    }
    return className(*scene);
}

namespace {

json point(eng::Vec2 at) {
    return json::array({at.x, at.y});
}

}  // namespace

json collectMenus() {
    json items = json::array();
    forEachPressableItem([&](eng::MenuItemImage& item, eng::Vec2 centre) {
        items.push_back({{"picture", item.normalFile()}, {"at", point(centre)}});
    });
    return items;
}

json collectLabels() {
    json labels = json::array();
    forEachNode(eng::Director::shared().runningScene(), [&](eng::Node& node) {
        auto* label = dynamic_cast<eng::Label*>(&node);
        if (!label || !label->isVisibleInTree()) return;
        labels.push_back({{"text", label->string()}, {"at", point(worldPosition(*label))}});
    });
    return labels;
}

SectionCollector logCollector() {
    // Copies of the returned function share this counter; each call to logCollector starts a
    // separate one at 0.
    auto sequence = std::make_shared<std::size_t>(0);
    return [sequence] {
        json lines = json::array();
        for (auto& line : eng::debuglog::linesSince(*sequence)) lines.push_back(std::move(line));
        return lines;
    };
}

}  // namespace desktop::scenario
