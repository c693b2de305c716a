// Every test fails on an error line it did not claim. A test that provokes an
// error on purpose claims it:
//
//   EXPECT_TRUE(engine::Log::claim("no scene named Nowhere"));
//
// Any other error line logged while the test ran (the app's own teardown
// included) fails the test, listing the lines. Logging is captured for every
// test, and echoed to stderr only when NUBARO_TEST_LOG is set.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"

namespace {

class UnclaimedErrorsFail final : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    engine::Log::setCapture(true);
    engine::Log::setEcho(std::getenv("NUBARO_TEST_LOG") != nullptr);
    engine::Log::clearCaptured();
    engine::Log::takeUnclaimedErrors();
  }

  // Runs before the result is printed: end events reach listeners in reverse order.
  void OnTestEnd(const testing::TestInfo&) override {
    const std::vector<std::string> errors = engine::Log::takeUnclaimedErrors();
    engine::Log::setEcho(true);
    if (errors.empty()) return;
    std::string lines;
    for (const std::string& e : errors) lines += "\n  [error] " + e;
    ADD_FAILURE() << errors.size() << " error line(s) logged and not claimed; a test that provokes one claims it "
                  << "with engine::Log::claim(\"part of the line\"):" << lines;
  }
};

// The scene registry and the preferences' own keys are process-wide (a
// program registers them once, before its App): a test registers what it
// plays, and nothing it registered reaches the next test run in the same
// process (its builders may hold the test's locals by reference).
class EveryTestStartsWithNoScenes final : public testing::EmptyTestEventListener {
  static void forget() {
    engine::Scenes::clear();
    engine::Prefs::keepAlways({});
  }
  void OnTestStart(const testing::TestInfo&) override { forget(); }
  void OnTestEnd(const testing::TestInfo&) override { forget(); }
};

[[maybe_unused]] const bool kInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new UnclaimedErrorsFail);
  testing::UnitTest::GetInstance()->listeners().Append(new EveryTestStartsWithNoScenes);
  return true;
}();

}  // namespace
