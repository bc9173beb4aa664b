#pragma once
// Where the game puts the text and the buttons of each message box and of the continue popup, as
// fractions of the box picture measured from its lower-left corner, as the game's own box layout
// table does. The box art is drawn around these places: titles, badges and seams stay off them.
// The game's screen layout check (captions.tsv against the running scene) proves they agree.

#include <span>
#include <string_view>

namespace assetgen {

struct BoxPlaces {
    std::string_view name;   ///< the manifest's layout= value
    double labelX, labelY;   ///< the text's centre
    double labelHalfHeight;  ///< half the tallest text the game puts there, in picture pixels
    double labelHalfWidth;   ///< half its widest line, in picture pixels
    std::span<const double> buttonRows;  ///< centres of the button rows (y fractions)
    double buttonHalfHeight;             ///< half the buttons' picture height, in pixels
};

/// The places of `name`; null for an unknown name.
const BoxPlaces* findBoxPlaces(std::string_view name);

}  // namespace assetgen
