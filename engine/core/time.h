#pragma once
// Game time. The frame loop advances it; behaviours read it.

#include <cstdint>

#include "engine/core/services.h"

namespace engine {

class Time {
 public:
  // Scaled duration of the current frame, seconds.
  static float delta() { return static_cast<float>(s().delta); }
  static float unscaledDelta() { return static_cast<float>(s().unscaledDelta); }
  // Fixed physics step, 1/50 s.
  static float fixedDelta() { return 1.0f / 50.0f; }
  // Scaled time since the app started.
  static double time() { return s().time; }
  // Scaled time since the active scene was loaded.
  static float sinceSceneLoad() { return static_cast<float>(s().time - s().sceneLoadTime); }
  // Real (unscaled) time since the app started.
  static double realtime() { return s().realtime; }
  static float scale() { return static_cast<float>(s().scale); }
  static void setScale(float scale) { s().scale = scale < 0 ? 0 : scale; }
  static uint64_t frameCount() { return s().frame; }

  struct State {
    double delta = 0, unscaledDelta = 0, time = 0, realtime = 0, sceneLoadTime = 0, scale = 1;
    uint64_t frame = 0;
  };
  // The clock itself, written by the frame loop.
  static State& s() { return service<State>(); }
  // Starts a frame of real duration dt.
  static void advance(double dt) {
    State& st = s();
    st.frame += 1;
    st.unscaledDelta = dt;
    st.delta = dt * st.scale;
    st.time += st.delta;
    st.realtime += dt;
  }
  static void markSceneLoad() { s().sceneLoadTime = s().time; }
};

}  // namespace engine
