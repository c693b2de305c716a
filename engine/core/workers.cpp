#include "engine/core/workers.h"

#include <SDL_thread.h>

#include <algorithm>

namespace engine {

Workers::Pool& Workers::pool() {
  static Pool p;
  return p;
}

Workers::Pool::Pool() {
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
  for (unsigned i = 0; i < n; ++i) {
    threads_.emplace_back([this] {
      for (;;) {
        std::function<void()> job;
        {
          std::unique_lock lock(mutex_);
          ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
          if (jobs_.empty()) {
            // Stopping, and nothing left. SDL keeps per-thread state (its error
            // text) for threads it did not start; free it here.
            SDL_TLSCleanup();
            return;
          }
          job = std::move(jobs_.front());
          jobs_.pop();
        }
        job();
      }
    });
  }
}

Workers::Pool::~Pool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void Workers::Pool::push(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push(std::move(job));
  }
  ready_.notify_one();
}

}  // namespace engine
