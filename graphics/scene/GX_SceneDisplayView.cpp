#include "graphics/scene/GX_SceneDisplayView.h"

namespace {

constexpr float kDefaultHalfParallelWidth = 10.0f;

}  // namespace

gxSceneDisplay* g_currentSceneDisplay = nullptr;
mlMatrix3x4 g_worldToCameraSpace = mlMatrix3x4Identity;
mlMatrix3x4 g_cameraLocalToCameraSpace(mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(-1.0f, 0.0f, 0.0f),
                                       mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
float g_ps2CurrentTanHalfFOV = 1.0f;
float g_ps2CurrentFieldOfView = 1.5707964f;
float g_ps2CurrentNearClip = 1.0f;
float g_ps2CurrentFarClip = 10000.0f;
float g_ps2CurrentAspectRatio = 0.75f;
bool g_parallelProjection = false;
float g_halfParallelFrustumWidth = kDefaultHalfParallelWidth;
float g_ps2CurrentTanHalfFOV_camera1camera2ratio = 1.0f;

gxSceneDisplay* gxGetSceneDisplay() {
  return g_currentSceneDisplay;
}

gxSceneDisplay* gxGetSceneDisplayPtr() {
  return g_currentSceneDisplay;
}
