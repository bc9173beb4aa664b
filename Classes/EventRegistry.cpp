/*
 * Maps an event code to its values table and its builder, and moves between event layers and the
 * scenes that hold them. Both lookups by code go through Find, so a code without a row ends as
 * null in each. CreateEventLayer and MakeEventScene chain into a scene ready to run, and
 * RunningEventLayer gets the layer back from the director.
 */
#include "EventRegistry.h"

#include "eng/Director.h"

#include "GameBaseball.h"
#include "GameBaseballValues.h"
#include "GameBasketball.h"
#include "GameGolf.h"
#include "GameGolfValues.h"
#include "GameScene.h"
#include "GameShooting.h"
#include "GameShootingValues.h"
#include "GameSoccer.h"

namespace {

// Gives each event class the same plain function type, so its address fits the table's create
// pointer.
template <class Event>
std::shared_ptr<EventLayer> Build() {
    return EventLayer::createEvent<Event>();
}

// One row per event; an event's issue fills in its builder.
constexpr RegisteredEvent kEvents[] = {
    {1, GoalKickValues, Build<GameScene>},         // goal kick
    {2, BaseballValues, Build<GameBaseball>},      // can knock-down
    {3, BasketballValues, Build<GameBasketball>},  // basketball
    {4, GolfValues, Build<GameGolf>},              // golf
    {5, ShootingValues, Build<GameShooting>},      // shooting
    {6, HeadingValues, Build<GameSoccer>},         // heading
};

const RegisteredEvent* Find(int code) {
    for (const RegisteredEvent& entry : kEvents)
        if (entry.code == code) return &entry;
    return nullptr;
}

}  // namespace

std::span<const RegisteredEvent> RegisteredEvents() {
    return kEvents;
}

const EventValues* EventValuesOf(int code) {
    const RegisteredEvent* entry = Find(code);
    return entry ? &entry->values() : nullptr;
}

std::shared_ptr<EventLayer> CreateEventLayer(int code) {
    const RegisteredEvent* entry = Find(code);
    return entry && entry->create ? entry->create() : nullptr;
}

std::shared_ptr<eng::Scene> MakeEventScene(std::shared_ptr<EventLayer> layer) {
    // Passing null through lets a failed CreateEventLayer be handed straight in.
    if (!layer) return nullptr;
    auto scene = eng::Scene::create();
    scene->addChild(std::move(layer));
    return scene;
}

EventLayer* RunningEventLayer() {
    eng::Scene* scene = eng::Director::shared().runningScene();
    if (!scene) return nullptr;
    // Looks at direct children only, which is where MakeEventScene puts the layer. The returned
    // pointer owns nothing and is good only while the scene keeps the layer.
    for (const auto& child : scene->children())
        if (auto* event = dynamic_cast<EventLayer*>(child.get())) return event;
    return nullptr;
}
