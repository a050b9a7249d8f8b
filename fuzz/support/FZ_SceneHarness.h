// What the two scene-file targets share: the graphics library started once, and a whole scene tree read
// through the scene manager from a serialiser over the input, then destroyed.
#pragma once
#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_System.h"

inline void fzLoadSceneTree(pkSerialiser& serialiser) {
  static const bool started = [] {
    gxSystem::Startup();
    gxSceneManager::Startup();
    return true;
  }();
  (void)started;
  delete gxSceneManager::LoadSceneNode(&serialiser);
}
