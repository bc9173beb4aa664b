#pragma once
// The skeleton the six event scenes share: the state vocabulary with its start values, the build
// order, the physics world with its body factory and per-frame sync, the ball and obstacle
// bookkeeping, particles, the pause on the back key and on the engine-wide notification, and the
// order of destruction. Each event derives from it, overrides the hooks its own rules change and
// hands over its constant values table.

#include <box2d/box2d.h>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "GameItem.h"
#include "TesaMessageBox.h"
#include "eng/Action.h"
#include "eng/DebugDraw.h"
#include "eng/Label.h"
#include "eng/Layer.h"
#include "eng/Menu.h"
#include "eng/Particles.h"
#include "eng/Sprite.h"
#include "eng/Texture.h"
#include "framework/EventState.h"
#include "framework/EventValues.h"

/// Points per metre of every event world.
inline constexpr float PTM_RATIO = 32.0f;
inline constexpr int MODE_STAGE = 1;
inline constexpr int MODE_RANKING = 2;

/// Fixture tags the shared contact rules read (fixture user data; 0 = none).
enum FixtureTagName { TAG_BALL = 1, TAG_BOTTLE = 2, TAG_BOUNDS = 3, TAG_CAN = 4 };

/// Body kinds of the thrown hazards; an event with hazards lists both in its BodyKinds.
enum HazardKind { KIND_WATER_BOTTLE = 3, KIND_CAN_OR_CHICKEN = 16 };

/// What the base hands an event's touch hooks: one finger's way from its touch-down.
struct Swipe {
    eng::Vec2 start;         ///< m_ptTouchStart, layer points
    eng::Vec2 end;           ///< where the finger is now, or was lifted
    float seconds = 0;       ///< m_fTouchTime; 0.01 when no time was measured
    b2Body* body = nullptr;  ///< m_pTouchBody: what the touch-down grabbed, or null
    bool grabbed = false;    ///< m_bTouchBall at the time of the call
    bool lifted = false;     ///< the finger was lifted (or the touch cancelled)
    /// How far the finger went to the left (negative: to the right), points.
    [[nodiscard]] float Leftwards() const { return start.x - end.x; }
};

/// The sprite a body of the factory carries, or null (bounds, a shape-cache body without one).
[[nodiscard]] inline eng::Sprite* SpriteOf(b2Body* body) {
    return body ? reinterpret_cast<eng::Sprite*>(body->GetUserData().pointer) : nullptr;
}

/// One ball in play: its kind (event-specific) and the serial DeleteBody removes it by.
struct Gameball {
    int kind = 0;
    int serial = 0;
};

/// What the body factory builds for one kind.
enum class BodyShape { Circle, Box, ShapeCache };
/// Which bookkeeping a new body of a kind joins.
enum class BodyRole { Ball, Hazard, Obstacle, Goal, Other };

struct BodyKind {
    int kind = 0;
    BodyShape shape = BodyShape::Box;
    b2BodyType type = b2_dynamicBody;
    BodyRole role = BodyRole::Other;
    int tag = 0;  ///< fixture tag 1..5; 0 = the fixture carries none
};

class EventLayer : public eng::Layer, public b2ContactListener {
  public:
    /// Builds an event of type T; null when its build fails (a required picture is missing).
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> createEvent() {
        auto event = std::make_shared<T>();
        if (!event->init()) return nullptr;
        return event;
    }

    ~EventLayer() override;

    /// The build in its fixed order; false when a required picture is missing.
    virtual bool init();

    /// Creates the world with the event's gravity (and the debug drawer when asked), then the
    /// bounds for the events that build them once. Always true.
    bool CreateBox2dWorld(bool debugDraw);
    /// The event's static bounds (m_pGroundBody).
    virtual void CreateGround() {}

    /// The sprite-and-body factory. `texture` may be null for shape-cache kinds only; an unknown
    /// kind, or a circle or box kind without a texture, builds nothing and returns null. `flag`
    /// has no effect.
    b2Body* addNewSpriteAtPosition(eng::Vec2 point, std::shared_ptr<eng::Texture> texture, int kind,
                                   float density, float friction, float restitution, bool flag);

