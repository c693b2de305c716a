#pragma once
// The handler list behind each of the touch dispatcher's three events
// (TouchScript::OnTouchBegin, OnTouchMove, OnTouchEnd), and the two values a
// touch event carries.

#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// The two values of a touch event. One object serves every touch of a frame,
// overwritten for each: read it during the call, keep copies only.
struct TouchPayload {
  glm::vec2 position{0};  // screen pixels, origin bottom-left
  int fingerId = 0;
};

using OnClickEvent = std::function<void(const TouchPayload& sendObject)>;

class TouchHandlers {
 public:
  // A handler is an object and one of its methods. Subscribing twice makes it
  // run twice; unsubscribing removes the most recent subscription of that pair.
  template <class T>
  void subscribe(T* object, void (T::*method)(const TouchPayload&)) {
    handlers_.push_back({object, key(method), [object, method](const TouchPayload& p) { (object->*method)(p); }});
  }
  template <class T>
  void unsubscribe(T* object, void (T::*method)(const TouchPayload&)) {
    const auto k = key(method);
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      if (it->object == object && it->method == k) {
        handlers_.erase(std::next(it).base());
        return;
      }
    }
  }
  // Calls every handler in subscription order. Changes made by a handler
  // take effect for the next event; this call runs the list it started with.
  void raise(const TouchPayload& sendObject) const;
  size_t count() const { return handlers_.size(); }
  void clear() { handlers_.clear(); }

 private:
  using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
  template <class M>
  static MethodKey key(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer too large");
    MethodKey k{};
    std::memcpy(k.data(), &method, sizeof(M));
    return k;
  }
  struct Handler {
    const void* object;
    MethodKey method;
    OnClickEvent call;
  };
  std::vector<Handler> handlers_;
};

}  // namespace game
