// The console device's transform state: the transform chain, the viewport's projection-to-screen mapping
// and guard band, the depth layers, and what other code reads of them (the depth-buffer scale and offset of
// the current projection, the depth constant of 2-D primitives, the texture-allocation switch).
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Vector4D.h"

#include <cstdint>

struct gxPS2TransformState {
  // A depth value z stands for the distance scale / (z - offset).
  float depthBufferScale;
  float depthBufferOffset;
};

extern gxPS2TransformState g_ps2TransformState;
// The Z written by 2-D primitives: a point of the viewport's depth layer.
extern std::uint32_t g_depthConstant;
// Where in its layer's range the depth constant lies (1.0: the top).
extern float g_defaultImmediateDepthConstant;
// Cleared while a texture must not take system memory (the fog texture's creation).
extern bool g_gxPS2_enableTextureSystemMemoryAllocation;

extern mlMatrix4x4 g_worldToCamera;
// As set, with its depth terms mapping the near plane to the top of the hardware depth range.
extern mlMatrix4x4 g_cameraToProjection;
extern mlMatrix4x4 g_projectionToScreen;
// How far the clip volume may grow in x and y before a vertex leaves the GS's 0..4095 coordinate range.
extern mlVector4D g_clipSpaceToGuardbandClipSpaceScale;

// The hardware depth range the projection maps the clip distances onto (near plane at the maximum).
// 64-bit: the layers' range of a 32-bit depth buffer reaches past what an int holds.
extern std::int64_t c_hardwareDepthMin;
extern std::int64_t c_hardwareDepthMax;
// The top of the depth range the layers share.
extern float g_hwDepthMax;
// The usable depth range of a depth buffer of `bits`: 257 to 2^bits - 257 (256 kept free at both ends); at most
// 24 bits, the depth a vertex carries.
void gxPS2Internal_SetDepthBufferPrecision(int bits);
// The top of the layers' range: the largest value the current depth buffer holds. The layers are split again.
void gxPS2Internal_SetHardwareDepthMax(float depthMax);

inline constexpr int gxPS2_depthLayerCount = 8;
struct gxPS2DepthLayer {
  bool enabled;
  float weight;
  std::int64_t minDepth;
  std::int64_t maxDepth;
};
extern gxPS2DepthLayer g_depthLayerArray[gxPS2_depthLayerCount];
extern bool g_depthLayersChanged;

// SetViewport does nothing when the viewport and the screen-space transform are those of the last call.
extern bool g_gxEnableSetViewportOptimisation;
// SetViewport limits drawing to the viewport through SCISSOR.
extern bool g_scissorEnable;
extern float g_gxPS2_viewportDebugMatrixScale;
// Widens the scissor rectangle on every side (pixels).
extern int g_scissorOffset;

// The screen-space scale and offset the last SetViewport used.
struct gxPS2ScreenSpaceTransform {
  float scaleX;
  float scaleY;
  float offsetX;
  float offsetY;
};
extern gxPS2ScreenSpaceTransform g_lastViewportScreenSpace;

// Forgets the last screen-space transform so that the next SetViewport does all its work.
void gxPS2Internal_InvalidateViewport();
