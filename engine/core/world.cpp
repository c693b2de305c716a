/*
 * Keeps the table of scene builders and the world, which holds the active scene's tree beside a
 * second tree of surviving objects. A load request only stores a name; processPendingLoad() later
 * tears down the old tree, puts an empty scene in its place, runs the builder on it and then
 * activates the result. Delayed destruction follows the same pattern: destroyLater() queues a
 * reference with a due time and processDestroys() carries it out. Hooks run at fixed points of an
 * unload, in step with the teardown.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/services.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// Built on first use, so a builder can be registered during static initialisation. std::less<>
// lets a string_view be looked up without making a string.
std::map<std::string, SceneBuilder, std::less<>>& registry() {
  static std::map<std::string, SceneBuilder, std::less<>> r;
  return r;
}

SceneObject* findFrom(const SceneObject& top, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // A path of nothing but slashes names no object; the top node itself is not handed out.
  if (path.empty()) return nullptr;
  return top.find(path);
}

void collect(const SceneObject& obj, std::vector<Behaviour*>& out) {
  // An object that is switched off cuts off its whole subtree, whatever the children's own state.
  if (!obj.activeSelf()) return;
  for (const auto& c : obj.components()) {
    if (Lifecycle::isActive(*c)) out.push_back(c.get());
  }
  for (const auto& ch : obj.children()) collect(*ch, out);
}
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)), top_(std::make_unique<SceneObject>("")) {
  // The top node is marked by World; it is never visible in paths.
}

SceneObject& Scene::create(std::string name) { return top_->createChild(std::move(name)); }

SceneObject* Scene::find(std::string_view path) const { return findFrom(*top_, path); }

void Scenes::add(std::string name, SceneBuilder build) { registry()[std::move(name)] = std::move(build); }

void Scenes::clear() { registry().clear(); }

bool Scenes::has(std::string_view name) { return registry().find(name) != registry().end(); }

std::vector<std::string> Scenes::names() {
  std::vector<std::string> out;
  for (const auto& [n, b] : registry()) out.push_back(n);
  return out;
}

// The pointer leads into the registry: adding other scenes leaves it valid, clear() does not.
const SceneBuilder* Scenes::builder(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : &it->second;
}

void Scenes::load(const std::string& name) { world().requestLoad(name); }

const std::string& Scenes::activeName() { return world().scene().name(); }

World& world() { return service<World>(); }

void keepAcrossScenes(SceneObject& object) { world().keepAcrossScenes(object); }

// Both tops carry the sceneRoot_ mark, which destroyLater() and keepAcrossScenes() test. The
// surviving tree is live from the start, a scene's tree only once loadNow() has built it.
World::World() : scene_(std::make_unique<Scene>("")), persistent_(std::make_unique<SceneObject>("")) {
  scene_->top().sceneRoot_ = true;
  persistent_->sceneRoot_ = true;
  Lifecycle::setLive(*persistent_, true);
}

bool World::loadNow(const std::string& name) {
  const SceneBuilder* build = Scenes::builder(name);
  if (!build) {
    Log::error("no scene named ", name);
    return false;
  }
  // Tear the old scene down completely before the new one is built.
  runHooks(WorldHook::BeforeUnload);
  SceneObject& oldTop = scene_->top();
  Lifecycle::deactivateTree(oldTop);
  Lifecycle::destroyTree(oldTop);
  scene_ = std::make_unique<Scene>(name);  // empty until built
  scene_->top().sceneRoot_ = true;
  // Drops waiting destructions whose object went with the old scene; those of surviving objects
  // keep their due time.
  std::erase_if(destroys_, [](const PendingDestroy& d) { return !d.object; });
  runHooks(WorldHook::Unloaded);

  (*build)(*scene_);
  Time::markSceneLoad();
  // The tree goes live only after the builder has returned, so activation meets the finished scene
  // and not half of it.
  Lifecycle::setLive(scene_->top(), true);
  Lifecycle::activateTree(scene_->top());
  invalidate();
  Log::info("scene loaded: ", name);
  return true;
}

void World::requestLoad(const std::string& name) {
  if (!Scenes::has(name)) {
    Log::error("no scene named ", name);
    return;
  }
  // A later request in the same frame replaces an earlier one; an unknown name leaves the earlier
  // one standing.
  pendingLoad_ = name;
}

void World::processPendingLoad() {
  if (pendingLoad_.empty()) return;
  // The name is taken out before loading, so a request made by a hook or builder during the load
  // is kept for the next call.
  std::string name = std::move(pendingLoad_);
  pendingLoad_.clear();
  loadNow(name);
}

void World::destroyLater(SceneObject& object, float delay) {
  if (object.isSceneRoot()) return;
  // A negative delay counts as zero. A delay of 2 asked for at time 10 falls due at 12.
  destroys_.push_back({Ref<SceneObject>(object), Time::time() + std::max(0.0f, delay)});
}

void World::destroyNow(SceneObject& object) {
  if (object.destroyPending()) return;
  if (object.activeInHierarchy() && object.isLive()) Lifecycle::deactivateTree(object);
  Lifecycle::destroyTree(object);
  invalidate();
  object.detach();  // the returned owner deletes the object here
}

void World::processDestroys() {
  // The small tolerance lets an object due at 0.5 go when the clock reads 0.4999995, not a frame
  // later.
  const double now = Time::time() + 1e-6;
  // Due objects are gathered first, because destroying one may queue more and change destroys_
  // during the walk. Each reference is checked again below, since an earlier destruction may have
  // taken that object along.
  std::vector<Ref<SceneObject>> due;
  std::erase_if(destroys_, [&](const PendingDestroy& d) {
    if (!d.object) return true;
    if (d.at > now) return false;
    due.push_back(d.object);
    return true;
  });
  for (Ref<SceneObject>& r : due) {
    if (SceneObject* o = r.get()) destroyNow(*o);
  }
}

void World::keepAcrossScenes(SceneObject& object) {
  // Only a direct child of the active scene's top can move; deeper objects and those already kept
  // are left as they are.
  if (!object.parent_ || !object.parent_->isSceneRoot() || object.parent_ == persistent_.get()) return;
  // Must be read before the move, which puts the object under a live tree. An object that was
  // already live is not activated a second time.
  const bool wasLive = object.isLive();
  auto self = object.detach();
  persistent_->attach(std::move(self), persistent_->children_.size());
  if (!wasLive && object.activeInHierarchy()) Lifecycle::activateTree(object);
}

SceneObject* World::find(std::string_view path) const {
  if (SceneObject* o = findFrom(scene_->top(), path)) return o;
  return findFrom(*persistent_, path);
}

void World::collectActive(std::vector<Behaviour*>& out) const {
  out.clear();
  collect(scene_->top(), out);
  collect(*persistent_, out);
}

// Runs no unload hooks and leaves the registered ones in place; afterwards the world holds a
// nameless, empty scene.
void World::clear() {
  for (SceneObject* top : {&scene_->top(), persistent_.get()}) {
    Lifecycle::deactivateTree(*top);
    Lifecycle::destroyTree(*top);
  }
  destroys_.clear();
  pendingLoad_.clear();
  scene_ = std::make_unique<Scene>("");
  scene_->top().sceneRoot_ = true;
  persistent_ = std::make_unique<SceneObject>("");
  persistent_->sceneRoot_ = true;
  Lifecycle::setLive(*persistent_, true);
}

int World::addHook(WorldHook when, std::function<void()> hook) {
  hooks_.push_back({nextHookId_, when, std::move(hook)});
  return nextHookId_++;
}

void World::removeHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void World::runHooks(WorldHook when) {
  // A hook may add or remove hooks: those added now wait for the next time,
  // those removed now do not run.
  std::vector<int> due;
  for (const Hook& h : hooks_) {
    if (h.when == when) due.push_back(h.id);
  }
  for (int id : due) {
    // Looked up again by id each time, since the hook before may have grown or shrunk the vector.
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it == hooks_.end()) continue;
    // A copy, so that a hook removing itself does not destroy the function it is running in.
    std::function<void()> run = it->run;
    run();
  }
}

}  // namespace engine
