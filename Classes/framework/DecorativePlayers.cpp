// The figures behind the play, pictures only, no bodies: the two players who run back and forth
// during a stage round (their frames and homes are the event's table, EventValues::players) and
// the hopping crowd of the events played in a stadium.

#include <string>
#include <vector>

#include "eng/Actions.h"
#include "eng/Texture.h"
#include "framework/EventLayer.h"
#include "framework/EventRandom.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

namespace {

// Returns null when the animation cannot be made; the player then still moves, but without
// changing frames.
std::shared_ptr<eng::Action> RunningLoop(const PlayerRun& run) {
    std::vector<std::string> files;
    for (int frame = 1; frame <= run.frames; ++frame)
        files.push_back(HudText(run.framePattern, frame));
    // Frame 1 is added again at the end, so four frames play as 1, 2, 3, 4, 1 before the loop
    // starts over.
    files.push_back(HudText(run.framePattern, 1));
    auto animation = eng::Animation::create(files, run.delay);
    if (!animation) return nullptr;
    return eng::RepeatForever::create(eng::Animate::create(std::move(animation)));
}

}  // namespace

void EventLayer::CreatePlayers() {
    for (std::size_t i = 0; i < m_Players.size(); ++i) {
        const PlayerRun& run = m_Values.players[i];
        // A player without a frame pattern gets no sprite. The others are created hidden and
        // appear with the first MovePlayer.
        if (run.framePattern) m_Players[i] = AddScaledSprite(run.picture, run.home, 0, false);
    }
}

void EventLayer::MovePlayer() {
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    for (std::size_t i = 0; i < m_Players.size(); ++i) {
        eng::Sprite* player = m_Players[i];
        if (!player) continue;
        const PlayerRun& run = m_Values.players[i];
        // The loops below never end by themselves; without this, a second call would leave two
        // moves pulling at the same sprite.
        player->stopAllActions();
        player->setVisible(true);
        // The old run may have been stopped while the figure was turned round.
        player->setTurn(0);
        if (auto loop = RunningLoop(run)) player->runAction(std::move(loop));
        // All five numbers are drawn in this fixed order for each player, and the first one is
        // used last, for the time. Reordering them changes the run that a given random sequence
        // produces.
        const float a = EventRandom();
        const float b = EventRandom();
        const float c = EventRandom();
        const float d = EventRandom();
        const float e = EventRandom();
        // With draws from 0 to 1, x lies between 0.2 and 0.8 of the width, and y within two tenths
        // of the height above yBase tenths. A b of 0.5 gives (0.5 x 6 + 2) / 10 = 0.5.
        const eng::Vec2 start{w / 10 * (b * 6 + 2), h / 10 * (d * 2 + run.yBase)};
        const eng::Vec2 turn{w / 10 * (c * 4 + 2), h / 10 * (e * 2 + run.yBase)};
        // Between 2 and 5 seconds for a leg whatever its length, so a short leg is run slowly.
        const double t = a * 3 + 2;
        player->setPosition(start);
        // The run closes at its starting point with a turn of 360, which looks like 0, so the next
        // cycle begins from the same place and facing.
        player->runAction(eng::RepeatForever::create(eng::Sequence::create({
            eng::MoveTo::create(t, turn),
            eng::DelayTime::create(0.1),
            eng::TurnTo::create(0.1, 180),
            eng::MoveTo::create(t, start),
            eng::TurnTo::create(0.1, 360),
            eng::DelayTime::create(0.1),
        })));
    }
}

void EventLayer::AddSpectators() {
    eng::Sprite* crowd = AddScaledSprite("Image/goalpost/spectator.png", {0.5f, 0.93f}, 0, true);
    if (!crowd) return;
    const float w = m_ScreenSize.width;
    const float h = m_ScreenSize.height;
    const eng::Vec2 rest{0.5f * w, 0.93f * h};
    const eng::Vec2 up{0.5f * w, 0.934f * h};
    // Each call builds a new action, since the sequence below needs two separate hops. One hop
    // takes 0.5 seconds and rises by 0.004 of the height.
    auto hop = [&] {
        return eng::Sequence::create(
            {eng::MoveTo::create(0.2, up), eng::MoveTo::create(0.3, rest)});
    };
    // Two hops and the rest make a cycle of 3 seconds.
    crowd->runAction(eng::RepeatForever::create(
        eng::Sequence::create({hop(), hop(), eng::DelayTime::create(2.0)})));
}
