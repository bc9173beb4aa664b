#include "EventRegistry.h"

#include "GameBaseballValues.h"
#include "GameBasketballValues.h"
#include "GameGolfValues.h"
#include "GameScene.h"
#include "GameShootingValues.h"
#include "GameSoccerValues.h"

namespace {

template <class Event>
std::shared_ptr<EventLayer> Build() {
    return EventLayer::createEvent<Event>();
}

// One row per event; an event's issue fills in its builder.
constexpr RegisteredEvent kEvents[] = {
    {1, GoalKickValues, Build<GameScene>}, {2, BaseballValues, nullptr},
    {3, BasketballValues, nullptr},        {4, GolfValues, nullptr},
    {5, ShootingValues, nullptr},          {6, HeadingValues, nullptr},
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
    if (!layer) return nullptr;
    auto scene = eng::Scene::create();
    scene->addChild(std::move(layer));
    return scene;
}
