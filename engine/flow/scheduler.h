#pragma once
// Runs the timed sequences of all behaviours, in the frame phases where they
// wait: after the updates (time and frame waits) and at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "engine/flow/sequence.h"

namespace engine {

class Behaviour;

class SequenceScheduler {
 public:
  enum class Phase { Start, Timed, EndOfFrame };

  ~SequenceScheduler();

  void start(Behaviour& owner, std::string name, Sequence sequence);
  void stop(const Behaviour& owner, std::string_view name);
  void stopOwner(const Behaviour& owner);
  void stopAll();
  bool isRunning(const Behaviour& owner, std::string_view name) const;

  void resumeTimed() { pass(Phase::Timed); }
  void resumeEndOfFrame() { pass(Phase::EndOfFrame); }
  size_t count() const;

 private:
  struct Entry {
    const Behaviour* owner = nullptr;
    std::string name;
    Sequence::Handle root;
    bool running = false;
    bool cancelled = false;
  };
  void pass(Phase phase);
  void advance(Entry& entry, Phase phase);
  void cancel(Entry& entry);
  static void destroyChain(Sequence::Handle root);

  std::vector<std::unique_ptr<Entry>> entries_;
  int passDepth_ = 0;
};

SequenceScheduler& sequences();

}  // namespace engine
