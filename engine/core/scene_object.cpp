/*
 * Keeps the scene tree and runs component hooks as objects join, move, switch and leave it.
 * Parents own children through unique_ptr while each child holds a raw pointer back, so attach and
 * detach change both sides together. setActive and setParent compare the active state before and
 * after a change and, in a live scene, hand the subtree to Lifecycle. The free clone() builds the
 * whole copy with hooks held back and wakes it at the end.
 */
#include "engine/core/scene_object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/services.h"
#include "engine/core/world.h"
#include "engine/flow/scheduler.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Children and components go first, while this object is still whole.
  children_.clear();
  // Members die in reverse order of declaration, so without the explicit clears the components
  // would go before the children.
  components_.clear();
}

SceneObject* SceneObject::top() const {
  const SceneObject* o = this;
  while (o->parent_) o = o->parent_;
  return const_cast<SceneObject*>(o);
}

bool SceneObject::isLive() const {
  const SceneObject* t = top();
  return t->sceneRoot_ && t->live_;
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return true;
}

void SceneObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  // Read before the flag changes. Under an inactive parent both readings are false, so the flag
  // flips and no hook runs.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = on;
  const bool nowActive = activeInHierarchy();
  invalidate();
  if (!isLive()) return;
  if (!wasActive && nowActive) Lifecycle::activateTree(*this);
  if (wasActive && !nowActive) Lifecycle::deactivateTree(*this);
}

// Hides the scene's top node: a root object reports null although parent_ is set. Walks that must
// reach the top use parent_ instead.
SceneObject* SceneObject::parent() const {
  if (!parent_ || parent_->sceneRoot_) return nullptr;
  return parent_;
}

SceneObject* SceneObject::child(size_t index) const {
  if (index >= children_.size()) return nullptr;
  return children_[index].get();
}

// Empty steps are skipped, so "/a//b" equals "a/b", and an empty path gives this object. Each step
// takes the first child of that name without backtracking: if two children are called "a" and only
// the second holds "b", "a/b" gives null.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (const auto& c : at->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

void SceneObject::reportMissing(const std::type_info& type) const {
  const std::type_index key(type);
  if (std::find(reportedMissing_.begin(), reportedMissing_.end(), key) != reportedMissing_.end()) return;
  reportedMissing_.push_back(key);
  Log::error(path(), " has no ", typeName(type));
}

std::string typeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string SceneObject::path() const {
  if (sceneRoot_) return "";
  std::string p = parent_ ? parent_->path() : std::string{};
  return p + "/" + name_;
}

void SceneObject::attach(std::unique_ptr<SceneObject> child, size_t index) {
  child->parent_ = this;
  children_.insert(children_.begin() + static_cast<long>(std::min(index, children_.size())), std::move(child));
}

std::unique_ptr<SceneObject> SceneObject::detach() {
  auto& s = parent_->children_;
  auto it = std::find_if(s.begin(), s.end(), [&](const auto& c) { return c.get() == this; });
  // Ownership is taken out before the erase, which would otherwise destroy this object. The caller
  // must have checked that parent_ is set.
  std::unique_ptr<SceneObject> self = std::move(*it);
  s.erase(it);
  parent_ = nullptr;
  return self;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPosition) {
  if (sceneRoot_ || !parent_) return;
  SceneObject* target = newParent ? newParent : top();
  for (SceneObject* p = target; p; p = p->parent_) {
    if (p == this) {
      Log::error("cannot make \"", name_, "\" a child of its own descendant");
      return;
    }
  }
  if (target == parent_) return;
  // World values come from the old parent chain, so they are read before the move.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();
  const bool wasActive = activeInHierarchy();
  auto self = detach();
  target->attach(std::move(self), target->children_.size());
  if (keepWorldPosition) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    glm::vec3 parentScale = newParent ? newParent->transform().lossyScale() : glm::vec3(1.0f);
    // Divides by the size of the parent scale and puts its sign back: world 6 under parent -2
    // gives 6 / 2 * -1 = -3, and -3 * -2 is 6 again. A zero parent axis gives 0, as sign(0) is 0.
    transform_.setLocalScale(worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale));
  }
  invalidate();
  const bool nowActive = activeInHierarchy();
  if (!isLive()) return;
  if (!wasActive && nowActive) Lifecycle::activateTree(*this);
  if (wasActive && !nowActive) Lifecycle::deactivateTree(*this);
}

SceneObject& SceneObject::createChild(std::string name) {
  auto child = std::make_unique<SceneObject>(std::move(name));
  SceneObject& ref = *child;
  attach(std::move(child), children_.size());
  invalidate();
  return ref;
}

