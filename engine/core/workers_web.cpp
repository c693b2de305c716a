// Workers in a web page: no threads (a thread would need a cross-origin
// isolated page), so each job runs at once on the main thread.
#include "engine/core/workers.h"

namespace engine {

bool Workers::threaded() { return false; }

void Workers::push(std::function<void()> job) { job(); }

}  // namespace engine
