// The scene node that keeps the home world's tower locations: level files name its class, and the scene node
// factory makes it by that name.
// Stand-in: a plain scene node that places and updates nothing yet.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class gmFerronisDevouraxLocationManager : public gxSceneNode {
 public:
  static const char* const c_className;

  // Registers the class with the scene node factory under its class name.
  static void RegisterClass();
};
