#pragma once
// Scenes and the world that holds the active one.
//
// A scene is built by a registered builder: Scenes::add("Maze", buildMaze).
// Scenes::load(name) takes effect at the end of the frame: every object of the
// old scene is destroyed, except those marked to survive (keepAcrossScenes).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name);
  const std::string& name() const { return name_; }
  // A new root object of this scene.
  SceneObject& create(std::string name);
  // An object by path from the roots, "/Canvas/WinLayer" or "Canvas/WinLayer".
  SceneObject* find(std::string_view path) const;
  SceneObject& top() { return *top_; }
  const SceneObject& top() const { return *top_; }

 private:
  std::string name_;
  std::unique_ptr<SceneObject> top_;
};

using SceneBuilder = std::function<void(Scene&)>;

class Scenes {
 public:
  static void add(std::string name, SceneBuilder build);
  static bool has(std::string_view name);
  static std::vector<std::string> names();
  // Loads at the end of the frame. An unknown name logs an error and changes nothing.
  static void load(const std::string& name);
  static const std::string& activeName();
  static const SceneBuilder* builder(std::string_view name);
  // Forgets every builder. The registry outlives an App (a program registers
  // its scenes once); a test runner calls this between tests so that no test
  // plays a builder another test left behind, with the locals it captured.
  static void clear();
};

// Moments of the world that engine modules above core hook into: the resource
// cache lets go of what the old scene held, physics worlds step and report
// their contacts. Hooks run in the order they were added.
enum class WorldHook {
  BeforeUnload,  // the active scene is about to be torn down: its objects still stand
  Unloaded,      // the old scene is gone, the next one not yet built
  FixedStep,     // each fixed step, after the behaviours' fixedUpdate: physics worlds step
  AfterStep,     // after each fixed step's FixedStep hooks: contacts reach behaviours
};

class World {
 public:
  World();
  Scene& scene() { return *scene_; }
  SceneObject& persistent() { return *persistent_; }

  // Replaces the active scene at once. Returns false for an unknown name.
  bool loadNow(const std::string& name);
  void requestLoad(const std::string& name);
  bool loadPending() const { return !pendingLoad_.empty(); }
  // The scene a load is pending for; empty when none.
  const std::string& pendingLoad() const { return pendingLoad_; }
  void processPendingLoad();
  // Forgets a pending load: the active scene stays.
  void cancelPendingLoad() { pendingLoad_.clear(); }

  void destroyLater(SceneObject& object, float delay);
  void processDestroys();

  // Moves a root object out of the scene, so that it survives scene loads.
  void keepAcrossScenes(SceneObject& object);

  // By path: the active scene's roots first, then the surviving objects.
  SceneObject* find(std::string_view path) const;
  // Every active behaviour, in tree order.
  void collectActive(std::vector<Behaviour*>& out) const;
  // Destroys everything, surviving objects included.
  void clear();

  // Adds a hook; the returned id removes it again. Hooks last until removed
  // or until the world's services are made fresh (a new App).
  int addHook(WorldHook when, std::function<void()> hook);
  void removeHook(int id);
  void runHooks(WorldHook when);

 private:
  void destroyNow(SceneObject& object);
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<SceneObject> persistent_;
  std::string pendingLoad_;
  struct PendingDestroy {
    Ref<SceneObject> object;
    double at;
  };
  std::vector<PendingDestroy> destroys_;
  struct Hook {
    int id;
    WorldHook when;
    std::function<void()> run;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;
};

World& world();

// Marks a root object to survive scene loads.
void keepAcrossScenes(SceneObject& object);

}  // namespace engine
