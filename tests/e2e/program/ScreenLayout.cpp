/*
 * Turns one layout dump into sentences about texts and buttons that collide. LayoutFaults flattens
 * the dump into nodes, narrows them to what a player can read now, places those pictures' painted
 * captions in window points, then compares labels and buttons with one another, the captions and
 * the holding picture. A node's index is its parent link, caption owner and drawing order alike,
 * so the node list must keep the dump's order and drop nothing.
 */
#include "ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace e2e {

using nlohmann::json;

namespace {

// Anti-aliased edges and rounding of scaled rectangles: a touch this thin is not an overlap.
constexpr float kSlack = 1.5f;

bool Overlap(const Box& a, const Box& b) {
    // Negative when the boxes are apart on this axis. Spans 0..10 and 9..19 share 1 point, which
    // is under the slack, so they only touch.
    const float dx = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float dy = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return dx > kSlack && dy > kSlack;
}

bool Inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

struct Node {
    std::string kind, name;  ///< name: a label's text or a picture's file
    Box box;
    // Both stay 0 when the dump gives no size, and the picture then counts as whole.
    float width = 0, height = 0;  ///< content size: a cell of a picture sheet is smaller
    int parent = -1;
};

bool Blank(const std::string& text) {
    // isspace needs unsigned values for bytes above 127. An empty text counts as blank too.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

std::vector<Node> Nodes(const json& layout) {
    std::vector<Node> nodes;
    for (const json& entry : layout) {
        Node node;
        node.kind = entry.value("kind", "");
        node.name = node.kind == "label" ? entry.value("text", "") : entry.value("picture", "");
        const json& r = entry["rect"];
        node.box = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
        node.parent = entry["parent"].is_null() ? -1 : entry["parent"].get<int>();
        if (entry.contains("size")) {
            node.width = entry["size"][0].get<float>();
            node.height = entry["size"][1].get<float>();
        }
        nodes.push_back(node);
    }
    return nodes;
}

bool IsModalBox(const Node& node) {
    // The kind matters: a button whose file lies under the same folder is an item and does not
    // count as a box.
    return node.kind == "sprite" &&
           (node.name.starts_with("Messagebox/") || node.name == "Item/Messagebox.png");
}

bool Within(const std::vector<Node>& nodes, int index, int ancestor) {
    // A node lies within itself, so an open box stays in its own reading list. The climb ends at
    // the -1 of a root.
    for (int at = index; at >= 0; at = nodes[at].parent)
        if (at == ancestor) return true;
    return false;
}

std::string Quote(const Node& node) {
    std::string text = node.name;
    std::replace(text.begin(), text.end(), '\n', '|');
    std::ostringstream out;
    out << node.kind << " '" << text << "' at (" << node.box.x << ", " << node.box.y << ", "
        << node.box.w << " x " << node.box.h << ")";
    return out.str();
}

struct Caption {
    std::string text;
    Box box;
    int owner;
};

// A caption under a picture drawn later that spans it (the shop's cover over the lobby) is
// not seen. Nodes come in drawing order.
bool Covered(const std::vector<Node>& nodes, int owner, const Box& caption) {
    for (int j = owner + 1; j < static_cast<int>(nodes.size()); ++j) {
        // Only a sprite spanning the whole caption hides it; one that cuts off a part leaves it
        // counted. A picture that holds the owner is passed over.
        if (nodes[j].kind != "sprite" || Within(nodes, owner, j)) continue;
        if (Inside(caption, nodes[j].box)) return true;
    }
    return false;
}

// Picture pixels (top-left origin) to window points through the picture's drawn rectangle.
std::vector<Caption> WorldCaptions(const std::vector<Node>& nodes, const CaptionTable& captions,
                                   const std::vector<int>& read) {
    std::vector<Caption> out;
    for (int i : read) {
        const Node& node = nodes[i];
        // A label's name is its text, which must not be looked up as a file.
        if (node.kind == "label") continue;
        const auto found = captions.find(node.name);
        if (found == captions.end()) continue;
        for (const PaintedCaption& c : found->second) {
            // A cell of a picture sheet (the digits) shows only part of what was painted.
            const bool whole = node.width == 0 || (std::abs(node.width - c.pictureWidth) < 0.5f &&
                                                   std::abs(node.height - c.pictureHeight) < 0.5f);
            if (!whole) continue;
            // Captions count y down from the top, the window up from the bottom, hence the flip. A
            // 40 x 20 picture drawn 10 x 20 at the origin scales by 0.25 and 1: a 20 x 10 caption
            // at (10, 5) lands at (2.5, 20 - 5 - 10 = 5), sized 5 x 10.
            const float sx = node.box.w / c.pictureWidth, sy = node.box.h / c.pictureHeight;
            const Box b{node.box.x + c.place.x * sx,
                        node.box.y + (c.pictureHeight - c.place.y - c.place.h) * sy, c.place.w * sx,
                        c.place.h * sy};
            if (!Covered(nodes, i, b)) out.push_back({c.text, b, i});
        }
    }
    return out;
}

}  // namespace

CaptionTable ReadCaptions(const std::string& path) {
    CaptionTable table;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string picture, text;
        PaintedCaption c;
        if (!std::getline(fields, picture, '\t')) continue;
        fields >> c.pictureWidth >> c.pictureHeight >> c.place.x >> c.place.y >> c.place.w >>
            c.place.h;
        // Steps over the tab after the last number, so that the text starts at its first character
        // and keeps its inner spaces.
        fields.ignore(1);
        std::getline(fields, c.text);
        // A number that cannot be read fails the stream, which leaves the text empty and drops the
        // row.
        if (fields.fail() && c.text.empty()) continue;
        table[picture].push_back(c);
    }
    return table;
}

