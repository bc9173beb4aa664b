// The wind and gravity of a round, and the arrow and label that show the wind.

#include "GameSoccer.h"
#include "GameSoccerRules.h"
#include "framework/EventRandom.h"
#include "framework/HudText.h"
#include "shared/Globals.h"

void GameSoccer::SetGravity() {
    const HeadingRound& round = Round();
    const bool stopped = m_fPauseTime != 0;
    // Only a round with wind draws, and not while the wind stop runs.
    const bool draws = round.wind.windRange != 0 && !stopped;
    const float random = draws ? EventRandom() : 0;
    const HeadingGravity gravity = HeadingGravityOf(round, g_fMainScale, random, stopped);
    // Rounds 1 and 2 keep whatever pull the world has, but show no wind for it.
    if (gravity.changes) m_pWorld->SetGravity({gravity.wind, gravity.y});
    ShowWind(gravity.changes ? gravity.wind : 0);
}

void GameSoccer::ShowWind(float wind) {
    const bool blowing = wind != 0;
    if (m_WindSprite) {
        if (blowing) m_WindSprite->setScaleX(WindArrowScale(wind));
        m_WindSprite->setVisible(blowing);
    }
    if (m_WindLabel) {
        if (blowing) m_WindLabel->setString(HudText("WIND : %0.1fm/s", double(wind)));
        m_WindLabel->setVisible(blowing);
    }
}
