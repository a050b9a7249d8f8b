// What the two scene-file targets share: the graphics library started once, and a whole scene tree read
// through the scene manager from a serialiser over the input, then destroyed.
#pragma once
#include "collision/PL_xCollisionNode.h"
#include "files/PK_Serialiser.h"
#include "fuzz/support/FZ_Harness.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialisationState.h"
#include "graphics/scene/GX_System.h"

#include <cstddef>
#include <cstdint>

inline void fzLoadSceneTree(pkSerialiser& serialiser) {
  // Collision nodes register with the factory from their own file, which this keeps in the program.
  static const gxSceneNodeCreator collisionNodes = &plxCollisionNodeMaker::CreateInstance;
  (void)collisionNodes;
  static const bool started = [] {
    gxSystem::Startup();
    gxSceneManager::Startup();
    return true;
  }();
  (void)started;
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