Behaviour& SceneObject::addComponent(std::unique_ptr<Behaviour> c,
                                     std::function<std::unique_ptr<Behaviour>(const Behaviour&)> cloner) {
  c->object_ = this;
  Behaviour& ref = *c;
  components_.push_back(std::move(c));
  // Pushed even when empty, so that cloners_[i] stays the copier of components_[i].
  cloners_.push_back(std::move(cloner));
  invalidate();
  if (isLive() && activeInHierarchy()) Lifecycle::awakeAndEnable(ref);
  return ref;
}

SceneObject& SceneObject::clone(const SceneObject& original, SceneObject* parent) {
  SceneObject& copy = parent->createChild(original.name_);
  copy.tag_ = original.tag_;
  copy.activeSelf_ = original.activeSelf_;
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  // Components first, children after, without waking anything yet.
  const bool live = copy.isLive();
  SceneObject* t = copy.top();
  // With the shared top marked not live, addComponent() skips its hooks for the copy.
  t->live_ = false;
  for (size_t i = 0; i < original.components_.size(); ++i) {
    if (!original.cloners_[i]) {
      Log::error("component of \"", original.name_, "\" cannot be copied; left out of the clone");
      continue;
    }
    copy.addComponent(original.cloners_[i](*original.components_[i]), original.cloners_[i]);
  }
  for (const auto& ch : original.children_) clone(*ch, &copy);
  // A nested call finds the flag already false and puts false back; only the outermost call
  // restores the real value.
  t->live_ = live;
  return copy;
}

// ---- lifecycle ----

void Lifecycle::awakeAndEnable(Behaviour& c) {
  // Marked before the call, so a re-entrant activation cannot run awake() twice. A disabled
  // component is awoken too, but gets no onEnable().
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
  }
  // Checked after awake(), which may have switched the object off.
  if (c.enabled_ && !c.active_ && c.object_->activeInHierarchy()) {
    c.active_ = true;
    c.onEnable();
  }
}

void Lifecycle::activateTree(SceneObject& obj) {
  if (!obj.activeInHierarchy()) return;
  // Indexed loops with a fresh size, because hooks may add components or children and so
  // reallocate the vectors.
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    if (!obj.activeInHierarchy()) return;
    awakeAndEnable(*obj.components_[i]);
  }
  for (size_t i = 0; i < obj.children_.size(); ++i) {
    SceneObject& ch = *obj.children_[i];
    if (ch.activeSelf_) activateTree(ch);
  }
}

namespace {
// A component going out of play: its sequences stop, and onDisable if it was active.
void switchOff(Behaviour& c) {
  sequences().stopOwner(c);
  if (Lifecycle::isActive(c)) Lifecycle::markInactive(c);
}
}  // namespace

void Lifecycle::markInactive(Behaviour& c) {
  // Cleared first, so that a nested switch-off from onDisable() does not call it again.
  c.active_ = false;
  c.onDisable();
}

void Lifecycle::deactivateTree(SceneObject& obj) {
  for (size_t i = 0; i < obj.components_.size(); ++i) switchOff(*obj.components_[i]);
  for (size_t i = 0; i < obj.children_.size(); ++i) deactivateTree(*obj.children_[i]);
}

// Children go before their parent's components. Refs expire only after onDestroy(), so the hook
// can still reach its own component and object through them. Memory is not freed here; that is
// left to the owning unique_ptr.
void Lifecycle::destroyTree(SceneObject& obj) {
  obj.destroyPending_ = true;
  for (size_t i = 0; i < obj.children_.size(); ++i) destroyTree(*obj.children_[i]);
  for (size_t i = 0; i < obj.components_.size(); ++i) {
    Behaviour& c = *obj.components_[i];
    switchOff(c);
    if (c.awoken_) c.onDestroy();
    c.expire();
  }
  obj.expire();
}

// ---- free functions ----

namespace {
// Whether something seen changed since the last drawn frame.
struct Invalidation {
  bool pending = true;
};
}  // namespace

void invalidate() { service<Invalidation>().pending = true; }

bool takeInvalidation() { return std::exchange(service<Invalidation>().pending, false); }

bool send(SceneObject& target, std::string_view message, const Message& argument) {
  bool handled = false;
  for (size_t i = 0; i < target.components().size(); ++i) {
    // receive() stands left of ||, so every component gets the message; the other way round, the
    // first handler would short-circuit the rest.
    handled = target.components()[i]->receive(message, argument) || handled;
  }
  if (!handled) Log::error("message \"", message, "\" has no handler on \"", target.name(), "\"");
  return handled;
}

SceneObject& clone(const SceneObject& original, SceneObject* parent) {
  SceneObject* at = parent ? parent : &world().scene().top();
  SceneObject& copy = SceneObject::clone(original, at);
  // Waking waits until the copy is complete, so an awake() can find the copied siblings and
  // children.
  if (copy.isLive()) Lifecycle::activateTree(copy);
  return copy;
}

void destroy(SceneObject* object, float delay) {
  if (object) world().destroyLater(*object, delay);
}

}  // namespace engine