    /// One physics step of `dt` seconds, then every sprite follows its body.
    void tick(float dt);
    /// Removes every ball whose serial is `serial`; an unknown serial changes nothing.
    void DeleteBody(int serial);
    /// Removes all balls; serials restart at 1.
    void DestroyBall();
    /// Removes every obstacle body of m_Defenders.
    void DestroyDefender();
    /// The first dynamic body whose first fixture contains `point` (layer points), or null.
    [[nodiscard]] b2Body* getBodyAtTap(eng::Vec2 point) const;
    /// Starts a ready-made particle effect of `kind` 0..8 at z 5; it removes itself when done.
    /// Null (nothing started) for another kind.
    eng::ParticleSystem* show_particle(eng::Vec2 point, int kind, float scale, float duration,
                                       std::shared_ptr<eng::Action> sequence);
    /// The "notification" observer: "1" opens the pause box, any other text pauses silently.
    void doNotification(const std::string& text);

    void onBackKey() override;

    // ---- touches (framework/EventTouches.cpp): the base owns the handlers ----
    /// Nothing while a box is open; else the start point, the thrower grab, then OnTouchDown.
    void onTouchesBegan(const eng::TouchSet& touches) final;
    /// Nothing while a box is open; else the thrower swipe, then OnTouchMoved.
    void onTouchesMoved(const eng::TouchSet& touches) final;
    /// The item cards, then (no box open) the thrower swipe and OnTouchLifted; the grab ends.
    void onTouchesEnded(const eng::TouchSet& touches) final;
    /// A cancelled touch ends the same way a lifted one does.
    void onTouchesCancelled(const eng::TouchSet& touches) final { onTouchesEnded(touches); }

    /// The thrown hazards' contact rule: a hazard touching the bounds is spent. Events with
    /// contact rules of their own override this and call it.
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
    void draw(eng::Renderer& renderer, const eng::DrawState& state) override;

    // ---- round flow (framework/RoundFlow*.cpp) ----
    /// Resets the game values for a new game in `mode` (MODE_STAGE or MODE_RANKING); a saved
    /// continue round and point are taken once.
    void InitGameValue(int mode);
    /// Announces the current round (stage mode): round box, round picture, obstacles, item box
    /// time. Play begins in callBackShoot once the box is closed and the picture has run.
    void StartRound();
    /// The start the pre-game menu's buttons make: shooter shown, values reset, then the round
    /// announcement (stage) or play at once (ranking).
    void StartGame(int mode);
    void callBackShoot(eng::Node* node);
    void callBackNumber(eng::Node* node);
    void callBackGoal(eng::Node* node);
    void callBackItembox(eng::Node* node);
    /// End of the warning mark: throws the hazard from where the mark stood.
    void callBackwaterbottle(eng::Node* node);
    /// The point target of `round` from the event's round table (rounds clamped to 1..15).
    [[nodiscard]] int RoundTarget(int round) const;
    /// The balls of stage round `round` (rounds clamped to 1..15).
    [[nodiscard]] int RoundBalls(int round) const;
    /// The round box's text announcing `round`, in the player's language.
    [[nodiscard]] std::string RoundBoxText(int round) const;
    /// Starts the table's decorative players of a round (framework/DecorativePlayers.cpp).
    void MovePlayer();
    /// A score's banner: m_GoalSprite shown, shrinking and fading in 0.5 s, then hidden.
    void PlayGoalBanner();
    /// The results GameOver takes (the integers the dumps and the server's records know).
    static constexpr int kGameLost = 1;  // a round's target missed, or ranking time over
    static constexpr int kGameAllClear = 2;
    /// Ends the game with kGameLost or kGameAllClear.
    virtual void GameOver(int result);

    // ---- pre-game menu (framework/PreGameMenu*.cpp) ----
    /// The start, ranking, how-to and result-OK buttons, told apart by the sender's tag 1..4.
    void menuStartCallback(eng::MenuItem* sender);
    /// Buys one of the selected menu item, or explains why not.
    void menuBuyCallback(eng::MenuItem* sender);
    /// Uploads the coins and item counts (request "ITEM"), whether logged in or not.
    void onHttpSendItemData();
    /// Selects the menu card under `point` (layer points) while the menu is shown; true when
    /// a card was selected.
    bool SelectMenuItem(eng::Vec2 point);
    /// Writes the record line of the menu from the event's records.
    void RefreshRecordText();
    /// The item cards' part of a lifted finger at `point` (layer points), before the event's
    /// shot handling: an in-play card is used, else a menu card selected. Nothing while a box
    /// is open.
    void ItemTouchesEnded(eng::Vec2 point);

