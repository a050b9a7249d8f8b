/*
 * Holds the current view in shared globals: both accessors return the one display pointer, null at
 * start, and the world-to-camera matrix is the identity until something sets it.
 */
#include "graphics/scene/GX_SceneDisplayView.h"

gxSceneDisplay* g_currentSceneDisplay = nullptr;
mlMatrix3x4 g_worldToCameraSpace = mlMatrix3x4Identity;
mlMatrix3x4 g_cameraLocalToCameraSpace(mlVector3D(0.0f, 0.0f, 1.0f), mlVector3D(-1.0f, 0.0f, 0.0f),
                                       mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 0.0f));
// The projection state itself belongs to the render device (GX_PS2CameraContext).

gxSceneDisplay* gxGetSceneDisplay() {
  return g_currentSceneDisplay;
}

gxSceneDisplay* gxGetSceneDisplayPtr() {
  return g_currentSceneDisplay;
}
