// The far water beyond the ocean patches: flat rings centred under the camera out to the horizon, shaded from
// the deep colour near the camera to the background colour far away. A child of the water effect.
#pragma once
#include "graphics/scene/GX_SceneNode.h"

class mlTransform;
class mlVector3D;

// Colours 0xAARRGGBB; the water effect's transparency switch rewrites both.
extern unsigned int g_waterBackgroundColor;
extern unsigned int g_waterBackgroundColorDeep;
// Base height of the background surfaces (the water effect's background quads use it too).
extern float g_waterBackgroundHeight;
// The rings lie this much (both together) below the base height.
extern float g_waterBackgroundBaseOffset;
extern float g_newWaterBackgroundOffset;
extern bool g_waterRingBackgroundEnabled;
// Ring radii, inner to outer.
extern float g_waterRingBackgroundRadiusArray[4];
// Render first calls the node's own Update (the water effect reads it too).
extern bool g_oceanCallUpdateFunction;

class gxxWaterEffectSkyPlane : public gxSceneNode {
 public:
  static constexpr int kRingSegments = 30;

  gxxWaterEffectSkyPlane();
  ~gxxWaterEffectSkyPlane() override;

  void Render() override;
};

// One flat ring of `segments` segments, untextured and opaque, as one triangle strip of 2 (segments + 1)
// vertices: inner vertices in the inner colour, outer in the outer. Fewer than one segment draws nothing.
void gxxWaterInternal_RenderRing(const mlVector3D& centre, float innerRadius, float outerRadius,
                                 unsigned int innerColour, unsigned int outerColour, int segments);

// The current display's camera position in the node's space (the origin when there is no display or camera);
// `worldToLocal` receives the inverse of the node's local-to-world transform.
mlVector3D gxxWaterInternal_GetLocalCamera(const gxSceneNode& node, mlTransform& worldToLocal);
// The pattern offsets of the grid cell under a local position (floor of position / g_waterSizeXY, modulo 64
// and never negative); the cell itself goes to cellX and cellY.
void gxxWaterInternal_SetPatternOffsets(const mlVector3D& position, int& cellX, int& cellY);
// A colour with its saturation scaled by g_waterColorSaturation about its intensity, alpha kept.
unsigned int gxxWaterInternal_SaturateColour(unsigned int colour);
