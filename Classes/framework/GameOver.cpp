// The end of a game: coins banked, the continue offer, the records and their keys, the reports
// to the server and the platform's game services, and the result panel.

#include "GameItem.h"
#include "NativeUtils.h"
#include "eng/Actions.h"
#include "eng/Settings.h"
#include "framework/EventLayer.h"
#include "framework/GameOverRules.h"
#include "framework/HudText.h"
#include "shared/GameConfig.h"
#include "shared/Globals.h"
#include "shared/SavedState.h"
#include "shared/ServerRequest.h"
#include "shared/SettingsKeys.h"

namespace {

constexpr float kLostFadeSeconds = 1.0f;
constexpr float kAllClearFadeSeconds = 0.1f;
constexpr eng::Color3 kAllClearColour{255, 127, 0};
constexpr int kFireworks = 8;

// Gives null for a missing panel, an unused tag or a child that is not a label, so each caller can
// simply skip its line.
eng::Label* PanelLine(eng::Node* panel, int tag) {
    return panel ? dynamic_cast<eng::Label*>(panel->getChildByTag(tag)) : nullptr;
}

}  // namespace

void EventLayer::GameOver(int result) {
    // Banked before the offer, whose text shows this total and whose price is paid from it: 350
    // coins plus 60 earned cover the 400 a continue at round 4 costs.
    g_iGameMoney += m_iEarnCoin;
    const bool stage = m_iGameMode == MODE_STAGE;
    if (stage) OfferContinue();
    m_bPlaying = false;
    StartGameoverFade(result == kGameLost ? kLostFadeSeconds : kAllClearFadeSeconds);
    ClearPitch();

    // The records, the counts and the coins of this game are saved in one commit below.
    eng::Settings::Batch saved;
    // Event code 1 uses slot 0. A code outside the slots still ends its game normally, but neither
    // reads nor writes a record.
    const int index = m_Values.eventCode - 1;
    const bool hasSlot = index >= 0 && index < kRecordSlotCount;
    // Ranking games record points and stage games record rounds. Equalling a record is not enough,
    // so it is neither saved nor submitted again.
    if (hasSlot && !stage && m_iPoint > g_GamePoint[index]) {
        g_GamePoint[index] = m_iPoint;
        saved.setInt(kGamePointKeys[index], m_iPoint);
        NativeUtils::submitScore(LeaderboardId(m_Values.eventCode).c_str(), m_iPoint);
    }
    if (hasSlot && stage && m_iRound > g_GameRound[index]) {
        g_GameRound[index] = m_iRound;
        saved.setInt(kGameRoundKeys[index], m_iRound);
    }
    RefreshRecordText();

    // When online the menu is left to onHttpRequestCompleted, which shows it on the "Gameover"
    // reply, failed or not. Both places keep it hidden while the continue box, opened by
    // OfferContinue above, is waiting for an answer.
    if (g_bInternetOn && g_bLogIn) {
        SendGameover();
    } else if (m_Menu && !(m_ContinueCard && m_ContinueCard->BoxIsOpen())) {
        m_Menu->setVisible(true);
    }
    // Must follow the record update, because the common achievements are judged from g_GameRound
    // and this game's round has to count.
    if (stage) UnlockAchievements();

    AddItemsAndCoins(saved);
    eng::Settings::shared().commit(saved);
    for (std::size_t slot = 0; slot < m_MenuItemCard.size(); ++slot)
        if (m_MenuItemCard[slot]) m_MenuItemCard[slot]->SetCount(g_Itemcount[slot]);
}

// Figures, cards and the item box are hidden rather than removed, so the same sprites can serve
// the next game. Actions are stopped first so that none goes on running on a hidden sprite.
void EventLayer::ClearPitch() {
    for (eng::Sprite* figure : {m_Shooter, m_Players[0], m_Players[1]}) {
        if (!figure) continue;
        figure->stopAllActions();
        figure->setVisible(false);
    }
    for (const auto& card : m_PlayItemCard)
        if (card && card->GetItemSprite()) card->GetItemSprite()->setVisible(false);
    if (m_Itembox) {
        m_Itembox->stopAllActions();
        m_Itembox->setVisible(false);
    }
    StopMovingGoal();
    if (eng::Sprite* goal = SpriteOf(m_pGoalBody)) goal->setVisible(false);
    DestroyBall();
    DestroyDefender();
    RemoveHazard();
}

