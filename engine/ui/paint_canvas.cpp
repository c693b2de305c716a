/*
 * Lets fingers paint on a duplicate of a picture, rub it back to the picture, or fill areas of it.
 * update() turns touches into strokes, which strokeTo and paintSegment write as pixels, or hands a
 * press to fillAt. Before a square of pixels is first written in a step, tileAt saves it; the
 * saved pixels serve both undo and blending. Written areas gather in changed_ and reach the
 * texture at the end of update() or in endStrokes(). Rows count from the top here, while
 * pixelsChanged is given y from the bottom.
 */
#include "engine/ui/paint_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/flood_fill.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Only squares that a step reaches are saved, each 64 * 64 * 4 = 16384 bytes of pixels and 4096 of
// coverage.
constexpr int kTile = 64;  // undo squares, in pixels

Ref<PaintCanvas>& current() {
  static Ref<PaintCanvas> canvas;
  return canvas;
}

// Holding t between 0 and 1 gives a stroke round ends. When a equals b, as in a tap, t is 0 and
// the result is the distance to that point, which paints a dot.
float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}
}  // namespace

// The copy gets a painting of its own, made from the untouched picture; the other canvas's strokes
// and undo step are not taken over.
PaintCanvas::PaintCanvas(const PaintCanvas& other)
    : Behaviour(other), mode_(other.mode_), radius_(other.radius_), colour_(other.colour_) {
  picture_ = other.picture_;
  painting_ = picture_ ? picture_->duplicate("painting") : nullptr;
  tilesX_ = other.tilesX_;
  tilesY_ = other.tilesY_;
}

PaintCanvas* PaintCanvas::instance() { return current().get(); }

void PaintCanvas::awake() {
  current() = this;
  // A copied canvas made its painting in the constructor, and here its RawImage is pointed at it.
  if (auto* image = get<RawImage>(); image && painting_) image->setTexture(painting_);
}

void PaintCanvas::onDestroy() {
  // Checked so that an old canvas destroyed after a new one has woken does not clear the new one.
  if (current().get() == this) current() = nullptr;
}

void PaintCanvas::onEnable() { fitToParent(); }

void PaintCanvas::onDisable() { endStrokes(); }

void PaintCanvas::setPicture(TexturePtr picture) {
  // Running strokes are dropped without drawing their last part, as they belong to the painting
  // being replaced.
  strokes_.clear();
  undo_.clear();
  picture_ = std::move(picture);
  painting_ = picture_ ? picture_->duplicate("painting") : nullptr;
  // Keeps the rule that a painting has its picture too; clearPainting and paintSegment test only
  // painting_ before they use picture_.
  if (!painting_) picture_ = nullptr;
  // Rounded up so the last, partial square counts: a width of 1000 needs 16.
  tilesX_ = painting_ ? (painting_->width() + kTile - 1) / kTile : 0;
  tilesY_ = painting_ ? (painting_->height() + kTile - 1) / kTile : 0;
  fillBounds_ = painting_ ? SDL_Rect{0, 0, painting_->width(), painting_->height()} : SDL_Rect{0, 0, 0, 0};
  if (auto* image = get<RawImage>()) image->setTexture(painting_);
  // No real size equals -1, so fitToParent cannot return early and fits the new picture's shape.
  parentSize_ = glm::vec2(-1.0f);
  fitToParent();
}

void PaintCanvas::setFillBounds(SDL_Rect bounds) {
  const SDL_Rect whole = painting_ ? SDL_Rect{0, 0, painting_->width(), painting_->height()} : SDL_Rect{0, 0, 0, 0};
  // Bounds that miss the painting become empty, and fillAt then turns down every point.
  if (!SDL_IntersectRect(&bounds, &whole, &fillBounds_)) fillBounds_ = {0, 0, 0, 0};
}

void PaintCanvas::clearPainting() {
  strokes_.clear();
  // The saved squares go as well, so clearing cannot be undone.
  undo_.clear();
  if (!painting_) return;
  painting_->copyPixels(*picture_, 0, 0);
}