    // ---- items in play (framework/ItemsInPlay*.cpp) ----
    /// Uses the in-play card under `point`, if any; true when a card was hit.
    bool HitPlayItemCard(eng::Vec2 point);
    /// Uses one item of the in-play card in `slot` 0..5, within the use limits.
    void UseItem(int slot);

    // ---- game over and continue (framework/GameOver*.cpp) ----
    /// End of the game-over picture's fade: the result panel, unless a continue took over.
    void callBackGameover(eng::Node* node);
    /// The reply handler of the event's "ITEM", "Gameover" and "ItemContinue" requests.
    void onHttpRequestCompleted(eng::HttpResponse& response);

    [[nodiscard]] const EventValues& Values() const { return m_Values; }
    [[nodiscard]] b2World* World() const { return m_pWorld.get(); }
    /// Whether any of the scene's own boxes is open.
    [[nodiscard]] bool AnyBoxOpen() const;

    // ---- the state vocabulary (read by the round flow, the runner's dumps and tests) ----
    // m_iShotState: the thrower's ball. The dumps show these integers.
    static constexpr int kShotNone = 0;    // no ball yet this round
    static constexpr int kShotReady = 1;   // a ball at the thrower: a swipe throws it
    static constexpr int kShotThrown = 2;  // thrown, still overlapping the thrower
    static constexpr int kShotClear = 3;   // away from the thrower: the next ball may come
    // m_iHazardState: the thrown hazard.
    static constexpr int kHazardNone = 0;    // none: one may be warned of
    static constexpr int kHazardWarned = 1;  // its mark blinks, or it flies
    static constexpr int kHazardSpent = 2;   // it hit the bounds: removed in the next play step
    // Shared: a purchase request keeps its box alive until the reply has been handled.
    std::shared_ptr<TesaMessageBox> m_PauseBox = TesaMessageBox::create();
    std::shared_ptr<TesaMessageBox> m_NoticeBox = TesaMessageBox::create();
    std::shared_ptr<TesaMessageBox> m_CoinShopBox = TesaMessageBox::create();
    std::shared_ptr<TesaMessageBox> m_RoundBox = TesaMessageBox::create();
    std::shared_ptr<TesaMessageBox> m_HowToBox = TesaMessageBox::create();

    eng::Size m_ScreenSize;
    eng::Vec2 m_ptTouchStart;
    std::map<b2Body*, Gameball> m_BallMap;
    std::list<b2Body*> m_Defenders;

    eng::Menu* m_Menu = nullptr;
    eng::Sprite* m_Background = nullptr;
    eng::Node* m_MenuBack = nullptr;
    eng::Node* m_ResultPanel = nullptr;
    eng::Sprite* m_Shooter = nullptr;
    std::array<eng::Sprite*, 2> m_Players{};
    eng::Sprite* m_GameoverSprite = nullptr;
    eng::Sprite* m_GoalSprite = nullptr;
    eng::Sprite* m_WarningSprite = nullptr;

    b2Body* m_pHazardBody = nullptr;
    int m_iHazardState = 0;
    bool m_bPlaying = false;
    bool m_bContinue = false;
    int m_iGameMode = 0;
    eng::Sprite* m_Itembox = nullptr;
    bool m_bItembox = false;
    int m_iItemboxTime = -1;
    std::array<eng::Sprite*, kRoundCount> m_RoundSprite{};
    std::array<int, 5> m_iFixtureTag{1, 2, 3, 4, 5};
    bool m_bTouchBall = false;
    float m_fTouchTime = 0;
    int m_iPoint = 0;
    int m_iTime = 0;
    int m_iRound = 1;
    int m_iContinueRound = 0;
    int m_iContinuePoint = 0;
    float m_fPauseTime = 0;
    float m_fClearTime = 0;
    int m_iBonusBall = 0;
    int m_iBall = 0;
    int m_iShownBall = 0;
    int m_iBallSerial = 1;
    int m_iBallOnField = 0;
    int m_iShotState = 0;
    int m_iEarnCoin = 0;
    float m_fShownCoin = 0;
    int m_iUseItem = 0;
    float m_fGoalTop = 0;
    float m_fGoalBottom = 0;
    float m_fMsgTime = 0;
    eng::Label* m_MsgLabel = nullptr;
    eng::Label* m_TimeLabel = nullptr;
    eng::Label* m_ScoreLabel = nullptr;
    eng::Label* m_CoinLabel = nullptr;
    eng::Sprite* m_CoinIcon = nullptr;
    int m_iSelectItem = -1;
    std::array<std::shared_ptr<GameItem>, 6> m_MenuItemCard{};
    std::array<eng::Label*, 6> m_MenuItemCountLabel{};
    std::array<std::shared_ptr<GameItem>, 6> m_PlayItemCard{};
    std::array<eng::Label*, 6> m_PlayItemCountLabel{};
    std::shared_ptr<GameItem> m_ContinueCard;
    eng::Label* m_ItemDescLabel = nullptr;
    eng::Node* m_SelectFrame = nullptr;
    eng::Node* m_ItemDescBox = nullptr;
    std::unique_ptr<b2World> m_pWorld;
    std::unique_ptr<eng::DebugDraw> m_pDebugDraw;
    b2Body* m_pGroundBody = nullptr;
    b2Body* m_pGoalBody = nullptr;
    b2Body* m_pTouchBody = nullptr;
    b2Vec2 m_vKick{0, 0};
    std::array<eng::Sprite*, 10> m_NumberSprite{};
    /// Game-over fades started and not yet ended (a continue silences only a pending one).
    int m_iGameoverFades = 0;
    /// Message-step time since the last purchase check.
    float m_fPurchaseCheckTime = 0;

