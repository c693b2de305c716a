/*
 * Draws pictures and text into the rectangle of the object's RectTransform. Setters store a value
 * and call invalidate(); draw() later works in the object's local units and takes the corners
 * through its world matrix. Everything ends in quadOver except a partial radial fill, which builds
 * a fan of triangles. Nothing is drawn when the colour multiplied by the tint has no alpha left.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/store/resources.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

struct LocalToScreen {
  glm::mat4 m;
  glm::vec2 operator()(float x, float y) const { return glm::vec2(m * glm::vec4(x, y, 0.0f, 1.0f)); }
};

// Local y runs up, so the corners go bottom left, bottom right, top right, top left.
void quadOver(Renderer& r, const LocalToScreen& at, Rect rect, glm::vec2 uvMin, glm::vec2 uvMax, Texture* tex, Color c) {
  const glm::vec2 corners[4] = {at(rect.x, rect.y), at(rect.x + rect.width, rect.y),
                                at(rect.x + rect.width, rect.y + rect.height), at(rect.x, rect.y + rect.height)};
  r.drawQuad(corners, uvMin, uvMax, tex, c);
}
}  // namespace

// ---- Graphic ----

void Graphic::setColor(Color c) {
  if (c == color_) return;
  color_ = c;
  invalidate();
}

void Graphic::setTint(Color c) {
  if (c == tint_) return;
  tint_ = c;
  invalidate();
}

RectTransform* Graphic::rectTransform() const { return object().require<RectTransform>(); }

// The whole rectangle counts, including see-through parts of a sprite and the bands that
// preserveAspect leaves bare.
bool Graphic::hit(glm::vec2 p) const {
  const RectTransform* rt = rectTransform();
  return rt && rt->containsScreenPoint(p);
}

// ---- Image ----

void Image::setSprite(SpritePtr s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  invalidate();
}

void Image::setFillAmount(float amount) {
  // Clamped before the comparison, so asking a full image for 1.5 is no change.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount == fill_) return;
  fill_ = amount;
  invalidate();
}

// The fill amount is kept, so at the default of 1 the whole picture still shows until
// setFillAmount lowers it.
void Image::setFilled(FillMethod method, int origin, bool clockwise) {
  type_ = ImageType::Filled;
  method_ = method;
  origin_ = origin;
  clockwise_ = clockwise;
  invalidate();
}

void Image::draw(Renderer& renderer) const {
  const RectTransform* rt = rectTransform();
  const Color c = drawnColor();
  if (!rt || c.a <= 0.0f) return;
  Rect r = rt->rect();
  Texture* tex = sprite_ ? sprite_->texture.get() : nullptr;
  // Cuts the rectangle to the picture's shape and centres it: a 200 by 100 picture in a 300 by 300
  // rectangle becomes 300 by 150, moved up by 75. A partial fill is then measured on this smaller
  // rectangle.
  if (preserveAspect && tex && tex->width() > 0 && tex->height() > 0 && r.width > 0 && r.height > 0) {
    const float pictureAspect = static_cast<float>(tex->width()) / static_cast<float>(tex->height());
    if (r.width / r.height > pictureAspect) {
      const float w = r.height * pictureAspect;
      r.x += (r.width - w) / 2;
      r.width = w;
    } else {
      const float h = r.width / pictureAspect;
      r.y += (r.height - h) / 2;
      r.height = h;
    }
  }
  const LocalToScreen at{transform().worldMatrix()};
  if (type_ == ImageType::Simple || fill_ >= 1.0f) {
    quadOver(renderer, at, r, {0, 0}, {1, 1}, tex, c);
    return;
  }
  if (fill_ <= 0.0f) return;
  if (method_ == FillMethod::Horizontal) {
    // Rectangle and texture are cut by the same share, so the picture is uncovered and not
    // squeezed. A fill of 0.25 from the right on a width of 200 draws 50 units from x + 150, with
    // u from 0.75 to 1.
    const bool fromRight = origin_ == 1;
    Rect part = r;
    part.width = r.width * fill_;
    if (fromRight) part.x = r.x + r.width - part.width;
    quadOver(renderer, at, part, {fromRight ? 1 - fill_ : 0, 0}, {fromRight ? 1 : fill_, 1}, tex, c);
    return;
  }
  if (method_ == FillMethod::Vertical) {
    const bool fromTop = origin_ == 1;
    Rect part = r;
    part.height = r.height * fill_;
    if (fromTop) part.y = r.y + r.height - part.height;
    quadOver(renderer, at, part, {0, fromTop ? 1 - fill_ : 0}, {1, fromTop ? 1 : fill_}, tex, c);
    return;
  }
  // Radial: a fan from the centre, starting at the origin side and sweeping
  // fill × 360°, each ray ending on the rectangle's border.
  static const float kStart[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
  const float start = kStart[std::clamp(origin_, 0, 3)];
  // Angles grow anticlockwise, so a clockwise sweep runs through them backwards.
  const float dir = clockwise_ ? -1.0f : 1.0f;
  // One step for about 5 degrees: a fill of 0.25 sweeps 90 degrees in 18 steps.
  const int steps = std::max(2, static_cast<int>(std::ceil(72.0f * fill_)));
  std::vector<Vertex> v;
  std::vector<int> idx;
  v.push_back({at(r.x + r.width / 2, r.y + r.height / 2), {0.5f, 0.5f}});
  for (int k = 0; k <= steps; ++k) {
    const float a = start + dir * 2.0f * kPi * fill_ * static_cast<float>(k) / static_cast<float>(steps);
    const glm::vec2 d(std::cos(a), std::sin(a));
    // Dividing by the larger part pushes the point from the unit circle out to the square from -1
    // to 1, so the 45 degree ray ends in the corner (1, 1). The larger part of a unit vector is
    // never zero.
    const glm::vec2 q = d / std::max(std::abs(d.x), std::abs(d.y));
    // The same 0 to 1 point serves as the place in the rectangle and as the texture coordinate,
    // which keeps the picture undistorted.
    const glm::vec2 n = (q + 1.0f) * 0.5f;
    v.push_back({at(r.x + n.x * r.width, r.y + n.y * r.height), n});
    // Vertex 0 is the centre and ray k is vertex k + 1, so each triangle joins the centre, the ray
    // before and this one.
    if (k > 0) {
      idx.push_back(0);
      idx.push_back(k);
      idx.push_back(k + 1);
    }
  }
  renderer.drawTriangles(v, idx, tex, c);
}

// ---- RawImage ----

void RawImage::setTexture(TexturePtr t) {
  if (t == texture_) return;
  texture_ = std::move(t);
  Resources::await(texture_);  // one of a scene's spare pictures, now shown
  invalidate();
}

void RawImage::draw(Renderer& renderer) const {
  const RectTransform* rt = rectTransform();
  const Color c = drawnColor();
  if (!rt || c.a <= 0.0f) return;
  const LocalToScreen at{transform().worldMatrix()};
  quadOver(renderer, at, rt->rect(), uvRect.min(), uvRect.max(), texture_.get(), c);
}

// ---- Text ----

void Text::setText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  invalidate();
}

void Text::setAlignment(TextAlign a) {
  align_ = a;
  invalidate();
}

void Text::setBestFit(bool on, float minSize) {
  bestFit_ = on;
  minSize_ = minSize;
  invalidate();
}

void Text::setOutline(float width, Color color) {
  outline_ = width;
  outlineColor_ = color;
  invalidate();
}

void Text::draw(Renderer& renderer) const {
  const RectTransform* rt = rectTransform();
  const Color c = drawnColor();
  if (!rt || text_.empty() || c.a <= 0.0f) return;
  const glm::mat4 m = transform().worldMatrix();
  // The target's pixels to a canvas unit: text is rendered at the density it is shown with.
  const float sx = glm::length(glm::vec3(m[0])) * renderer.pixelRatio(),
              sy = glm::length(glm::vec3(m[1])) * renderer.pixelRatio();
  // Both scales divide the texture's size further down, so an object squashed to nothing stops
  // here.
  if (sx <= 0.0f || sy <= 0.0f) return;
  const std::string file = Resources::fontFile(font_);
  if (file.empty()) return;
  const Rect r = rt->rect();
  auto clampByte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  TextCache::Request req;
  req.fontFile = file;
  // The vertical scale sets the letter size: size 48 at a scale of 1.5 asks for 72 pixels.
  req.pixelSize = std::max(1, static_cast<int>(std::lround(size_ * sy)));
  // 0 stands for no wrapping, so a wrapped width is held at 1 or more.
  req.wrapWidth = wrap ? std::max(1, static_cast<int>(r.width * sx)) : 0;
  req.outline = static_cast<int>(std::lround(outline_ * sy));
  req.outlineColor = {clampByte(outlineColor_.r), clampByte(outlineColor_.g), clampByte(outlineColor_.b),
                      clampByte(outlineColor_.a)};
  req.align = align_;
  req.text = text_;
  TexturePtr tex = renderer.text().render(req);
  if (bestFit_) {
    const int minPx = std::max(1, static_cast<int>(std::lround(minSize_ * sy)));
    // Renders again at nine tenths of the size until the text fits or minPx is reached, for
    // example 25, 22, 19, 17. Rounding down makes every round smaller, so the loop ends; text that
    // is still too large at minPx is drawn over the rectangle's edges. The half pixel allows for
    // rounding.
    while (tex && req.pixelSize > minPx &&
           (static_cast<float>(tex->height()) > r.height * sy + 0.5f || static_cast<float>(tex->width()) > r.width * sx + 0.5f)) {
      req.pixelSize = std::max(minPx, static_cast<int>(static_cast<float>(req.pixelSize) * 0.9f));
      // The outline shrinks with the letters, to a twelfth of their size but not below one pixel:
      // at 36 pixels it is at most 3. An outline of 0 stays 0.
      req.outline = std::min(req.outline, std::max(1, req.pixelSize / 12));
      tex = renderer.text().render(req);
    }
  }
  if (!tex) return;
  // Back from target pixels to canvas units, so the texture is shown at the size it was rendered.
  const float tw = static_cast<float>(tex->width()) / sx, th = static_cast<float>(tex->height()) / sy;
  const int a = static_cast<int>(align_);
  // Relies on TextAlign being numbered row by row from the upper left, three to a row: value 5
  // gives column 2, row 1.
  const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  const float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - tw) / 2 : r.x + r.width - tw;
  const float y = row == 0 ? r.y + r.height - th : row == 1 ? r.y + (r.height - th) / 2 : r.y;
  quadOver(renderer, LocalToScreen{m}, {x, y, tw, th}, {0, 0}, {1, 1}, tex.get(), c);
}

}  // namespace engine