void PaintCanvas::setBrushSize(int radius) {
  if (radius == radius_) return;
  // Must come before the change, because it paints the last part of running strokes with the old
  // radius. A finger still down paints no more until it presses again. setMode and setPaintColor
  // keep the same order.
  endStrokes();
  radius_ = std::max(1, radius);
}

void PaintCanvas::setMode(Mode m) {
  if (m == mode_) return;
  endStrokes();
  mode_ = m;
}

void PaintCanvas::setPaintColor(SDL_Color c) {
  if (c.r == colour_.r && c.g == colour_.g && c.b == colour_.b && c.a == colour_.a) return;
  endStrokes();
  colour_ = c;
}

void PaintCanvas::endStrokes() {
  // A curve stops halfway to the newest touch point, so the remaining half is drawn here as a
  // straight piece.
  for (auto& [finger, s] : strokes_) paintSegment(s.drawnTo, s.last);
  strokes_.clear();
  if (painting_ && !SDL_RectEmpty(&changed_)) {
    // Turns the rows round: in a painting 600 high, an area at y 100 with height 50 is reported at
    // 600 - 100 - 50 = 450.
    painting_->pixelsChanged({changed_.x, painting_->height() - changed_.y - changed_.h, changed_.w, changed_.h});
  }
  changed_ = {0, 0, 0, 0};
}

void PaintCanvas::undo() {
  if (!canUndo() || !painting_) return;
  SDL_Surface* s = painting_->surface();
  const int w = painting_->width(), h = painting_->height();
  for (int ty = 0; ty < tilesY_; ++ty) {
    for (int tx = 0; tx < tilesX_; ++tx) {
      const Tile* tile = undo_[static_cast<size_t>(ty * tilesX_ + tx)].get();
      if (!tile) continue;
      const int x0 = tx * kTile, y0 = ty * kTile;
      // Squares on the right and lower edges may be cut: at a width of 100 the second one has 36
      // columns. Its saved rows are still kTile pixels apart.
      const int cols = std::min(kTile, w - x0), rows = std::min(kTile, h - y0);
      for (int y = 0; y < rows; ++y) {
        std::memcpy(static_cast<uint8_t*>(s->pixels) + (y0 + y) * s->pitch + x0 * 4,
                    tile->before.data() + static_cast<size_t>(y * kTile * 4), static_cast<size_t>(cols) * 4);
      }
      const SDL_Rect area{x0, y0, cols, rows};
      if (SDL_RectEmpty(&changed_)) {
        changed_ = area;
      } else {
        SDL_UnionRect(&changed_, &area, &changed_);
      }
    }
  }
  // Cleared before endStrokes, because paintSegment does nothing without an open step. Strokes
  // still running are thus dropped and paint nothing over the restored pixels. There is one step
  // to undo and no redo.
  undo_.clear();
  endStrokes();
}

void PaintCanvas::fitToParent() {
  auto* rt = get<RectTransform>();
  SceneObject* parent = object().parent();
  auto* parentRt = parent ? parent->get<RectTransform>() : nullptr;
  if (!rt || !parentRt) return;
  const glm::vec2 room = parentRt->size();
  // update() calls this every frame, so an unchanged parent costs only this comparison.
  if (room == parentSize_) return;
  parentSize_ = room;
  glm::vec2 size = room;
  bool turned = false;
  if (painting_ && painting_->height() > 0 && room.y > 0) {
    const float aspect = static_cast<float>(painting_->width()) / static_cast<float>(painting_->height());
    // A painting made on a screen held the other way (wide on a tall one, or
    // tall on a wide one) turns a quarter with it, and stays as large.
    turned = (aspect > 1.0f) != (room.x > room.y) && aspect != 1.0f;
    // The room along the painting's own axes. An 800 by 600 painting in a 600 by 1000 parent is
    // turned, so across is 1000 by 600 and the size 800 by 600, which covers 600 by 800 on the
    // screen.
    const glm::vec2 across = turned ? glm::vec2(room.y, room.x) : room;
    size = across.x / across.y > aspect ? glm::vec2(across.y * aspect, across.y) : glm::vec2(across.x, across.x / aspect);
  }
  rt->place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
  object().transform().setLocalRotation(turned ? glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)) : glm::quat(1, 0, 0, 0));
}

