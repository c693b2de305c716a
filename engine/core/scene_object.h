#pragma once
// SceneObject: a named node of a scene with a Transform, components and
// children. Parents own their children; a scene owns its root objects through
// an unnamed top node. Objects are destroyed at the end of the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class SceneObject final : public Tracked {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool on);

  // Hierarchy. setParent(nullptr) makes the object a root of its scene.
  SceneObject* parent() const;
  void setParent(SceneObject* newParent, bool keepWorldPosition = true);
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t index) const;
  // A descendant by relative path "a/b/c"; null when any step is missing.
  SceneObject* find(std::string_view path) const;
  // Path from the scene root: "/Canvas/WinLayer/textWin".
  std::string path() const;
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject& createChild(std::string name);

  // Components.
  template <class T, class... Args>
  T& add(Args&&... args);
  template <class T>
  T* get() const;
  // The component, for lookups where its absence is a fault of the scene's
  // content: when it is missing, logs "PATH has no TYPE" once for this object
  // and type, and returns null.
  template <class T>
  T* require() const;
  template <class T>
  T* getInParents() const;
  template <class T>
  T* getInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getAllInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

  // True once the object belongs to a scene that has started.
  bool isLive() const;
  bool isSceneRoot() const { return sceneRoot_; }
  bool destroyPending() const { return destroyPending_; }

  // A deep copy of `original` (components copied, not awoken yet) under `parent`.
  static SceneObject& clone(const SceneObject& original, SceneObject* parent);

 private:
  friend class Lifecycle;
  friend class Scene;
  friend class World;
  SceneObject* top() const;
  void attach(std::unique_ptr<SceneObject> child, size_t index);
  std::unique_ptr<SceneObject> detach();
  Behaviour& addComponent(std::unique_ptr<Behaviour> c, std::function<std::unique_ptr<Behaviour>(const Behaviour&)> cloner);
  void reportMissing(const std::type_info& type) const;

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool sceneRoot_ = false;
  bool live_ = false;  // only meaningful on a scene's top node
  bool destroyPending_ = false;
  SceneObject* parent_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Behaviour>> components_;
  std::vector<std::function<std::unique_ptr<Behaviour>(const Behaviour&)>> cloners_;
  mutable std::vector<std::type_index> reportedMissing_;  // component types require() has logged
};

// The unqualified class name of a type ("Image" for engine::Image).
std::string typeName(const std::type_info& type);

// Calls the lifecycle hooks when objects and components come and go.
class Lifecycle {
 public:
  static void activateTree(SceneObject& obj);
  static void deactivateTree(SceneObject& obj);
  static void awakeAndEnable(Behaviour& c);
  static void destroyTree(SceneObject& obj);
  static void setLive(SceneObject& top, bool live) { top.live_ = live; }
  static bool isActive(const Behaviour& c) { return c.active_; }
  // Calls onDisable and marks the component inactive.
  static void markInactive(Behaviour& c);
  static bool needsStart(const Behaviour& c) { return c.active_ && !c.started_; }
  static void markStarted(Behaviour& c) { c.started_ = true; }
};

// Calls the message handler of that name on every behaviour of the object.
// Returns false (and logs) when no behaviour handles it.
bool send(SceneObject& target, std::string_view message, const Message& argument = {});

// Destroys an object (with its children) or a component at the end of the frame,
// or `delay` seconds of game time later.
void destroy(SceneObject* object, float delay = 0.0f);
// Copies a template object under a parent (null: a root of the active scene).
SceneObject& clone(const SceneObject& original, SceneObject* parent = nullptr);

// Marks the drawn picture as out of date, so the next frame is drawn.
void invalidate();
// Whether anything changed since the last call (and clears the mark).
bool takeInvalidation();

// ---- templates ----

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
  static_assert(std::is_base_of_v<Behaviour, T>, "components derive from Behaviour");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  std::function<std::unique_ptr<Behaviour>(const Behaviour&)> cloner;
  if constexpr (std::is_copy_constructible_v<T>) {
    cloner = [](const Behaviour& b) -> std::unique_ptr<Behaviour> { return std::make_unique<T>(static_cast<const T&>(b)); };
  }
  return static_cast<T&>(addComponent(std::move(c), std::move(cloner)));
}

template <class T>
T* SceneObject::get() const {
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* SceneObject::require() const {
  if (T* t = get<T>()) return t;
  reportMissing(typeid(T));
  return nullptr;
}

template <class T>
T* SceneObject::getInParents() const {
  for (const SceneObject* o = this; o && !o->sceneRoot_; o = o->parent_) {
    if (T* t = o->get<T>()) return t;
  }
  return nullptr;
}

template <class T>
T* SceneObject::getInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = get<T>()) return t;
  for (const auto& ch : children_) {
    if (!includeInactive && !ch->activeSelf()) continue;
    if (T* t = ch->getInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAllInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
    if (!includeInactive && !o.activeSelf()) return;
    for (const auto& c : o.components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& ch : o.children_) walk(*ch);
  };
  walk(*this);
  return out;
}

template <class T>
T* Behaviour::get() const {
  return object_->get<T>();
}

template <class T>
T* Behaviour::require() const {
  return object_->require<T>();
}

}  // namespace engine
