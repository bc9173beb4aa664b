/*
 * Turns an event code into its layer through a small table of creators, and puts a finished layer
 * into a new scene.
 */
#include "framework/EventFactory.h"

#include "GameGolf.h"
#include "GameScene.h"

namespace {

struct EventEntry {
    int code;
    std::shared_ptr<EventLayer> (*create)();
};

// The lambdas capture nothing, so they convert to the plain function pointers of the table.
constexpr EventEntry kEvents[] = {
    {1, [] { return std::shared_ptr<EventLayer>(GameScene::create()); }},
    {4, [] { return std::shared_ptr<EventLayer>(GameGolf::create()); }},
};

}  // namespace

std::shared_ptr<EventLayer> CreateEventLayer(int code) {
    for (const EventEntry& entry : kEvents)
        if (entry.code == code) return entry.create();
    return nullptr;
}

// A null layer gives a null scene, so CreateEventLayer's result can be passed straight in and only
// the scene tested.
std::shared_ptr<eng::Scene> MakeEventScene(std::shared_ptr<EventLayer> layer) {
    if (!layer) return nullptr;
    auto scene = eng::Scene::create();
    scene->addChild(std::move(layer));
    return scene;
}
