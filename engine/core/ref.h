#pragma once
// Ref<T>: a weak, checked handle to a scene object or a component. It reads as
// null once its target has been destroyed, so a callback that outlives its
// object can check before it acts.

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

struct Lifetime {};

// Base of everything a Ref can point at: a token that expires on destruction.
class Tracked {
 public:
  Tracked() : life_(std::make_shared<Lifetime>()) {}
  // A copy is a new thing with its own lifetime.
  Tracked(const Tracked&) : life_(std::make_shared<Lifetime>()) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() = default;

  std::weak_ptr<Lifetime> lifetime() const { return life_; }

 protected:
  // From now on every Ref to this reads null.
  void expire() { life_.reset(); }

 private:
  std::shared_ptr<Lifetime> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target) life_ = target->lifetime();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<Lifetime> life_;
};

}  // namespace engine