// The raycast keeps a press on a control lying over the painting from painting beneath it.
bool PaintCanvas::startsHere(glm::vec2 p) const {
  const auto* rt = get<RectTransform>();
  return rt && rt->containsScreenPoint(p) && EventSystem::raycast(p) == &object();
}

// Needs a painting and a RectTransform. The result is not clamped: a finger that leaves the
// picture gives points outside it, and paintSegment clips what they draw.
glm::vec2 PaintCanvas::toPicture(glm::vec2 p) const {
  // Through the object's own frame, so a turned painting maps as a level one.
  const glm::vec2 local(glm::inverse(transform().worldMatrix()) * glm::vec4(p, 0.0f, 1.0f));
  const Rect r = get<RectTransform>()->rect();
  const float w = static_cast<float>(painting_->width()), h = static_cast<float>(painting_->height());
  return {(local.x - r.x) / r.width * w, (1.0f - (local.y - r.y) / r.height) * h};
}

void PaintCanvas::update() {
  fitToParent();
  if (!painting_) return;
  for (const Touch& t : Input::touches()) {
    auto it = strokes_.find(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began: {
        if (!startsHere(t.position)) break;
        if (mode_ == Mode::Fill) {
          // A fill is done at the press and keeps no stroke, so this finger's later moves are
          // ignored.
          fillAt(toPicture(t.position));
          break;
        }
        // Must run before the stroke is stored, as a new step is opened only while there are no
        // strokes. A second finger pressing while the first still draws joins its step, and undo
        // takes both back.
        openStep();
        const glm::vec2 at = toPicture(t.position);
        strokes_[t.fingerId] = {at, at};
        paintSegment(at, at);
        break;
      }
      case TouchPhase::Moved:
        if (it != strokes_.end()) strokeTo(it->second, toPicture(t.position));
        break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled:
        if (it != strokes_.end()) {
          strokeTo(it->second, toPicture(t.position));
          // strokeTo ends at a midpoint, so this draws the rest up to the point of release.
          paintSegment(it->second.drawnTo, it->second.last);
          strokes_.erase(it);
        }
        break;
      case TouchPhase::Stationary: break;
    }
  }
  // A finger that vanished without ending ends here.
  std::erase_if(strokes_, [](const auto& s) {
    // An entry left behind would keep openStep from ever starting a new step.
    const auto& touches = Input::touches();
    return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == s.first; });
  });
  // Sent once a frame, as one rectangle round everything painted, however many pieces were drawn.
  if (!SDL_RectEmpty(&changed_)) {
    painting_->pixelsChanged({changed_.x, painting_->height() - changed_.y - changed_.h, changed_.w, changed_.h});
    changed_ = {0, 0, 0, 0};
  }
}

void PaintCanvas::strokeTo(Stroke& s, glm::vec2 point) {
  if (point == s.last) return;
  // A quadratic curve through the midpoints of the touch path, with the
  // touch points as its control points: round turns instead of corners.
  const glm::vec2 from = s.drawnTo, control = s.last, to = (s.last + point) * 0.5f;
  const float length = glm::length(control - from) + glm::length(to - control);
  // Pieces are about three quarters of the radius long, so the curve looks smooth: a radius of 20
  // and a length of 90 give 90 / 15 = 6. The length is measured through the control point, which
  // is never shorter than the curve.
  const int pieces = std::clamp(static_cast<int>(std::ceil(length / std::max(1.0f, static_cast<float>(radius_) * 0.75f))), 1, 64);
  glm::vec2 prev = from;
  for (int i = 1; i <= pieces; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(pieces);
    const glm::vec2 q = from * ((1 - t) * (1 - t)) + control * (2 * (1 - t) * t) + to * (t * t);
    paintSegment(prev, q);
    prev = q;
  }
  s.drawnTo = to;
  s.last = point;
}

