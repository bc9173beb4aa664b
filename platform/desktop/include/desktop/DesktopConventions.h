#pragma once
// What a desktop player expects of a game window beyond the game's own rules: play never runs
// while the window cannot be seen, and Esc answers the box on top the way its cancel button
// would. The window host installs both; the headless runner keeps the game's own back key.

namespace desktop {

/// In an event with no box or card open, opens the event's pause box (as the host's
/// "notification" with the value 1 asks it to), so the clock stops until the player is back.
/// Elsewhere (start scene, lobby) nothing runs unseen and nothing happens.
void pauseEventWhenUnseen();

/// In an event, closes the top open box the way its no / cancel / resume button would (its only
/// button for a one-button box), else an open item card by its cancel button; true when it did.
/// False leaves the back key to the scene (an event then opens its pause box; the start scene
/// and the lobby follow their own back-key rules).
bool closeTopBoxOfEvent();

}  // namespace desktop
