#pragma once
// Behaviour: the base of every component. The frame loop calls its hooks:
//   awake      once, the first time its object is switched on in a running scene
//   onEnable   each time it becomes active (object active in hierarchy and enabled)
//   start      once, before its first update
//   fixedUpdate on each physics step; update once a frame
//   lateUpdate once a frame after the tweens (animation players, particles)
//   onDisable  when it stops being active; onDestroy when it is destroyed
// Settings are public fields with class defaults; working state is private.

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/ref.h"
#include "engine/flow/sequence.h"

namespace engine {

class SceneObject;
class Transform;
struct PointerEvent;

// The one argument of a message: nothing, an int, a float, a bool, a text or
// an object (held weakly: it reads null once the object is destroyed).
using Message = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;
float messageFloat(const Message& m, float fallback = 0.0f);
int messageInt(const Message& m, int fallback = 0);
// The object a message carries; null for any other argument or a destroyed object.
SceneObject* messageObject(const Message& m);

class Behaviour : public Tracked {
 public:
  Behaviour() = default;
  // A copy (from cloning an object) starts fresh: not awoken, no handlers, no sequences.
  Behaviour(const Behaviour& other) : Tracked(other), enabled_(other.enabled_) {}
  Behaviour& operator=(const Behaviour&) = delete;
  ~Behaviour() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  template <class T>
  T* get() const;
  // A component of the same object that the scene must give it; see SceneObject::require.
  template <class T>
  T* require() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  // After tweens, before drawing: animation players and particles.
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Pointer events from the UI event system; a behaviour that returns true
  // from receivesPointer() catches them for its object and the objects below.
  virtual bool receivesPointer() const { return false; }
  virtual void onPointerEnter(const PointerEvent&) {}
  virtual void onPointerExit(const PointerEvent&) {}
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}

  // Messages by name: on("ShowMole", ...) registers, send(obj, "ShowMole", 2.0f) calls.
  using MessageHandler = std::function<void(const Message&)>;
  void on(std::string name, MessageHandler handler);
  bool receive(std::string_view name, const Message& message);

  // Timed sequences owned by this behaviour.
  void run(Sequence sequence);
  void run(std::string name, Sequence sequence);
  void stop(std::string_view name);
  bool isRunning(std::string_view name) const;

 private:
  friend class SceneObject;
  friend class Lifecycle;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool active_ = false;  // onEnable called and onDisable not yet
  std::vector<std::pair<std::string, MessageHandler>> handlers_;
};

}  // namespace engine
