#pragma once
// Reading values out of XML property lists (a dict is <key> elements each followed by its value).

#include <pugixml.hpp>

#include <optional>
#include <string_view>
#include <utility>

namespace eng::plist {

/// The value element after <key>key</key> in `dict`; empty when the key is absent.
pugi::xml_node value(pugi::xml_node dict, std::string_view key);
/// <real> or <integer> holding a finite number.
std::optional<double> number(pugi::xml_node node);
/// <integer> holding a whole number.
std::optional<long long> integer(pugi::xml_node node);
/// <true/> or <false/>.
std::optional<bool> boolean(pugi::xml_node node);
/// A <string> "{x,y}" of two finite numbers; spaces allowed around each part.
std::optional<std::pair<double, double>> point(pugi::xml_node node);

/// Calls `visit(key, value)` for each entry of `dict` in file order.
template <typename Visit>
void forEachEntry(pugi::xml_node dict, Visit visit) {
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || std::string_view(n.name()) != "key") continue;
        pugi::xml_node v = n.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        visit(std::string_view(n.child_value()), v);
    }
}

}  // namespace eng::plist
