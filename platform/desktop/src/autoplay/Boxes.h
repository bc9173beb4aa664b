#pragma once
// The boxes every event shares, answered as a player answers them: a message box's OK pressed
// (the round's target read, a network error noted), the paid continue taken when the coins it
// shows cover its price.

#include <optional>
#include <string>

#include "desktop/autoplay/EventBot.h"

namespace desktop::autoplay {

/// What the open boxes of a dump ask for.
struct BoxAnswer {
    Lines lines = Lines::array();
    /// The continue offer was answered: taken or declined.
    bool continueOffered = false;
    bool continueTaken = false;
};

/// The answer to the boxes open in `dump`; none when no box stands in the way.
[[nodiscard]] std::optional<BoxAnswer> answerBoxes(const Dump& dump);

/// How long the demo lets the result panel stand before pressing its OK: the count-up of the
/// round, points and coins has finished and a watcher has read them.
inline constexpr double kResultLookSeconds = 3;

/// The OK of the result panel after a look at it (the window's demo plays on, game after game);
/// none when the panel is not shown.
[[nodiscard]] std::optional<Lines> closeResults(const Dump& dump);

/// The coins a continue box shows and its price, read from its text ("MyCoins : 900 ...
/// using 300 coins"); false when the text holds no two numbers.
bool readContinueOffer(const std::string& text, int& coins, int& price);

}  // namespace desktop::autoplay