void PaintCanvas::openStep() {
  // While another finger is drawing, the step stays open and its saved squares are kept.
  if (!strokes_.empty()) return;
  undo_.clear();
  undo_.resize(static_cast<size_t>(tilesX_ * tilesY_));
}

void PaintCanvas::addChanged(const SDL_Rect& area) {
  if (SDL_RectEmpty(&changed_)) {
    changed_ = area;
  } else {
    SDL_UnionRect(&changed_, &area, &changed_);
  }
}

void PaintCanvas::fillAt(glm::vec2 point) {
  const int w = painting_->width(), h = painting_->height();
  // A point exactly on the right edge floors to w, one past the last column, and is brought back
  // to w - 1.
  const int x = std::clamp(static_cast<int>(std::floor(point.x)), 0, w - 1);
  const int y = std::clamp(static_cast<int>(std::floor(point.y)), 0, h - 1);
  const SDL_Rect& b = fillBounds_;
  if (x < b.x || x >= b.x + b.w || y < b.y || y >= b.y + b.h) return;  // outside what a fill may paint
  // The fill runs on a view of the bounded part of the painting (its pixels,
  // not a copy), so it cannot reach past the part's edges.
  SDL_Surface* whole = painting_->surface();
  const int bpp = whole->format->BytesPerPixel;
  SDL_Surface* part =
      SDL_CreateRGBSurfaceWithFormatFrom(static_cast<uint8_t*>(whole->pixels) + b.y * whole->pitch + b.x * bpp, b.w, b.h,
                                         whole->format->BitsPerPixel, whole->pitch, whole->format->format);
  if (!part) {
    Log::error("the fill could not look at the painting: ", SDL_GetError());
    return;
  }
  FillArea area = floodFillArea(*part, x - b.x, y - b.y);
  SDL_FreeSurface(part);
  // The fill counted from the corner of the view, so its bounds are moved back to the painting's
  // own coordinates.
  area.bounds.x += b.x;
  area.bounds.y += b.y;
  if (area.empty()) return;
  // Opened only once there is something to paint, so a press that fills nothing leaves the earlier
  // step ready to undo.
  openStep();
  SDL_Surface* paint = painting_->surface();
  const uint8_t colour[4] = {colour_.r, colour_.g, colour_.b, colour_.a};
  for (int row = 0; row < area.bounds.h; ++row) {
    const int py = area.bounds.y + row;
    auto* line = static_cast<uint8_t*>(paint->pixels) + py * paint->pitch;
    for (int col = 0; col < area.bounds.w; ++col) {
      const uint8_t c8 = area.coverage[static_cast<size_t>(row * area.bounds.w + col)];
      if (c8 == 0) continue;
      const int px = area.bounds.x + col;
      Tile& tile = tileAt(px / kTile, py / kTile);
      const size_t at = static_cast<size_t>((py % kTile) * kTile + px % kTile);
      // A new step starts with coverage 0, so this skips only pixels the step has already covered
      // as much.
      if (c8 <= tile.coverage[at]) continue;
      tile.coverage[at] = c8;
      uint8_t* pixel = line + px * 4;
      std::memcpy(pixel, tile.before.data() + at * 4, 4);
      // Coverage and the colour's alpha are multiplied: 128 and 128 give 128 * 128 / 255 = 64.
      Texture::blend(pixel, colour, c8 * colour_.a / 255);
    }
  }
  addChanged(area.bounds);
}

