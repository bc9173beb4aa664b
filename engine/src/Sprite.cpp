/*
 * Draws a rectangle of a shared texture as one sprite command. The factories and setters keep
 * three things in step: the texture, the source rectangle and the content size, which follows the
 * rectangle. draw() turns them, with the inherited state, into a command for the renderer.
 */
#include "eng/Sprite.h"

#include "eng/Renderer.h"

namespace eng {
namespace {
// pictureName() returns a reference, so the empty name has to outlive the call.
const std::string kNoName;
}

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    return createWithTexture(TextureCache::shared().load(file));
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    return createWithTexture(TextureCache::shared().load(file), rect);
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->setTexture(std::move(texture));
    return sprite;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(std::shared_ptr<Texture> texture,
                                                  const Rect& rect) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    // Assigned directly, since setTexture() would first select the whole texture.
    sprite->texture_ = std::move(texture);
    sprite->setTextureRect(rect);
    return sprite;
}

void Sprite::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    setTextureRect(texture_ ? Rect{0, 0, texture_->size().width, texture_->size().height} : Rect{});
}

bool Sprite::setPicture(const std::string& file) {
    auto texture = TextureCache::shared().load(file);
    // A failed load keeps the current picture and rectangle.
    if (!texture) return false;
    setTexture(std::move(texture));
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

const std::string& Sprite::pictureName() const {
    return texture_ ? texture_->name() : kNoName;
}

void Sprite::draw(Renderer& renderer, const DrawState& state) {
    if (!texture_ || state.opacity == 0) return;
    SpriteCommand command;
    command.state = state;
    // The command borrows the texture; the sprite's shared_ptr keeps ownership.
    command.texture = texture_.get();
    command.source = rect_;
    command.size = contentSize();
    command.flipX = flipX_;
    command.flipY = flipY_;
    // Additive wins over the other modes. Blending is skipped only for an opaque texture at full
    // opacity; at 128 the same texture needs Alpha.
    if (additive_)
        command.blend = BlendMode::Additive;
    else if (texture_->isOpaque() && state.opacity == 255)
        command.blend = BlendMode::None;
    else
        command.blend = BlendMode::Alpha;
    renderer.drawSprite(command);
}

}  // namespace eng
