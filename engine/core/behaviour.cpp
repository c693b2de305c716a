/*
 * Holds the parts of a component that need the scene object or the sequence scheduler: reading
 * message arguments, switching on and off, calling handlers by name and running timed sequences.
 * Sequences are kept by the shared scheduler under the behaviour as owner, which is why the
 * destructor must end them there.
 */
#include "engine/core/behaviour.h"

#include "engine/core/scene_object.h"
#include "engine/flow/scheduler.h"

namespace engine {

float messageFloat(const Message& m, float fallback) {
  if (auto* f = std::get_if<float>(&m)) return *f;
  if (auto* i = std::get_if<int>(&m)) return static_cast<float>(*i);
  return fallback;
}

int messageInt(const Message& m, int fallback) {
  if (auto* i = std::get_if<int>(&m)) return *i;
  // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
  if (auto* f = std::get_if<float>(&m)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&m)) return *b ? 1 : 0;
  return fallback;
}

SceneObject* messageObject(const Message& m) {
  if (auto* o = std::get_if<Ref<SceneObject>>(&m)) return o->get();
  return nullptr;
}

Behaviour::~Behaviour() { sequences().stopOwner(*this); }

Transform& Behaviour::transform() const { return object_->transform(); }

bool Behaviour::isActiveAndEnabled() const { return active_; }

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already stored here, so a change made while the object is inactive is kept but
  // calls no hook.
  if (!object_ || !object_->isLive() || !object_->activeInHierarchy()) return;
  if (on) {
    Lifecycle::awakeAndEnable(*this);
  } else if (active_) {
    // Cleared before the hook, so isActiveAndEnabled() already answers false inside onDisable().
    active_ = false;
    onDisable();
  }
  invalidate();
}

void Behaviour::on(std::string name, MessageHandler handler) { handlers_.emplace_back(std::move(name), std::move(handler)); }

// Runs every handler of that name in the order registered. The size is read again each round, so
// one added under the same name during the call runs too.
bool Behaviour::receive(std::string_view name, const Message& message) {
  bool handled = false;
  // By index, on a copy: a handler may register further handlers.
  for (size_t i = 0; i < handlers_.size(); ++i) {
    if (handlers_[i].first != name) continue;
    MessageHandler handler = handlers_[i].second;
    handler(message);
    handled = true;
  }
  return handled;
}

void Behaviour::run(Sequence sequence) { sequences().start(*this, {}, std::move(sequence)); }
void Behaviour::run(std::string name, Sequence sequence) { sequences().start(*this, std::move(name), std::move(sequence)); }
void Behaviour::stop(std::string_view name) { sequences().stop(*this, name); }
bool Behaviour::isRunning(std::string_view name) const { return sequences().isRunning(*this, name); }

}  // namespace engine
