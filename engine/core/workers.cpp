/*
 * Runs queued jobs on a fixed set of threads. push() adds a job under the mutex and wakes one
 * thread; jobs are taken in arrival order and run with the mutex released.
 */
#include "engine/core/workers.h"

#include <SDL_thread.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine {

namespace {
class Pool {
 public:
  Pool() {
    // hardware_concurrency() may return 0, which becomes 2 threads; 16 becomes 8.
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { work(); });
  }

  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  void push(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push(std::move(job));
    }
    ready_.notify_one();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Only an empty queue ends the thread, so jobs still queued at shutdown are run before the
        // destructor's joins return.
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
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::queue<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};
}  // namespace

bool Workers::threaded() { return true; }

void Workers::push(std::function<void()> job) {
  // Made at the first push, with thread-safe initialisation, and joined at program exit.
  static Pool pool;
  pool.push(std::move(job));
}

}  // namespace engine
