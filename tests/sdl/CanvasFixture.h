#pragma once
// A fresh director drawing into a software canvas, with solid-colour pictures made in memory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "eng/Director.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"
#include "eng/Texture.h"
#include "eng/sdl/OffscreenCanvas.h"

namespace eng::sdl::test {

inline std::shared_ptr<Texture> solid(int w, int h, Rgba c, const std::string& name = "solid") {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
    return Texture::createFromPixels(w, h, std::move(px), name);
}

/// Left half one colour, right half another: shows which way a picture was turned or mirrored.
inline std::shared_ptr<Texture> halves(int w, int h, Rgba left, Rgba right) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = x < w / 2 ? left : right;
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    return Texture::createFromPixels(w, h, std::move(px), "halves");
}

class CanvasTest : public ::testing::Test {
  protected:
    explicit CanvasTest(Size size = {320, 240}) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        Director::resetShared(size);
        std::string error;
        canvas_ = OffscreenCanvas::create(size, error);
        EXPECT_TRUE(canvas_) << error;
        scene_ = Scene::create();
        Director::shared().runWithScene(scene_);
        if (canvas_) Director::shared().setRenderer(&canvas_->renderer());
    }
    ~CanvasTest() override {
        Director::shared().setRenderer(nullptr);
        Director::resetShared();
    }

    void draw() { Director::shared().drawFrame(); }
    Scene& scene() { return *scene_; }
    OffscreenCanvas& canvas() { return *canvas_; }

    /// Adds a sprite of `texture` at `position` with its anchor.
    Sprite* add(std::shared_ptr<Texture> texture, Vec2 position, Node* parent = nullptr,
                int z = 0) {
        auto sprite = Sprite::createWithTexture(std::move(texture));
        Sprite* raw = sprite.get();
        sprite->setPosition(position);
        (parent ? parent : scene_.get())->addChild(sprite, z);
        return raw;
    }

    std::unique_ptr<OffscreenCanvas> canvas_;
    std::shared_ptr<Scene> scene_;
};

}  // namespace eng::sdl::test
