/*
 * Drives the coroutines of timed sequences. start() runs one up to its first unmet wait, and a
 * pass for each frame phase resumes those whose wait is over. An entry holds the outermost
 * coroutine, and child links lead from there to the innermost, the only one resumed. Cancelling a
 * sequence from inside itself only marks it; advance() destroys it once it has suspended. Emptied
 * entries stay in the list until no pass is under way.
 */
#include "engine/flow/scheduler.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/flow/tween.h"

namespace engine {

SequenceScheduler& sequences() { return service<SequenceScheduler>(); }

namespace {
constexpr double kEpsilon = 1e-6;

bool satisfied(const WaitCondition& w, SequenceScheduler::Phase phase) {
  using Phase = SequenceScheduler::Phase;
  const uint64_t frame = Time::frameCount();
  switch (w.kind) {
    case WaitKind::None: return true;
    case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame;
    // A wait begun in frame 10 ends in frame 11 at the earliest. The timed waits below share this
    // test, so seconds(0) still lets one frame go by.
    case WaitKind::NextFrame: return phase == Phase::Timed && frame > w.fromFrame;
    case WaitKind::ScaledTime: return phase == Phase::Timed && frame > w.fromFrame && Time::time() + kEpsilon >= w.until;
    case WaitKind::RealTime: return phase == Phase::Timed && frame > w.fromFrame && Time::realtime() + kEpsilon >= w.until;
    case WaitKind::Tween: return phase == Phase::Timed && !tweens().isRunning(TweenHandle(w.tween));
  }
  return false;
}
}  // namespace

// Coroutine handles do not free their frames, so the remaining chains are destroyed here.
SequenceScheduler::~SequenceScheduler() { stopAll(); }

void SequenceScheduler::destroyChain(Sequence::Handle root) {
  // Children first: a parent's frame does not own its awaited child.
  std::vector<Sequence::Handle> chain;
  for (Sequence::Handle h = root; h; h = h.promise().child) chain.push_back(h);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

void SequenceScheduler::start(Behaviour& owner, std::string name, Sequence sequence) {
  if (!sequence.valid()) return;
  // On refusal the sequence parameter still owns the coroutine and destroys it on return, before
  // any of its body has run.
  if (!owner.object().activeInHierarchy()) {
    Log::error("sequence \"", name, "\" not started: object \"", owner.object().name(), "\" is switched off");
    return;
  }
  auto entry = std::make_unique<Entry>();
  entry->owner = &owner;
  entry->name = std::move(name);
  entry->root = sequence.release();
  // The entry lives on the heap, so this reference survives when the sequence starts others and
  // entries_ grows.
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  advance(ref, Phase::Start);
}

void SequenceScheduler::advance(Entry& entry, Phase phase) {
  // Goes on until a wait is not yet met, so a newly awaited child starts, and a parent continues
  // after its child, within the same call.
  while (entry.root && !entry.cancelled) {
    Sequence::Handle parent;
    Sequence::Handle h = entry.root;
    while (h.promise().child) {
      parent = h;
      h = h.promise().child;
    }
    // A finished coroutine stays suspended at its end until destroyed here. With the parent's wait
    // reset to None, the next round resumes the parent.
    if (h.done()) {
      if (!parent) {
        destroyChain(entry.root);
        entry.root = {};
        return;
      }
      h.destroy();
      parent.promise().child = {};
      parent.promise().wait = {};
      continue;
    }
    if (!satisfied(h.promise().wait, phase)) return;
    // Tells cancel() that this coroutine is on the call stack and its frame must not be destroyed
    // yet.
    entry.running = true;
    h.resume();
    entry.running = false;
  }
  if (entry.cancelled && entry.root) {
    destroyChain(entry.root);
    entry.root = {};
  }
}

void SequenceScheduler::pass(Phase phase) {
  ++passDepth_;
  // Goes by index with the size read afresh, since a resumed sequence may add entries; those are
  // visited in this pass too.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = *entries_[i];
    if (e.root && !e.running && !e.cancelled) advance(e, phase);
  }
  --passDepth_;
  // An inner pass must not erase entries while an outer one still walks the list by index.
  if (passDepth_ == 0) {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->root && !e->running; });
  }
}

void SequenceScheduler::cancel(Entry& entry) {
  if (!entry.root) return;
  entry.cancelled = true;
  if (!entry.running) {
    destroyChain(entry.root);
    entry.root = {};
  }
}

void SequenceScheduler::stop(const Behaviour& owner, std::string_view name) {
  for (auto& e : entries_) {
    if (e->owner == &owner && e->name == name) cancel(*e);
  }
}

void SequenceScheduler::stopOwner(const Behaviour& owner) {
  for (auto& e : entries_) {
    if (e->owner == &owner) cancel(*e);
  }
}

void SequenceScheduler::stopAll() {
  for (auto& e : entries_) cancel(*e);
  if (passDepth_ == 0) {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->root && !e->running; });
  }
}

bool SequenceScheduler::isRunning(const Behaviour& owner, std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const std::unique_ptr<Entry>& e) {
    // A sequence cancelled while running counts as over at once, though its frame still exists.
    return e->owner == &owner && e->name == name && e->root && !e->cancelled;
  });
}

size_t SequenceScheduler::count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) { return e->root && !e->cancelled; }));
}

}  // namespace engine
