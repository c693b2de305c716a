#pragma once
// A small pool of worker threads for work that touches no engine state, such
// as decoding pictures. Results come back through futures; everything else
// stays on the main thread.

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace engine {

class Workers {
 public:
  template <class Fn>
  static auto run(Fn fn) -> std::shared_future<decltype(fn())> {
    using Result = decltype(fn());
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(fn));
    std::shared_future<Result> result = task->get_future().share();
    pool().push([task] { (*task)(); });
    return result;
  }

 private:
  class Pool {
   public:
    Pool();
    ~Pool();
    void push(std::function<void()> job);

   private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::queue<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
  };
  static Pool& pool();
};

}  // namespace engine
