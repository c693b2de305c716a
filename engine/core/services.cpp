#include "engine/core/services.h"

#include <vector>

namespace engine {

namespace {
// How to destroy each service in use, oldest first.
std::vector<void (*)()>& destroyers() {
  static std::vector<void (*)()> d;
  return d;
}
}  // namespace

void Services::added(void (*destroy)()) { destroyers().push_back(destroy); }

void Services::reset() {
  // Newest first: a service made while another was being built is older, and
  // outlives it. A service used by a destructor here is made anew and goes too.
  auto& d = destroyers();
  while (!d.empty()) {
    void (*destroy)() = d.back();
    d.pop_back();
    destroy();
  }
}

}  // namespace engine