  protected:
    explicit EventLayer(const EventValues& values);

    // ---- touch hooks; nothing is called while one of the scene's boxes is open ----
    /// A finger went down at `at` (layer points), after m_ptTouchStart and the thrower grab.
    virtual void OnTouchDown(eng::Vec2 /*at*/) {}
    /// The first finger of `touches` moved; `touches` for events that follow every finger.
    virtual void OnTouchMoved(const Swipe& /*swipe*/, const eng::TouchSet& /*touches*/) {}
    /// The finger was lifted (or the touch cancelled), after the item cards had their turn.
    virtual void OnTouchLifted(const Swipe& /*swipe*/) {}
    /// The thrower swipe's throw of swipe.body (the grabbed ball), with the ball, ball count and
    /// shot state checked; the base clears m_fTouchTime and m_bTouchBall afterwards.
    virtual void ThrowBall(const Swipe& /*swipe*/) {}

    // ---- the headless dump ----
    /// Appends the event's own members to the dump's "event" object, after the shared ones.
    virtual void AddEventState(std::vector<EventStateEntry>& /*state*/) const {}
    friend std::vector<EventStateEntry> EventState(const EventLayer& event);

    // ---- hooks of the build; each event overrides what it has ----
    /// Background, shooter and the event's other scenery (step 4). False when a required picture
    /// is missing.
    virtual bool CreateScenery() = 0;
    /// Shape lists and the bodies that live as long as the scene (step 15).
    virtual bool CreatePermanentBodies() { return true; }
    /// The pre-game menu (step 16).
    virtual void CreateMenu();
    /// The body kinds this event's factory knows.
    [[nodiscard]] virtual std::span<const BodyKind> BodyKinds() const { return {}; }
    /// The shape-cache name of a shape-cache kind.
    [[nodiscard]] virtual std::string ShapeName(int /*kind*/) const { return {}; }

    // ---- the game timers, scheduled for the scene's whole life (round flow) ----
    virtual void gameplaytick(float dt);
    virtual void gameballCreatetick(float /*dt*/) {}
    /// The target launcher of shooting and heading (EventValues::targetCreateInterval).
    virtual void gameTargetCreatetick(float /*dt*/) {}
    virtual void gametimetick(float dt);
    virtual void gameMsgtick(float dt);