// Ends in callBackGameover, either when the fade is over or at once if there is no sprite. In the
// second case it runs inside GameOver before the records are saved, which works because the panel
// shows only this game's round, points and coins.
void EventLayer::StartGameoverFade(float seconds) {
    if (!m_GameoverSprite) {
        callBackGameover(nullptr);
        return;
    }
    // BuyContinue and PurchaseFollowUp read this count to tell whether a callback is still due
    // that will consume m_bContinue.
    ++m_iGameoverFades;
    // An earlier fade left the sprite transparent and its callback hid it, so both have to be
    // undone before each run.
    m_GameoverSprite->setOpacity(255);
    m_GameoverSprite->setVisible(true);
    m_GameoverSprite->runAction(eng::Sequence::create(
        {eng::FadeOut::create(seconds),
         eng::CallFunc::create([this](eng::Node* node) { callBackGameover(node); })}));
}

// Relies on GameOver having banked the coins and updated the records. The point and round sent are
// the stored bests, not necessarily this game's; with 100 coins before and 30 earned, earnedCoins
// is 30 and currentCoins 130.
void EventLayer::SendGameover() {
    const int index = m_Values.eventCode - 1;
    const bool hasSlot = index >= 0 && index < kRecordSlotCount;
    const std::string nickname = eng::Settings::shared().getString(KEY_NICKNAME);
    const std::string password = LoadPassword();
    wire::GameoverValues values;
    values.nickname = nickname;
    values.password = password;
    values.earnedCoins = m_iEarnCoin;
    values.currentCoins = g_iGameMoney;
    values.gameCode = m_Values.eventCode;
    values.gamePoint = hasSlot ? g_GamePoint[index] : 0;
    values.gameRound = hasSlot ? g_GameRound[index] : 0;
    const wire::ServerRequest request =
        wire::GameoverRequest(values, wire::SentItems(g_Itemcount, wire::kSentItemCount));
    SendEventRequest(request.path, request.tag, request.body);
}

// A game reports at most one of the event's own achievements, the one for its round band: round 12
// gives 2, not 3 as well. Common ones can come together; records of 8, 8, 8, 0, 0 earn only the
// first, which needs three events above 7.
void EventLayer::UnlockAchievements() {
    if (const int k = EventAchievementFor(m_iRound))
        NativeUtils::unlockAchievement(EventAchievementId(m_Values.eventCode, k).c_str());
    // Only the first five events take part: the heading record never counts.
    for (int k : CommonAchievementsFor(std::span<const int>(g_GameRound, 5)))
        NativeUtils::unlockAchievement(CommonAchievementId(k).c_str());
}

void EventLayer::callBackGameover(eng::Node* /*node*/) {
    if (m_iGameoverFades > 0) --m_iGameoverFades;
    if (m_GameoverSprite) m_GameoverSprite->setVisible(false);
    // A continue accepted during the fade sets this flag, and the result panel must then stay
    // away. The flag serves one callback only and is cleared here so that the next game's end
    // shows its panel.
    if (m_bContinue) {
        m_bContinue = false;
        return;
    }
    const bool stage = m_iGameMode == MODE_STAGE;
    if (eng::Label* line = PanelLine(m_ResultPanel, 1)) {
        // The panel is reused, so the colour an earlier all-clear gave this line has to be reset.
        line->setColor(eng::kBlack);
        if (!stage) {
            line->setString("RANKING MODE");
        } else if (m_iRound < 16) {
            line->setString(HudText("ROUND : %d", m_iRound));
        } else {
            // Round 15 is the last one played, so a stage game that stands at 16 has cleared them
            // all.
            line->setString(IsKorean() ? "축하합니다! \n All round Clear"
                                       : "Congratulation! \n All round Clear");
            line->setColor(kAllClearColour);
        }
    }
    if (stage && m_iRound >= 16)
        show_particle({0.5f * m_ScreenSize.width, 0.6f * m_ScreenSize.height}, kFireworks, 2, 1,
                      nullptr);
    if (eng::Label* line = PanelLine(m_ResultPanel, 2))
        line->setString(HudText("POINT : %d", m_iPoint));
    if (eng::Label* line = PanelLine(m_ResultPanel, 3))
        line->setString(HudText("COINS : %d", m_iEarnCoin));
    if (m_ResultPanel) m_ResultPanel->setVisible(true);
    // Emptied rather than hidden, so setting a new text is enough to bring the labels back.
    for (eng::Label* label : {m_TimeLabel, m_ScoreLabel, m_CoinLabel})
        if (label) label->setString("");
}
