/*
 * Defines the shared transform state with its start values: identity matrices, no extra guard band
 * and no depth layers enabled. Invalidating the viewport puts the remembered screen-space
 * transform back to its zero start value.
 */
#include "graphics/device/GX_PS2TransformState.h"

gxPS2TransformState g_ps2TransformState = {0.0f, 0.0f};
std::uint32_t g_depthConstant = 0;
float g_defaultImmediateDepthConstant = 1.0f;
bool g_gxPS2_enableTextureSystemMemoryAllocation = true;

mlMatrix4x4 g_worldToCamera = mlMatrix4x4Identity;
mlMatrix4x4 g_cameraToProjection = mlMatrix4x4Identity;
mlMatrix4x4 g_projectionToScreen = mlMatrix4x4Identity;
mlVector4D g_clipSpaceToGuardbandClipSpaceScale(1.0f, 1.0f, 1.0f, 1.0f);

// 2^24 - 1, the largest value a 24-bit depth buffer holds.
float g_hwDepthMax = 16777215.0f;

gxPS2DepthLayer g_depthLayerArray[gxPS2_depthLayerCount] = {};
bool g_depthLayersChanged = false;

bool g_gxEnableSetViewportOptimisation = true;
bool g_scissorEnable = true;
float g_gxPS2_viewportDebugMatrixScale = 1.0f;

// A scale of 0 never matches: the first SetViewport does all its work.
gxPS2ScreenSpaceTransform g_lastViewportScreenSpace = {0.0f, 0.0f, 0.0f, 0.0f};

void gxPS2Internal_InvalidateViewport() {
  g_lastViewportScreenSpace = {0.0f, 0.0f, 0.0f, 0.0f};
}
