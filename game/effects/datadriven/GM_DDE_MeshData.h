// What the mesh components of one effect placement want of one mesh: a texture offset, a transform override
// (or facing the camera) and a colour transform. The placement's cull step and the mesh's render behaviour
// apply it each time the mesh draws.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>

class gxSceneNode;

struct gmDDE_MeshData {
  gxSceneNode* node = nullptr;
  // The translation row of the mesh's model-to-camera matrix at its last visible cull (x, y, z, w).
  float cameraTranslation[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Link in the frame list of the mesh's render behaviour.
  gmDDE_MeshData* next = nullptr;
  bool textureOffsetEnabled = false;
  mlVector2D textureOffset{0.0f, 0.0f};
  bool transformEnabled = false;
  bool faceCamera = false;
  mlVector3D position{0.0f, 0.0f, 0.0f};
  mlQuaternion orientation = mlQuaternionIdentity;
  bool colourTransformEnabled = false;
  mlVector3D colourScale{1.0f, 1.0f, 1.0f};
  float alphaScale = 1.0f;
  // Alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
  std::uint32_t colourOffset = 0;
};
