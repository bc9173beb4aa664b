#pragma once
// A picture in the scene graph: a whole texture or a rectangle of it. Content size is the
// rectangle's size in pixels (1 pixel = 1 point). Anchor (0.5, 0.5).

#include <memory>
#include <string>

#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

class Sprite : public Node {
  public:
    /// From an asset picture; null when the file is missing or unreadable.
    [[nodiscard]] static std::shared_ptr<Sprite> create(const std::string& file);
    /// A rectangle of an asset picture (pixels, rows from the top); null when missing.
    [[nodiscard]] static std::shared_ptr<Sprite> create(const std::string& file, const Rect& rect);
    /// The whole texture; null when the texture is null.
    [[nodiscard]] static std::shared_ptr<Sprite> createWithTexture(
        std::shared_ptr<Texture> texture);
    /// A rectangle of the texture; null when the texture is null.
    [[nodiscard]] static std::shared_ptr<Sprite> createWithTexture(std::shared_ptr<Texture> texture,
                                                                   const Rect& rect);

    /// An empty sprite (no picture, draws nothing); prefer create().
    Sprite();

    /// Replaces the picture with a whole texture and resizes to it. Null clears the picture.
    void setTexture(std::shared_ptr<Texture> texture);
    /// Replaces the picture with an asset file; false (picture unchanged) when it is missing.
    [[nodiscard]] bool setPicture(const std::string& file);
    /// Shows only this rectangle of the texture (pixels, rows from the top); resizes to it.
    void setTextureRect(const Rect& rect);
    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return texture_; }
    [[nodiscard]] const Rect& textureRect() const { return rect_; }
    /// The asset name of the current picture ("" for unnamed textures).
    [[nodiscard]] const std::string& pictureName() const;

    void setFlipX(bool flip) { flipX_ = flip; }
    [[nodiscard]] bool isFlipX() const { return flipX_; }
    void setFlipY(bool flip) { flipY_ = flip; }
    [[nodiscard]] bool isFlipY() const { return flipY_; }
    /// Additive blending (glows); default is normal alpha blending, or none for opaque pictures.
    void setAdditive(bool additive) { additive_ = additive; }
    [[nodiscard]] bool isAdditive() const { return additive_; }

    void draw(Renderer& renderer, const DrawState& state) override;

  private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
    bool additive_ = false;
};

}  // namespace eng