    // ---- round-flow hooks; each event overrides what its rules change ----
    /// Whether the event's play pieces are in place: the moving goal exists and the shooter is
    /// shown. Timers do nothing otherwise.
    [[nodiscard]] virtual bool IsPlayReady() const;
    /// Stops the moving goal.
    virtual void StopMovingGoal();
    /// Stops the goal and shows its picture for a new game.
    virtual void PrepareGoalForGame();
    /// Builds the obstacles of `round` (stage mode, at the round announcement).
    virtual void CreateDefender(int /*round*/) {}
    /// The last of a round announcement, after the item box's time was drawn: for the set-up
    /// whose random draws come after that one.
    virtual void FinishRoundStart() {}
    /// The event's own per-frame play (movement, shots, scoring), between the item labels and
    /// the score label.
    virtual void EventPlayStep(float /*dt*/) {}
    /// Ends a stage round: next round, all clear or game over.
    virtual void EndStageRound();
    /// The clock's warning when few seconds are left: the background flashes red with a beep.
    void WarnTimeRunningOut();
    /// Stops and removes the thrown hazard, if any; the hazard state returns to 0.
    void RemoveHazard();
    /// The thrown hazards' once-a-second draw: the warning mark starts blinking at the table's
    /// chance, when no hazard is under way.
    void ThrowHazardWhenDue();
    /// Removes a hazard that touched the bounds or left the screen on the left.
    void RemoveSpentHazard();
    /// The continue re-offer between games.
    void ShowContinueItem();
    /// In-play item cards at a game start.
    void LayoutPlayItemCards();
    /// The continue card, made once and hidden.
    void CreateContinueCard();
    /// The coin-shop and continue follow-ups of the message step.
    void PurchaseFollowUp(float dt);
    /// Leaves for the lobby (filled with the pre-game menu).
    virtual void menuBackCallback(eng::MenuItem* sender);
    /// Shows an item's message (an effect, or why nothing was used) in red for `seconds`.
    void ShowItemMessage(const std::string& text, float seconds);
    /// What an in-play item of `kind` does in this event; false when nothing was used (no
    /// target for it), so no item is consumed. The framework's form is the goal kick's.
    virtual bool ApplyItem(int kind);
    /// Hides the event's figures, goal, item box and balls at game over.
    virtual void ClearPitch();
    /// Schedules the game timers the table asks for, in its order.
    void ScheduleGameTimers();

    /// The full-screen background, stretched in x and y, at z 0. Null when missing.
    eng::Sprite* AddBackground(const std::string& file);
    /// A sprite scaled by g_fMainScale at a screen fraction; null when missing.
    eng::Sprite* AddScaledSprite(const std::string& file, ScreenPlace place, int z, bool visible);
    /// Removes a body and its sprite (if any) from the world and the layer.
    void RemoveBodyAndSprite(b2Body* body);
    /// Adds the two-sided edge a-b (metres) to m_pGroundBody in the grounds' material (friction
    /// 0.2, no bounce), its fixture tagged `tag`.
    void AddGroundEdge(b2Vec2 a, b2Vec2 b, int tag);
    /// The stadium crowd along the top, hopping twice every few seconds (goal kick, basketball).
    void AddSpectators();
    /// The clock has run out: play stops, a stage round is decided by its target and a ranking
    /// game ends.
    void TimeUp();
    /// Address of fixture tag `tag` 1..5, as fixture user data.
    [[nodiscard]] std::uintptr_t TagData(int tag);
    /// Fixture tag a fixture carries, 0 for none.
    [[nodiscard]] static int FixtureTag(b2Fixture* fixture);

  private:
    [[nodiscard]] std::string CardText(const GameItem& card) const;
    void GrabBallAtThrower();
    void ThrowerSwipeMoved(const Swipe& swipe);
    void ThrowerSwipeLifted(const Swipe& swipe);
    [[nodiscard]] Swipe SwipeTo(eng::Vec2 end) const;
    bool CreateHazardMark();
    void CreatePlayers();
    void StartFromMenu(int mode);
    void OpenNotice(TesaMessageBox& box, const char* text);
    void AddMenuButtons(eng::Node& back);
    void AddMenuCards(eng::Node& back);
    void CreateResultPanel();
    void SendEventRequest(const std::string& path, const std::string& tag, const std::string& body);
    void SendGameover();
    void OfferContinue();
    void BuyContinue();
    void StartGameoverFade(float seconds);
    void UnlockAchievements();
    /// Moves every obstacle figure `metres` to the right (negative: left), angle 0.
    void MoveFigures(float metres);
    /// The pause and clear item timers of the play step; the figures return when clear ends.
    void CountDownItemEffects(float dt);
    void ShowItemboxWhenDue();
    void CollectItembox();
    void ShowBallDigit();
    void RefreshMessageLabel(float dt);
    void CountUpResultCoins();
    bool CreateHudSprites();
    bool CreateHudLabels();
    void CreateMessageBoxes();
    const BodyKind* FindKind(int kind) const;
    void AddShape(b2Body& body, const BodyKind& kind, const eng::Texture* texture,
                  eng::Sprite* sprite, const b2FixtureDef& material);
    void Track(b2Body* body, const BodyKind& kind, eng::Sprite* sprite);
    void Untrack(b2Body* body);

    EventValues m_Values;
};
