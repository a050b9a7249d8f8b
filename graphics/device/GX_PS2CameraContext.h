// The camera and clip context of VU1: the device's projection state, the matrices the EE computes from it
// (view to screen, view to clip, clip to screen, model to clip) and the packets that upload them.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_Shader.h"

// The projection as the device was last told it (the scene display sets it while it draws).
extern float g_ps2CurrentTanHalfFOV;
// Radians.
extern float g_ps2CurrentFieldOfView;
extern float g_ps2CurrentNearClip;
extern float g_ps2CurrentFarClip;
// Viewport height over width, times the display mode's pixel aspect.
extern float g_ps2CurrentAspectRatio;
extern bool g_parallelProjection;
extern float g_halfParallelFrustumWidth;
// Tangent of half the field of view over that of the second field's camera; 1.0 outside a dual-field render.
extern float g_ps2CurrentTanHalfFOV_camera1camera2ratio;
// Projection space to GS screen coordinates (pixels, window origin included).
extern float g_ps2ProjectionToDevice_ScaleX;
extern float g_ps2ProjectionToDevice_ScaleY;
extern float g_ps2ProjectionToDevice_OffsetX;
extern float g_ps2ProjectionToDevice_OffsetY;

// VU1 data memory as the renderer and the EE agree on it (quadword addresses).
inline constexpr int gxPS2_vu1ContextLoadMatrixAddress = 0;
inline constexpr int clipShaderContextAddress = 13;
inline constexpr int gxPS2_vu1ClipToScreenAddress = 17;
inline constexpr int gxPS2_vu1ClipFlagAddress = 21;
inline constexpr int gxPS2_vu1BatchBufferBase = 180;
inline constexpr int gxPS2_vu1BatchBufferSize = 272;
inline constexpr int gxPS2_vu1SecondPassTagAddress = 1020;
inline constexpr int gxPS2_vu1PolygonTagAddress = 1022;
inline constexpr int gxPS2_vu1StripTagAddress = 1023;
// Depth of the near plane and of the far plane with a 24-bit depth buffer (reversed); the camera context takes
// the current depth buffer's range, which these are until a shallower buffer is drawn into.
inline constexpr float gxPS2_depthNear = 16776959.0f;
inline constexpr float gxPS2_depthFar = 257.0f;

// The six projection matrices, rows used with row vectors.
struct gxPS2ProjectionMatrices {
  mlMatrix4x4 camera1ViewToScreen;
  mlMatrix4x4 camera1ViewToClip;
  mlMatrix4x4 clipToScreen;
  mlMatrix4x4 camera2ViewToScreen;
  mlMatrix4x4 camera2ViewToClip;
  mlMatrix4x4 modelToClip;
};
extern gxPS2ProjectionMatrices g_ps2ProjectionMatrices;

extern mlMatrix4x4 g_modelToCamera;
extern mlMatrix4x4 g_model2ToCamera2;
extern mlMatrix4x4 g_cameraToScreen;
extern mlMatrix4x4 g_modelToDeviceClipSpace;
extern mlMatrix4x4 g_modelToDeviceClipSpaceViaCamera2;
extern bool g_modelToDeviceClipSpaceValid;

extern gxShaderContextSource<mlMatrix4x4> g_transformStateSource_modelToCamera;
extern gxShaderContextSource<mlMatrix4x4> g_transformStateSource_cameraToDevice;

// out = a applied after b, each matrix four vectors (row i of the row-vector convention in m[i]).
void mulSceMatrix(float out[4][4], const float a[4][4], const float b[4][4]);
// Perspective: view to screen, view to clip and clip to screen from the screen scale (sx, sy), centre
// (cx, cy), the half-angle tangents, the depth range and the clip distances.
void SetViewScreenClipMatrix(float vs[4][4], float vc[4][4], float cs[4][4], float sx, float sy, float cx, float cy,
                             float tanX, float tanY, float zMin, float zMax, float nearClip, float farClip);
// Parallel: tanX and tanY are the half width and height of the view volume.
void SetViewScreenClipMatrix_Parallel(float vs[4][4], float vc[4][4], float cs[4][4], float sx, float sy, float cx,
                                      float cy, float tanX, float tanY, float zMin, float zMax, float nearClip,
                                      float farClip);

// Recomputes the projection matrices from the projection state; with a list open, uploads the neutral
// strip tag and the clip-to-screen matrix.
void SetupSonyCameraContext();
// Model to screen for the context-load program, then runs it.
void LoadMicrocodeContext();
// The model-to-device-clip matrix to the clip context (13-16).
void LoadClipContext();
void gxPS2Internal_UpdateModelToDeviceClipSpaceIfNecessary();
void UpdateModelToClip();
// The model-to-camera matrices of both fields (the device's transform setters); the clip matrices go stale.
void gxPS2Internal_SetModelToCamera(const mlMatrix4x4& modelToCamera, const mlMatrix4x4& model2ToCamera2);
