#pragma once
// The screen layout rules, applied to one `layout` dump of the running scene and the generator's
// painted caption places: what a player reads must not sit on something else they read or press.

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;  ///< window points, origin at the lower left
};

/// A caption the generator painted into a picture, in picture pixels from the top-left corner.
struct PaintedCaption {
    std::string text;
    float pictureWidth = 0, pictureHeight = 0;
    Box place;
};

using CaptionTable = std::map<std::string, std::vector<PaintedCaption>>;

/// Reads the generator's captions file; empty when it cannot be read.
CaptionTable ReadCaptions(const std::string& path);

/// Every fault of one screen, one sentence each:
/// - a label overlapping another label, a button or a painted caption;
/// - a button covering a caption painted on another picture;
/// - a label of a picture (a box, a panel, a card) reaching outside that picture.
/// With a message box or the continue popup open only that box is read: it covers the rest.
std::vector<std::string> LayoutFaults(const nlohmann::json& layout, const CaptionTable& captions);

}  // namespace e2e
