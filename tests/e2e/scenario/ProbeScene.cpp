/*
 * Builds the probe scene at fixed positions and turns what reaches it into short text events. The
 * layer keeps plain pointers to its children so tests can address them directly, while the scene
 * graph holds the objects themselves.
 */
#include "ProbeScene.h"

#include <cmath>

std::shared_ptr<eng::Scene> ScenarioProbeLayer::scene(ScenarioProbeLayer*& layer) {
    auto scene = eng::Scene::create();
    auto probe = std::make_shared<ScenarioProbeLayer>();
    probe->setTouchEnabled(true);
    probe->setBackKeyEnabled(true);

    // The callback captures a plain pointer, so the button doesn't hold a share of the layer that
    // contains it, which would keep both alive for good.
    auto go = eng::MenuItemImage::create(
        "Button/go.png", "", [probe = probe.get()](auto*) { probe->events.push_back("go"); });
    auto stop = eng::MenuItemImage::create(
        "Button/stop.png", "", [probe = probe.get()](auto*) { probe->events.push_back("stop"); });
    go->setPosition(100, 50);
    stop->setPosition(300, 50);
    probe->go = go.get();
    probe->stop = stop.get();
    auto menu = eng::Menu::create({go, stop});
    probe->menu = menu.get();
    probe->addChild(menu, 1);

    auto label = eng::Label::create("Score 0", "Arial", 20);
    label->setPosition(640, 700);
    probe->label = label.get();
    probe->addChild(label);

    auto field = eng::EditBox::create({200, 40}, "Button/field.png");
    field->setPlaceholder("Input nickname");
    field->setTag(20);
    field->setPosition(640, 360);
    field->setDelegate(probe.get());
    probe->field = field.get();
    probe->addChild(field);

    // The caller's pointer is valid only as long as the returned scene keeps the layer.
    layer = probe.get();
    scene->addChild(probe);
    return scene;
}

void ScenarioProbeLayer::note(const char* phase, const eng::TouchSet& touches) {
    // Coordinates are rounded to whole numbers, so a touch 0 beginning at (99.6, 50.2) reads
    // "began 0 100,50".
    for (const auto& touch : touches) {
        events.push_back(std::string(phase) + " " + std::to_string(touch.id) + " " +
                         std::to_string(std::lround(touch.location.x)) + "," +
                         std::to_string(std::lround(touch.location.y)));
    }
}
