/*
 * Builds a scene from pictures computed in memory, so it needs no image files. The pictures go
 * into the shared texture cache first, because the sprites, button and edit box then ask for them
 * by name. One layer creates the nodes, places them by fractions of the window size and starts
 * their endless actions. The button's callback raises a file-wide counter, which each build sets
 * back to zero and which callers can read without holding the scene.
 */
#include "eng/demo/DemoScene.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "eng/Actions.h"
#include "eng/Director.h"
#include "eng/EditBox.h"
#include "eng/Label.h"
#include "eng/Layer.h"
#include "eng/Menu.h"
#include "eng/Particles.h"
#include "eng/Sprite.h"
#include "eng/Texture.h"

namespace eng::demo {
namespace {

int presses = 0;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A picture of `w` x `h` filled by `shade(x, y)`, registered in the cache under `name`.
template <typename Shade>
void makePicture(const std::string& name, int w, int h, Shade shade) {
    // Rows follow one another from y = 0, four bytes per pixel in the order r, g, b, a: a 64x36
    // picture takes 9216 bytes.
    std::vector<std::uint8_t> px;
    px.reserve(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba c = shade(x, y);
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    }
    TextureCache::shared().add(name, Texture::createFromPixels(w, h, std::move(px), name));
}

void makePictures() {
    // Red runs from 90 to 125 and green from 150 to 185 over the 36 rows, so neither byte
    // overflows.
    makePicture("demo/sky.png", 64, 36, [](int, int y) {
        return Rgba{std::uint8_t(90 + y), std::uint8_t(150 + y), 230, 255};
    });
    makePicture("demo/ball.png", 64, 64, [](int x, int y) {
        // 31.5 is the middle of pixels 0 to 63. The squares are 16 pixels wide: (0, 0) is dark,
        // (16, 0) light.
        float dx = float(x) - 31.5f, dy = float(y) - 31.5f;
        bool inside = dx * dx + dy * dy < 31.0f * 31.0f;
        bool patch = (x / 16 + y / 16) % 2 == 0;
        return Rgba{std::uint8_t(patch ? 30 : 240), std::uint8_t(patch ? 30 : 240),
                    std::uint8_t(patch ? 30 : 240), std::uint8_t(inside ? 255 : 0)};
    });
    makePicture("demo/button.png", 200, 80, [](int, int) { return Rgba{40, 160, 70, 255}; });
    makePicture("demo/buttonon.png", 200, 80, [](int, int) { return Rgba{80, 210, 110, 255}; });
    makePicture("demo/namebox.png", 30, 30, [](int x, int y) {
        // A border three pixels wide: 0 to 2 and 27 to 29 on both axes.
        bool edge = x < 3 || y < 3 || x > 26 || y > 26;
        return edge ? Rgba{60, 60, 60, 255} : Rgba{250, 250, 250, 255};
    });
    makePicture("demo/spark.png", 16, 16, [](int x, int y) {
        // Alpha drops by 30 per pixel from the middle and is still about 15 just inside distance
        // 8. A larger radius or slope could make it negative, which must not be converted to a
        // byte.
        float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f);
        return Rgba{255, 230, 160, std::uint8_t(d < 8 ? 255 - d * 30 : 0)};
    });
    for (int i = 0; i < 3; ++i) {
        makePicture("demo/runner" + std::to_string(i) + ".png", 24, 40, [i](int x, int) {
            return Rgba{std::uint8_t(200 - 50 * i), 80, std::uint8_t(60 + 60 * i),
                        std::uint8_t(x > 3 && x < 20 ? 255 : 0)};
        });
    }
}

class DemoLayer : public Layer {
  public:
    // Needs makePictures() to have run. On false the caller leaves the layer out and the scene
    // stays empty.
    bool build() {
        Size win = Director::shared().windowSize();
        auto sky = Sprite::create("demo/sky.png");
        if (!sky) return false;
        sky->setPosition(win.width / 2, win.height / 2);
        // Stretches the small picture over the window: at 1280x720 both scales are 20.
        sky->setScaleX(win.width / sky->contentSize().width);
        sky->setScaleY(win.height / sky->contentSize().height);
        addChild(sky, 0);

        auto ball = Sprite::create("demo/ball.png");
        ball->setPosition(win.width * 0.2f, win.height * 0.3f);
        // One round takes 3 seconds. The two moves cancel out and the opacity returns to 255, so
        // rounds repeat without drift or a jump.
        ball->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(1.0, {win.width * 0.6f, 0}), RotateBy::create(0.5, 360),
             MoveBy::create(1.0, {-win.width * 0.6f, 0}), FadeTo::create(0.25, 128),
             FadeTo::create(0.25, 255)})));
        addChild(ball, 6);

        auto runner = Sprite::create("demo/runner0.png");
        runner->setPosition(win.width * 0.3f, win.height * 0.15f);
        auto frames = Animation::create(
            std::vector<std::string>{"demo/runner0.png", "demo/runner1.png", "demo/runner2.png"},
            0.1);
        // Two actions share the sprite: this one swaps its picture every 0.1 seconds while the
        // next moves and turns it.
        runner->runAction(RepeatForever::create(Animate::create(frames)));
        runner->runAction(RepeatForever::create(Sequence::create(
            {MoveBy::create(1.5, {win.width * 0.4f, 0}), TurnTo::create(0.1, 180),
             MoveBy::create(1.5, {-win.width * 0.4f, 0}), TurnTo::create(0.1, 360)})));
        addChild(runner, 5);

        auto title = Label::create("Tumblewick engine demo", "Arial", 48);
        auto korean = Label::create("코인이 부족합니다", "Arial", 36);
        if (!title || !korean) return false;
        title->setPosition(win.width / 2, win.height * 0.9f);
        korean->setPosition(win.width / 2, win.height * 0.8f);
        korean->setColor({255, 0, 0});
        // Ends on the red set above, so the colour does not jump when the loop restarts.
        korean->runAction(RepeatForever::create(Sequence::create(
            {TintTo::create(0.5, {255, 255, 0}), TintTo::create(0.5, {255, 0, 0})})));
        addChild(title, 1);
        addChild(korean, 1);

        auto counter = Label::create("presses: 0", "Arial", 28);
        counter->setAnchorPoint({0, 1});
        counter->setPosition(win.width * 0.05f, win.height * 0.95f);
        // The callback keeps a plain pointer, so the label must live as long as the button can be
        // pressed. Both hang under this layer.
        Label* counterRaw = counter.get();
        addChild(counter, 1);

        auto button =
            MenuItemImage::create("demo/button.png", "demo/buttonon.png", [counterRaw](MenuItem*) {
                ++presses;
                counterRaw->setString("presses: " + std::to_string(presses));
            });
        // The headless demo's main() taps exactly this point; move both together.
        button->setPosition(win.width / 2, win.height * 0.55f);
        auto menu = Menu::create({button});
        addChild(menu, 2);

        auto name = EditBox::create({win.width / 4, win.height / 15}, "demo/namebox.png");
        name->setPosition(win.width * 0.8f, win.height * 0.7f);
        name->setPlaceholder("Input nickname");
        name->setFontColor(kBlack);
        name->setMaxLength(10);
        name->setReturnType(ReturnKey::Done);
        addChild(name, 2);

        auto sparks = ParticleSystem::create(ParticleKind::Fireworks);
        sparks->setTexture(TextureCache::shared().find("demo/spark.png"));
        sparks->setPosition(win.width * 0.5f, win.height * 0.35f);
        // A fixed seed, so the sparks do not differ from run to run for that reason.
        sparks->setSeed(7);
        addChild(sparks, 5);

        setTouchEnabled(true);
        setBackKeyEnabled(true);
        return true;
    }

    // Ending the director also stops the frame loop in the demo's main(), which tests hasEnded().
    void onBackKey() override { Director::shared().end(); }
};

}  // namespace

// The pictures must be in the cache before build() looks them up.
std::shared_ptr<Scene> buildDemoScene() {
    presses = 0;
    makePictures();
    auto scene = Scene::create();
    auto layer = std::make_shared<DemoLayer>();
    if (layer->build()) scene->addChild(layer);
    return scene;
}

// The count outlives the scene and lasts until the next build resets it.
int demoButtonPresses() {
    return presses;
}

}  // namespace eng::demo
