#pragma once
// Shared set-up of the engine core tests: a fresh headless director, the fixture pictures as the
// asset root, an empty texture cache and missing-file record.

#include <gtest/gtest.h>

#include <memory>

#include "eng/Assets.h"
#include "eng/Layer.h"
#include "eng/Log.h"
#include "eng/Scene.h"
#include "eng/Texture.h"
#include "eng/testing/Harness.h"

namespace eng::test {

class CoreTest : public ::testing::Test {
  protected:
    CoreTest() : harness_(std::make_unique<testing::Harness>(Size{1280, 720})) {
        assets::setRoot(TW_TEST_FIXTURES);
        assets::clearMissing();
        TextureCache::shared().clear();
        debuglog::clear();
    }
    ~CoreTest() override {
        harness_.reset();
        TextureCache::shared().clear();
    }

    testing::Harness& harness() { return *harness_; }
    Director& director() { return Director::shared(); }

    /// A running scene holding one full-window layer; returns the layer.
    template <typename L = Layer>
    L* runLayer() {
        auto scene = Scene::create();
        auto layer = std::make_shared<L>();
        L* raw = layer.get();
        scene->addChild(layer);
        harness().run(scene);
        return raw;
    }

  private:
    std::unique_ptr<testing::Harness> harness_;
};

}  // namespace eng::test
