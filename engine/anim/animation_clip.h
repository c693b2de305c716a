#pragma once
// AnimationClip: a keyframed animation as plain data. A clip is a set of
// tracks, each driving one property of one object below the object it is
// played on (found by relative path, "" for that object itself), and events
// at set times. Clips are tables, shared by every object that plays them
// (the clones of a mole template all share the same clips).
//
// Used by: the whack-a-mole (the mole's show, hide, quick, hit and die
// states, the hammer's blow, the popups and the "ready, go" sign), and later
// the pinball's piano keys (a looping light while a key is lit), the pizza's
// toppings and cut (an appearing animation when their player is switched on)
// and the colours game's figures ("attack_1", "panic", "loop_da_loop").
//
// Sampling: between two keys a value moves from the first to the second with
// the first key's easing; before the first key it holds the first value, after
// the last key the last. Active and Sprite tracks step: each key holds until
// the next. Times are seconds from the clip's start.
//
// ClipPose binds a clip to the object it is played on and poses it. A track
// whose object or property is missing is left out with one error line when
// the binding is made, never a crash; a bound object destroyed later is
// skipped silently.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/flow/tween.h"
#include "engine/render/texture.h"

namespace engine {

class SceneObject;

enum class AnimProperty {
  Position,  // local position: world units, or canvas units on a canvas (x, y, z)
  Rotation,  // local rotation as angles about x, y and z, in degrees (applied z, then x, then y)
  Scale,     // local scale (x, y, z)
  Color,     // the colour of the object's SpriteRenderer or UI graphic (r, g, b, a)
  Alpha,     // only the alpha of that colour (x)
  Fill,      // the fill amount of the object's Image, 0..1 (x)
  Active,    // the object's active flag: on when x > 0.5; steps
  Sprite,    // the picture of the object's SpriteRenderer or Image, by resource path; steps
};

// The property's name, for log lines.
std::string_view propertyName(AnimProperty p);

struct Keyframe {
  float time = 0.0f;         // seconds from the clip's start
  glm::vec4 value{0.0f};     // the components the property uses (see AnimProperty)
  std::string sprite;        // Sprite tracks: the picture's resource path
  Ease ease = Ease::Linear;  // the curve from this key to the next

  Keyframe() = default;
  Keyframe(float t, float x, Ease e = Ease::Linear) : time(t), value(x, 0, 0, 0), ease(e) {}
  Keyframe(float t, glm::vec3 v, Ease e = Ease::Linear) : time(t), value(v, 0), ease(e) {}
  Keyframe(float t, glm::vec4 v, Ease e = Ease::Linear) : time(t), value(v), ease(e) {}
  Keyframe(float t, bool on) : time(t), value(on ? 1.0f : 0.0f, 0, 0, 0) {}
  Keyframe(float t, const char* picture) : time(t), sprite(picture) {}
};

struct AnimationTrack {
  std::string path;  // the driven object, relative to the player's object; "" for itself
  AnimProperty property = AnimProperty::Position;
  std::vector<Keyframe> keys{};  // in increasing time
};

// At `time`, the message `function` (with its argument) goes to the object
// the clip plays on: each of its behaviours handling that message runs it
// (`on("RemoveTarget", ...)`). An event fires once each time the clip time
// passes it; an event at the clip's length fires when a non-looping clip ends.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
  Message argument{};
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;  // seconds; 0: the time of the last key or event
  bool loop = false;    // a looping clip starts again at 0 when it passes its length
  std::vector<AnimationTrack> tracks{};
  std::vector<AnimationEvent> events{};

  // The length in use: `length`, or the last key's or event's time when it is 0.
  float duration() const;
};

// A clip shared by every player that plays it.
using AnimClip = std::shared_ptr<const AnimationClip>;
inline AnimClip makeClip(AnimationClip clip) { return std::make_shared<const AnimationClip>(std::move(clip)); }

// The value of one track at a time (the Sprite track's picture is not a value:
// see spriteKeyAt).
glm::vec4 sampleTrack(const AnimationTrack& track, float time);
// The index of the key in force at a time, for stepping tracks.
size_t stepKeyAt(const AnimationTrack& track, float time);

// A clip bound to the objects below a root. Made once per root and clip; poses
// the bound objects at any time.
class ClipPose {
 public:
  ClipPose() = default;
  // Resolves every track below `root`; logs one line for each track left out.
  ClipPose(const AnimClip& clip, SceneObject& root);

  const AnimClip& clip() const { return clip_; }
  // Writes every bound track's value at `time` (seconds, within the clip).
  void apply(float time) const;
  // Whether a bound object was destroyed since the binding was made.
  bool stale() const;

 private:
  struct Binding {
    const AnimationTrack* track = nullptr;
    Ref<SceneObject> target;
    Ref<Behaviour> component;        // the SpriteRenderer, Graphic or Image the property needs
    std::vector<SpritePtr> sprites;  // Sprite tracks: the picture of each key
  };
  AnimClip clip_;
  std::vector<Binding> bindings_;
};

}  // namespace engine
