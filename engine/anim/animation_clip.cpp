/*
 * Plays an animation clip onto a tree of scene objects. Building a ClipPose resolves each track's
 * path, component and sprites once, and leaves out with a logged error a track whose target or
 * component is absent. After that, apply samples every bound track at a given time and writes the
 * value to its target. Eased tracks blend between neighbouring keys while active and sprite tracks
 * hold the last key reached, and both need their keys sorted by time.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/store/resources.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

bool steps(AnimProperty p) { return p == AnimProperty::Active || p == AnimProperty::Sprite; }

Color colorOf(Behaviour* c) {
  if (auto* s = dynamic_cast<SpriteRenderer*>(c)) return s->color();
  if (auto* g = dynamic_cast<Graphic*>(c)) return g->color();
  return kWhite;
}

void setColorOf(Behaviour* c, Color value) {
  if (auto* s = dynamic_cast<SpriteRenderer*>(c)) {
    s->setColor(value);
  } else if (auto* g = dynamic_cast<Graphic*>(c)) {
    g->setColor(value);
  }
}

// The component a property writes to on an object, or null when it has none.
Behaviour* componentFor(AnimProperty p, SceneObject& o) {
  // A sprite renderer wins over a UI graphic when an object has both, so the order of these
  // lookups matters.
  switch (p) {
    case AnimProperty::Color:
    case AnimProperty::Alpha:
      if (auto* s = o.get<SpriteRenderer>()) return s;
      return o.get<Graphic>();
    case AnimProperty::Fill: return o.get<Image>();
    case AnimProperty::Sprite:
      if (auto* s = o.get<SpriteRenderer>()) return s;
      return o.get<Image>();
    default: return nullptr;
  }
}

// Multiplied as Y * X * Z, so a vector is turned about Z first, then X, then Y.
glm::quat eulerDegrees(glm::vec3 d) {
  const glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace

std::string_view propertyName(AnimProperty p) {
  switch (p) {
    case AnimProperty::Position: return "position";
    case AnimProperty::Rotation: return "rotation";
    case AnimProperty::Scale: return "scale";
    case AnimProperty::Color: return "colour";
    case AnimProperty::Alpha: return "alpha";
    case AnimProperty::Fill: return "fill";
    case AnimProperty::Active: return "active";
    case AnimProperty::Sprite: return "sprite";
  }
  return "?";
}

// A positive length overrides the content. Otherwise the latest key or event counts: tracks ending
// at 1 and 1.5 with an event at 2 give 2, and an empty clip gives 0.
float AnimationClip::duration() const {
  if (length > 0.0f) return length;
  float last = 0.0f;
  for (const AnimationTrack& t : tracks) {
    if (!t.keys.empty()) last = std::max(last, t.keys.back().time);
  }
  for (const AnimationEvent& e : events) last = std::max(last, e.time);
  return last;
}

// Index of the last key at or before the time, or 0 before the first key: keys at 0, 0.5 and 1
// sampled at 0.7 give 1. An empty track also gives 0, so callers must check for keys before
// indexing.
size_t stepKeyAt(const AnimationTrack& track, float time) {
  size_t at = 0;
  for (size_t i = 1; i < track.keys.size(); ++i) {
    if (track.keys[i].time <= time) at = i;
  }
  return at;
}

glm::vec4 sampleTrack(const AnimationTrack& track, float time) {
  const std::vector<Keyframe>& k = track.keys;
  if (k.empty()) return glm::vec4(0.0f);
  if (steps(track.property) || time <= k.front().time) return k[stepKeyAt(track, time)].value;
  if (time >= k.back().time) return k.back().value;
  // The time now lies strictly between the first and last keys, so k[i + 1] exists. Of keys
  // sharing a time the last is taken, which makes an instant jump.
  size_t i = 0;
  while (i + 1 < k.size() && k[i + 1].time <= time) ++i;
  const Keyframe& a = k[i];
  const Keyframe& b = k[i + 1];
  const float span = b.time - a.time;
  // For keys at 1 and 3 sampled at 1.5, the ease receives 0.25. It belongs to the key being left,
  // not the one ahead.
  const float u = span > 0.0f ? applyEase(a.ease, (time - a.time) / span) : 1.0f;
  return a.value + (b.value - a.value) * u;
}

ClipPose::ClipPose(const AnimClip& clip, SceneObject& root) : clip_(clip) {
  if (!clip_) return;
  for (const AnimationTrack& track : clip_->tracks) {
    SceneObject* target = track.path.empty() ? &root : root.find(track.path);
    if (!target) {
      Log::error("animation \"", clip_->name, "\" on \"", root.name(), "\": no child \"", track.path, "\"; its ",
                 propertyName(track.property), " track is left out");
      continue;
    }
    Binding b;
    // Points into the clip's own track list, which must not be resized while this pose is in use.
    b.track = &track;
    b.target = target;
    // Relies on the enum's order: position, rotation and scale must stay before Color, or
    // componentFor would give null for them and their tracks would be dropped.
    const bool needsComponent = track.property >= AnimProperty::Color && track.property != AnimProperty::Active;
    if (needsComponent) {
      Behaviour* c = componentFor(track.property, *target);
      if (!c) {
        Log::error("animation \"", clip_->name, "\" on \"", root.name(), "\": \"", target->name(), "\" has no ",
                   propertyName(track.property), " to animate; the track is left out");
        continue;
      }
      b.component = c;
    }
    if (track.property == AnimProperty::Sprite) {
      // One entry per key, nulls included, so that apply can index this list with stepKeyAt.
      for (const Keyframe& key : track.keys) b.sprites.push_back(key.sprite.empty() ? nullptr : Resources::sprite(key.sprite));
    }
    bindings_.push_back(std::move(b));
  }
}

// True once a bound object or component has gone. Tracks left out at construction don't count.
bool ClipPose::stale() const {
  return std::any_of(bindings_.begin(), bindings_.end(), [](const Binding& b) {
    return !b.target || (b.track->property >= AnimProperty::Color && b.track->property != AnimProperty::Active && !b.component);
  });
}

void ClipPose::apply(float time) const {
  for (const Binding& b : bindings_) {
    SceneObject* o = b.target.get();
    if (!o || o->destroyPending()) continue;
    const AnimationTrack& track = *b.track;
    if (track.keys.empty()) continue;
    const glm::vec4 v = sampleTrack(track, time);
    Transform& tf = o->transform();
    switch (track.property) {
      case AnimProperty::Position:
        // Transform setters are called only when the value differs, so a pose that holds still
        // writes nothing to them.
        if (tf.localPosition() != glm::vec3(v)) tf.setLocalPosition(glm::vec3(v));
        break;
      case AnimProperty::Rotation: {
        // The angles were blended before this conversion, so keys of 0 and 360 degrees make a full
        // turn instead of standing still.
        const glm::quat q = eulerDegrees(glm::vec3(v));
        if (tf.localRotation() != q) tf.setLocalRotation(q);
        break;
      }
      case AnimProperty::Scale:
        if (tf.localScale() != glm::vec3(v)) tf.setLocalScale(glm::vec3(v));
        break;
      case AnimProperty::Color:
        if (Behaviour* c = b.component.get()) setColorOf(c, v);
        break;
      case AnimProperty::Alpha:
        if (Behaviour* c = b.component.get()) {
          // Keeps the current red, green and blue. With a colour track on the same component,
          // whichever track comes later in the clip decides the alpha.
          Color col = colorOf(c);
          col.a = v.x;
          setColorOf(c, col);
        }
        break;
      case AnimProperty::Fill:
        if (auto* img = dynamic_cast<Image*>(b.component.get())) img->setFillAmount(v.x);
        break;
      case AnimProperty::Active: o->setActive(v.x > 0.5f); break;
      case AnimProperty::Sprite: {
        const SpritePtr& s = b.sprites[stepKeyAt(track, time)];
        if (auto* sr = dynamic_cast<SpriteRenderer*>(b.component.get())) {
          sr->setSprite(s);
        } else if (auto* img = dynamic_cast<Image*>(b.component.get())) {
          img->setSprite(s);
        }
        break;
      }
    }
  }
}

}  // namespace engine
