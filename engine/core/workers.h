#pragma once
// A small pool of worker threads for work that touches no engine state, such
// as decoding pictures. Results come back through futures; everything else
// stays on the main thread. Where there are no threads (a web page), each job
// runs at once on the caller's thread, so its future is ready on return.

#include <functional>
#include <future>
#include <memory>

namespace engine {

class Workers {
 public:
  template <class Fn>
  static auto run(Fn fn) -> std::shared_future<decltype(fn())> {
    using Result = decltype(fn());
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(fn));
    std::shared_future<Result> result = task->get_future().share();
    push([task] { (*task)(); });
    return result;
  }

  // Whether jobs run on threads of their own (false in a web page, where
  // each runs at once on the caller's thread).
  static bool threaded();

 private:
  static void push(std::function<void()> job);
};

}  // namespace engine
