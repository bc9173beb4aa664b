/*
 * Makes scenes sized to the director's window as it is at construction.
 */
#include "eng/Scene.h"

#include "eng/Director.h"

namespace eng {

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    setContentSize(Director::shared().windowSize());
}

}  // namespace eng
