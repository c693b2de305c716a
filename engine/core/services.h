#pragma once
// The engine's global services (the time, the screen, the random generator,
// the world, the sequences and tweens, the input, the event system, the sound
// device and its play log, the platform and its links, the ads provider, the
// preferences, the settings, the resource cache) each keep all their state in
// one object reached through service<State>(). Services::reset() makes every
// one of them fresh at once: each is destroyed, newest first, and built anew
// from its default constructor at its next use. App resets them when it
// starts and when it ends, so an app (and a test) starts from nothing left
// over, and a service added later is one more service<...>() that cannot be
// missed. State that must outlive an app (the registered scene builders, the
// worker threads, the log) is a plain static instead.

#include <utility>

namespace engine {

class Services {
 public:
  static void reset();

 private:
  template <class T>
  friend T& service();
  template <class T>
  static inline T* instance_ = nullptr;
  static void added(void (*destroy)());
};

template <class T>
T& service() {
  T*& instance = Services::instance_<T>;
  if (!instance) {
    instance = new T();
    Services::added([] { delete std::exchange(Services::instance_<T>, nullptr); });
  }
  return *instance;
}

}  // namespace engine