std::vector<std::string> LayoutFaults(const json& layout, const CaptionTable& captions) {
    const std::vector<Node> nodes = Nodes(layout);
    int top = -1;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i)
        if (IsModalBox(nodes[i])) top = i;
    std::vector<int> read;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        if (top >= 0 && !Within(nodes, i, top)) continue;
        if (nodes[i].kind == "label" && (Blank(nodes[i].name) || nodes[i].box.w <= 0)) continue;
        read.push_back(i);
    }
    const std::vector<Caption> painted = WorldCaptions(nodes, captions, read);

    std::vector<std::string> faults;
    for (size_t a = 0; a < read.size(); ++a) {
        const Node& n = nodes[read[a]];
        if (n.kind == "sprite") continue;
        for (size_t b = a + 1; b < read.size(); ++b) {
            const Node& m = nodes[read[b]];
            // Two buttons over each other are no fault; a label with a label or a button is,
            // whichever comes first.
            const bool pair = (n.kind == "label" && m.kind != "sprite") ||
                              (n.kind == "item" && m.kind == "label");
            if (pair && Overlap(n.box, m.box)) faults.push_back(Quote(n) + " overlaps " + Quote(m));
        }
        for (const Caption& c : painted) {
            // A button's own caption is the button; a label on its own card is placed there.
            if (c.owner == read[a]) continue;
            // Within asks whether the caption's picture sits inside this button. A button inside a
            // captioned box is still tested against the box's title.
            if (n.kind == "item" && Within(nodes, c.owner, read[a])) continue;
            if (Overlap(n.box, c.box))
                faults.push_back(Quote(n) + " lies on the caption '" + c.text + "' painted on " +
                                 nodes[c.owner].name);
        }
        // Only the direct parent is tested, and a label held by a button is left out.
        if (n.kind == "label" && n.parent >= 0 && nodes[n.parent].kind == "sprite" &&
            !Inside(n.box, nodes[n.parent].box))
            faults.push_back(Quote(n) + " reaches outside " + Quote(nodes[n.parent]));
    }
    return faults;
}

}  // namespace e2e
