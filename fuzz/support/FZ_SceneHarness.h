// What the two scene-file targets share: the graphics library started once, and a whole scene tree read
// through the scene manager from a serialiser over the input, then destroyed; a device that keeps vertex sets.
#pragma once
#include "collision/PL_xCollisionNode.h"
#include "files/PK_Serialiser.h"
#include "fuzz/support/FZ_Harness.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_VertexSet.h"

#include <cstddef>
#include <cstdint>

// A device that keeps vertex sets in memory, so that the files' vertex arrays are read too.
class fzSceneDevice : public gxRenderDeviceBase {
 public:
  gxVertexSet* CreateVertexSet(int count, unsigned int attributes) override {
    return tsMakeVertexSet(count, attributes, *this);
  }
  void DeleteVertexSet(gxVertexSet* set) override {
    if (set != nullptr && set->RemoveReference() == 0) delete set;
  }
};

// The graphics library and the scene manager, started once per program.
inline void fzStartSceneLibraryOnce() {
  static const bool started = [] {
    gxSystem::Startup();
    gxSceneManager::Startup();
    return true;
  }();
  (void)started;
}

inline void fzLoadSceneTree(pkSerialiser& serialiser) {
  // Collision nodes register with the factory from their own file, which this keeps in the program.
  static const gxSceneNodeCreator collisionNodes = &plxCollisionNodeMaker::CreateInstance;
  (void)collisionNodes;
  fzStartSceneLibraryOnce();
  static const fzSceneDevice* const device = new fzSceneDevice;
  (void)device;
  delete gxSceneManager::LoadSceneNode(&serialiser);
}

// Runs the body. A run that ended in the fatal error leaves the scenes read so far registered with the
// scene manager and may leave the node-by-node flag raised: both are put right before the next run.
inline void fzRunSceneBody(void (*body)(const std::uint8_t* data, std::size_t size), const std::uint8_t* data,
                           std::size_t size) {
  if (fzRunSurvivingFatalErrors(body, data, size)) return;
  gxSceneNodeSerialisationState::isSceneStreamConnectionInProgress = false;
  gxSceneManager::Shutdown();
}
