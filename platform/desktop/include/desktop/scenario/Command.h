#pragma once
// One line of a scenario script, parsed and checked before anything runs, so that a bad line
// stops a run without having half-applied it.

#include <string>
#include <string_view>
#include <variant>

#include "eng/Geometry.h"
#include "eng/Touch.h"

namespace desktop::scenario {

/// Frames for this much game time (ceil(seconds / dt)).
struct Wait {
    double seconds = 0;
};
/// This many frames.
struct Frames {
    int count = 0;
};
/// Down, a frame, up, a frame.
struct Tap {
    eng::Vec2 point;
    int id = 0;
};
/// One raw touch event, dispatched by the next frame (which the command runs).
struct RawTouch {
    eng::TouchPhase phase = eng::TouchPhase::Began;
    eng::Vec2 point;
    int id = 0;
};
struct Swipe {
    eng::Vec2 from, to;
    double seconds = 0;
    int id = 0;
};
/// Tap the centre of the visible, enabled menu item whose normal picture is `picture`.
struct Press {
    std::string picture;
};
struct BackKey {};
/// Set an edit box's text and end editing; the box is found by tag or by placeholder.
struct TypeText {
    bool byTag = true;
    int tag = 0;
    std::string placeholder;
    std::string text;
};
/// Post the engine notification "notification" with this text.
struct Notify {
    std::string text;
};
struct Background {};
struct Foreground {};
/// The network-country callback.
struct Country {
    std::string code;
};
/// The store's purchase-result callback.
struct Purchase {
    std::string data;
    std::string signature;
};
struct Dump {};
struct Screenshot {
    std::string file;
};
/// A blank line: nothing to do.
struct Blank {};

using Command = std::variant<Blank, Wait, Frames, Tap, RawTouch, Swipe, Press, BackKey, TypeText,
                             Notify, Background, Foreground, Country, Purchase, Dump, Screenshot>;

/// A parsed line, or why it could not be used.
struct ParsedLine {
    Command command;
    std::string error;  ///< empty when the line is usable

    [[nodiscard]] bool ok() const { return error.empty(); }
};

/// Parses one line of JSON. Every line is one object with exactly one command key (plus "id" for
/// touches); anything else is an error naming what was wrong.
[[nodiscard]] ParsedLine parseLine(std::string_view line);

}  // namespace desktop::scenario
