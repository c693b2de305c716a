#pragma once
// What UI objects draw: Image (a sprite, optionally filled partway), RawImage
// (a texture) and Text. Each draws into its object's RectTransform and can be
// hit by the pointer (raycastTarget).

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Graphic : public Behaviour {
 public:
  bool raycastTarget = true;

  Color color() const { return color_; }
  void setColor(Color c);
  // A second colour multiplied in, used by controls for their disabled look.
  void setTint(Color c);
  Color drawnColor() const { return color_ * tint_; }

  virtual void draw(Renderer& renderer) const = 0;
  // Whether the screen point falls on this graphic.
  bool hit(glm::vec2 screenPoint) const;

 protected:
  // Its object's RectTransform, which every UI graphic needs (a missing one is logged once).
  RectTransform* rectTransform() const;

 private:
  Color color_ = kWhite;
  Color tint_ = kWhite;
};

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(SpritePtr sprite) : sprite_(std::move(sprite)) {}

  const SpritePtr& sprite() const { return sprite_; }
  void setSprite(SpritePtr s);
  // The picture's name, or empty.
  std::string spriteName() const { return sprite_ ? sprite_->name : std::string{}; }

  ImageType type() const { return type_; }
  FillMethod fillMethod() const { return method_; }
  // Filled images show this fraction (0..1) of the picture.
  float fillAmount() const { return fill_; }
  void setFillAmount(float amount);
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  void setFilled(FillMethod method, int origin = 0, bool clockwise = true);
  bool preserveAspect = false;

  void draw(Renderer& renderer) const override;

 private:
  SpritePtr sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod method_ = FillMethod::Horizontal;
  int origin_ = 0;
  bool clockwise_ = true;
  float fill_ = 1.0f;
};

class RawImage : public Graphic {
 public:
  RawImage() = default;
  explicit RawImage(TexturePtr texture) : texture_(std::move(texture)) {}
  const TexturePtr& texture() const { return texture_; }
  void setTexture(TexturePtr t);
  std::string textureName() const { return texture_ ? texture_->name() : std::string{}; }
  // The part of the texture shown, in picture space (0..1, v up).
  Rect uvRect{0, 0, 1, 1};

  void draw(Renderer& renderer) const override;

 private:
  TexturePtr texture_;
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string text, float size = 48.0f) : Text() {
    text_ = std::move(text);
    size_ = size;
  }

  const std::string& text() const { return text_; }
  void setText(std::string t);
  float fontSize() const { return size_; }
  TextAlign alignment() const { return align_; }
  void setAlignment(TextAlign a);
  // A font resource path.
  // Shrinks the text to fit its rectangle, down to minSize.
  void setBestFit(bool on, float minSize = 12.0f);
  // An outline around the letters, in canvas units (0: none). It is tinted by
  // the text colour too, so it should be dark.
  void setOutline(float width, Color color = hex(0x000000, 0.85f));
  bool wrap = true;

  void draw(Renderer& renderer) const override;

 private:
  std::string text_;
  float size_ = 48.0f;
  TextAlign align_ = TextAlign::MiddleCenter;
  std::string font_ = "fonts/ComicNeue-Bold";
  bool bestFit_ = false;
  float minSize_ = 12.0f;
  float outline_ = 0.0f;
  Color outlineColor_ = hex(0x000000, 0.85f);
};

}  // namespace engine
