/*
 * Makes a node that takes the layer input role and the window's size at construction, with touch
 * and back-key handlers that do nothing.
 */
#include "eng/Layer.h"

#include "eng/Director.h"

namespace eng {

std::shared_ptr<Layer> Layer::create() {
    return std::make_shared<Layer>();
}

Layer::Layer() {
    setInputRole(InputRole::Layer);
    setContentSize(Director::shared().windowSize());
}

void Layer::onTouchesBegan(const TouchSet&) {}
void Layer::onTouchesMoved(const TouchSet&) {}
void Layer::onTouchesEnded(const TouchSet&) {}
void Layer::onTouchesCancelled(const TouchSet&) {}
void Layer::onBackKey() {}

}  // namespace eng
