#pragma once
// The state a dump line prints. Sections come in a fixed order so that every dump has the same
// keys; a section nobody filled in prints null. The engine fills the scene-graph sections; the
// game wiring fills the rest as its parts exist.

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace desktop::scenario {

/// Produces one section's value; called once per dump. "Since the previous dump" sections keep
/// their own position between calls.
using SectionCollector = std::function<nlohmann::ordered_json()>;

class DumpSections {
  public:
    /// The section names in the order a dump prints them (after frame, time and scene).
    static const std::vector<std::string>& names();

    /// Fills or replaces the collector of a named section. False for a name not in names().
    bool set(const std::string& name, SectionCollector collector);
    /// Whether a collector was set for the name.
    [[nodiscard]] bool has(const std::string& name) const;
    /// Every section in order; null for unfilled ones.
    [[nodiscard]] nlohmann::ordered_json collect() const;

  private:
    std::vector<std::pair<std::string, SectionCollector>> collectors_;
};

/// The class name of a node's dynamic type, demangled ("GameScene", "eng::Layer").
[[nodiscard]] std::string className(const eng::Node& node);
/// The class the dump calls the running scene: the running scene's first layer child, else the
/// scene itself; null without a running scene.
[[nodiscard]] nlohmann::json runningSceneName();

/// Visible, enabled items of menus that can take a touch, in drawing order:
/// {"picture": normal file, "at": [x, y] centre in window points}.
[[nodiscard]] nlohmann::json collectMenus();
/// Visible labels in drawing order: {"text", "at": [x, y] window points}.
[[nodiscard]] nlohmann::json collectLabels();
/// Visible labels, menu items and pictures in drawing order, for layout checks:
/// {"kind": "label" | "item" | "sprite", "text" or "picture", "rect": [x, y, w, h] in window
/// points, "size": [w, h] unscaled content, "parent": index of the nearest picture or item above}.
[[nodiscard]] nlohmann::json collectLayout();
/// A collector of the debug-log lines appended since its previous call.
[[nodiscard]] SectionCollector logCollector();

}  // namespace desktop::scenario
