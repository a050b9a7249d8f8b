// What the animation benchmarks share: the graphics library's node types and the animation manager started
// for the length of the run, and the line that sets a time per frame beside the frame budget.
#pragma once
#include "animation/AN_AnimationManager.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_System.h"

#include <cstdio>

// The frame budget at 29.97 frames a second, in milliseconds.
inline constexpr double kBnFrameBudgetMilliseconds = 33.4;

class bnAnimationLibrary {
 public:
  bnAnimationLibrary() {
    gxSystem::StartupInternal();
    gxSceneManager::SetDefaultOptimisations(0);
    anAnimationManager::Startup(500, 50, 50);
  }
  ~bnAnimationLibrary() {
    anAnimationManager::Shutdown();
    gxSystem::Shutdown();
  }
  bnAnimationLibrary(const bnAnimationLibrary&) = delete;
  bnAnimationLibrary& operator=(const bnAnimationLibrary&) = delete;
};

// "  <name>  <ms> ms   budget 33.4 ms (<share> % of it)", the name padded to `width`.
inline void bnPrintFrameTime(const char* name, int width, double milliseconds) {
  std::printf("  %-*s %8.3f ms   budget %.1f ms (%.1f %% of it)\n", width, name, milliseconds,
              kBnFrameBudgetMilliseconds, 100.0 * milliseconds / kBnFrameBudgetMilliseconds);
}