// Must be called before the square's first write in a step, since it saves the pixels as they are
// now; later calls return the same copy. undo_ must already have been sized by openStep.
PaintCanvas::Tile& PaintCanvas::tileAt(int tx, int ty) {
  std::unique_ptr<Tile>& slot = undo_[static_cast<size_t>(ty * tilesX_ + tx)];
  if (!slot) {
    slot = std::make_unique<Tile>();
    // Full size even at the painting's edges, so one index formula fits every square; the part
    // beyond the edge stays zero and is never copied back.
    slot->before.assign(kTile * kTile * 4, 0);
    slot->coverage.assign(kTile * kTile, 0);
    SDL_Surface* s = painting_->surface();
    const int x0 = tx * kTile, y0 = ty * kTile;
    const int cols = std::min(kTile, painting_->width() - x0), rows = std::min(kTile, painting_->height() - y0);
    for (int y = 0; y < rows; ++y) {
      std::memcpy(slot->before.data() + static_cast<size_t>(y * kTile * 4),
                  static_cast<const uint8_t*>(s->pixels) + (y0 + y) * s->pitch + x0 * 4, static_cast<size_t>(cols) * 4);
    }
  }
  return *slot;
}

void PaintCanvas::paintSegment(glm::vec2 a, glm::vec2 b) {
  // An empty undo_ means that no step is open, as after undo(), and then nothing may be painted.
  if (!painting_ || undo_.empty()) return;
  const float r = static_cast<float>(radius_);
  const int w = painting_->width(), h = painting_->height();
  // The box reaches a pixel past the radius to take in the soft edge, and is clipped to the
  // painting. x1 and y1 are exclusive, hence the - 1 when the last square is worked out.
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - r - 1)));
  const int x1 = std::min(w, static_cast<int>(std::ceil(std::max(a.x, b.x) + r + 1)));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - r - 1)));
  const int y1 = std::min(h, static_cast<int>(std::ceil(std::max(a.y, b.y) + r + 1)));
  if (x0 >= x1 || y0 >= y1) return;

  SDL_Surface* paint = painting_->surface();
  SDL_Surface* picture = picture_->surface();
  const bool brush = mode_ != Mode::Eraser;
  const uint8_t colour[4] = {colour_.r, colour_.g, colour_.b, colour_.a};
  for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty) {
    for (int tx = x0 / kTile; tx <= (x1 - 1) / kTile; ++tx) {
      Tile& tile = tileAt(tx, ty);
      const int ya = std::max(y0, ty * kTile), yb = std::min(y1, ty * kTile + kTile);
      const int xa = std::max(x0, tx * kTile), xb = std::min(x1, tx * kTile + kTile);
      for (int y = ya; y < yb; ++y) {
        auto* row = static_cast<uint8_t*>(paint->pixels) + y * paint->pitch;
        const auto* under = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
        const size_t tileRow = static_cast<size_t>((y - ty * kTile) * kTile);
        for (int x = xa; x < xb; ++x) {
          const float d = distanceToSegment({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, a, b);
          // Gives an edge one pixel wide. With a radius of 10, a pixel centre up to 9.5 away is
          // fully covered, one at 10 gets 127, and from 10.5 on nothing is painted.
          const float cover = r + 0.5f - d;
          if (cover <= 0.0f) continue;
          const int c8 = cover >= 1.0f ? 255 : static_cast<int>(cover * 255.0f);
          const size_t at = tileRow + static_cast<size_t>(x - tx * kTile);
          // Coverage only grows within a step, so a stroke crossing itself in a half-transparent
          // colour stays even.
          if (c8 <= tile.coverage[at]) continue;
          tile.coverage[at] = static_cast<uint8_t>(c8);
          // Each pixel is worked out from what it was before the step, so
          // overlapping pieces of a stroke never darken its edge.
          uint8_t* px = row + x * 4;
          std::memcpy(px, tile.before.data() + at * 4, 4);
          if (brush) {
            Texture::blend(px, colour, c8 * colour_.a / 255);
          } else {
            // The eraser blends towards the picture's own pixel by coverage alone, leaving out the
            // paint colour's alpha.
            Texture::blend(px, under + x * 4, c8);
          }
        }
      }
    }
  }
  addChanged({x0, y0, x1 - x0, y1 - y0});
}

}  // namespace engine
