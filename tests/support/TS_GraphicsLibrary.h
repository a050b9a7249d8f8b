// The graphics library started for the length of a test: the node factory with the library's node types,
// the name registry and the managers; stopped again at the end. Header-only.
#pragma once
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_System.h"

namespace ts {

class GraphicsLibrary {
 public:
  GraphicsLibrary() {
    gxSystem::StartupInternal();
    gxSceneManager::SetDefaultOptimisations(0);
  }
  ~GraphicsLibrary() {
    gxSceneManager::SetDefaultOptimisations(0);
    gxSystem::Shutdown();
  }
  GraphicsLibrary(const GraphicsLibrary&) = delete;
  GraphicsLibrary& operator=(const GraphicsLibrary&) = delete;
};

}  // namespace ts
