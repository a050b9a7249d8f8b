/*
 * Turns the projection globals and model-to-camera matrices into the transforms VU1 draws with,
 * and writes them into the display list. SetupSonyCameraContext must run after a projection global
 * changes, since the loads below use its stored results. gxPS2Internal_SetModelToCamera supplies
 * the other factor, and LoadMicrocodeContext and LoadClipContext multiply the two and send the
 * product. The clip products are cached behind g_modelToDeviceClipSpaceValid, which both setters
 * clear.
 */
#include "graphics/device/GX_PS2CameraContext.h"

#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_PS2ContextTransfer.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_Shader_DualTransform.h"

#include <cstring>

namespace {

// The depth range of the current depth buffer (near plane at the top): a 16-bit buffer holds less than 24 bits.
float DepthFar() {
  // Read on every call, so a change of depth buffer reaches the matrices at the next
  // SetupSonyCameraContext.
  return static_cast<float>(c_hardwareDepthMin);
}
float DepthNear() {
  return static_cast<float>(c_hardwareDepthMax);
}

// The low bits count the quadwords after the tag, so both packets here reserve seven: the tag and
// six more. A change to either layout must change this count too.
constexpr std::uint32_t kCameraDmaCnt6 = 0x10000006;
// Cycle and write lengths are both 4, so unpacked quadwords land at consecutive addresses.
constexpr std::uint32_t kCameraStcycl44 = 0x01000404;
constexpr std::uint32_t kCameraItop0 = 0x04000000;
constexpr std::uint32_t kCameraUnpackV4_32 = 0x6C000000;
constexpr std::uint32_t kCameraFlushE = 0x10000000;
// The neutral strip tag: EOP, NLOOP 0, PACKED, NREG 2, RGBAQ and XYZF2.
constexpr std::uint32_t kNeutralGifTag[4] = {0x00008000, 0x20000000, 0x41, 0};

using Rows = float[4][4];

// Relies on mlMatrix4x4 being sixteen floats stored row after row; the uploads copy it on the same
// assumption.
Rows& AsRows(mlMatrix4x4& m) {
  return *reinterpret_cast<Rows*>(&m);
}

void Zero(float m[4][4]) {
  // The parameter is really a pointer, so sizeof m would give the pointer's size, not the
  // matrix's.
  std::memset(m, 0, sizeof(float) * 16);
}

// Nothing is masked: the count must stay below 256 and the address below 1024, or they spill into
// other fields. Four quadwords to address 17 give 0x6C040011.
std::uint32_t UnpackV4_32(int quadwords, int address) {
  return kCameraUnpackV4_32 | (static_cast<std::uint32_t>(quadwords) << 16) | static_cast<std::uint32_t>(address);
}

// Camera 1 or camera 2's perspective (the latter with the field-of-view ratio r applied).
void PerspectiveMatrices(mlMatrix4x4& vs, mlMatrix4x4& vc, float r) {
  // Dividing by r turns the first camera's tangent into the second's. With tangent 1, r = 2 and x
  // scale 320, t is 0.5 and sx is 640, so sx * t is still 320. Both cameras therefore produce the
  // same clipToScreen, and the second call may overwrite the first's.
  const float t = g_ps2CurrentTanHalfFOV / r;
  const float a = g_ps2CurrentAspectRatio;
  const float cx = g_ps2ProjectionToDevice_OffsetX + g_ps2Internal_screenSpaceOffsetX;
  const float cy = g_ps2ProjectionToDevice_OffsetY + g_ps2Internal_screenSpaceOffsetY;
  const float sx = g_ps2ProjectionToDevice_ScaleX / g_ps2CurrentTanHalfFOV * r;
  const float sy = -g_ps2ProjectionToDevice_ScaleY / (g_ps2CurrentTanHalfFOV * a) * r;
  SetViewScreenClipMatrix(AsRows(vs), AsRows(vc), AsRows(g_ps2ProjectionMatrices.clipToScreen), sx, sy, cx, cy, t,
                          t * a, DepthFar(), DepthNear(), g_ps2CurrentNearClip, g_ps2CurrentFarClip);
}

}  // namespace

// Tangent and angle describe the same 90-degree field. The matrices here use the tangent, so
// setting the angle alone changes none of them.
float g_ps2CurrentTanHalfFOV = 1.0f;
float g_ps2CurrentFieldOfView = 1.5707964f;
float g_ps2CurrentNearClip = 1.0f;
float g_ps2CurrentFarClip = 10000.0f;
float g_ps2CurrentAspectRatio = 0.75f;
bool g_parallelProjection = false;
float g_halfParallelFrustumWidth = 10.0f;
float g_ps2CurrentTanHalfFOV_camera1camera2ratio = 1.0f;
float g_ps2ProjectionToDevice_ScaleX = 320.0f;
float g_ps2ProjectionToDevice_ScaleY = 224.0f;
// 2048 is the middle of the GS's 4096-wide coordinate space; with the default scale, x runs from
// 1728 to 2368.
float g_ps2ProjectionToDevice_OffsetX = 2048.0f;
float g_ps2ProjectionToDevice_OffsetY = 2048.0f;

gxPS2ProjectionMatrices g_ps2ProjectionMatrices = {mlMatrix4x4Identity, mlMatrix4x4Identity, mlMatrix4x4Identity,
                                                   mlMatrix4x4Identity, mlMatrix4x4Identity, mlMatrix4x4Identity};
mlMatrix4x4 g_modelToCamera = mlMatrix4x4Identity;
mlMatrix4x4 g_model2ToCamera2 = mlMatrix4x4Identity;
mlMatrix4x4 g_cameraToScreen = mlMatrix4x4Identity;
mlMatrix4x4 g_modelToDeviceClipSpace = mlMatrix4x4Identity;
mlMatrix4x4 g_modelToDeviceClipSpaceViaCamera2 = mlMatrix4x4Identity;
bool g_modelToDeviceClipSpaceValid = false;

gxShaderContextSource<mlMatrix4x4> g_transformStateSource_modelToCamera(&g_modelToCamera);
gxShaderContextSource<mlMatrix4x4> g_transformStateSource_cameraToDevice(&g_cameraToScreen);

void mulSceMatrix(float out[4][4], const float a[4][4], const float b[4][4]) {
  // Built in a temporary so that out may be the same matrix as a or b.
  float result[4][4];
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) {
      result[i][k] = b[i][0] * a[0][k] + b[i][1] * a[1][k] + b[i][2] * a[2][k] + b[i][3] * a[3][k];
    }
  }
  std::memcpy(out, result, sizeof result);
}

void SetViewScreenClipMatrix(float vs[4][4], float vc[4][4], float cs[4][4], float sx, float sy, float cx, float cy,
                             float tanX, float tanY, float zMin, float zMax, float nearClip, float farClip) {
  // The clip distances must differ and the tangents must not be zero, as they are divisors below.
  const float range = farClip - nearClip;
  // (cx + sx x/z, cy + sy y/z, B + A/z): the near plane at zMax, the far plane at zMin.
  Zero(vs);
  vs[0][0] = sx;
  vs[1][1] = sy;
  vs[2][0] = cx;
  vs[2][1] = cy;
  // With near 1, far 3 and depths 0 to 100 this is -50 and the z translation 150: z = 1 gives -50
  // + 150 = 100, z = 3 gives -50 + 50 = 0.
  vs[2][2] = (zMin * farClip - zMax * nearClip) / range;
  vs[2][3] = 1.0f;
  vs[3][2] = farClip * nearClip * (zMax - zMin) / range;
  Zero(vc);
  vc[0][0] = 1.0f / tanX;
  vc[1][1] = 1.0f / tanY;
  vc[2][2] = (farClip + nearClip) / range;
  vc[2][3] = 1.0f;
  vc[3][2] = -2.0f * farClip * nearClip / range;
  // Clip to screen takes the device scale back out of sx and sy.
  Zero(cs);
  cs[0][0] = sx * tanX;
  cs[1][1] = sy * tanY;
  // Clip depth runs from -1 at the near plane to 1 at the far plane, so the negative factor maps
  // -1 to zMax and 1 to zMin.
  cs[2][2] = (zMin - zMax) * 0.5f;
  cs[3][0] = cx;
  cs[3][1] = cy;
  cs[3][2] = (zMax + zMin) * 0.5f;
  cs[3][3] = 1.0f;
}

void SetViewScreenClipMatrix_Parallel(float vs[4][4], float vc[4][4], float cs[4][4], float sx, float sy, float cx,
                                      float cy, float tanX, float tanY, float zMin, float zMax, float nearClip,
                                      float farClip) {
  const float range = farClip - nearClip;
  Zero(vc);
  vc[0][0] = 1.0f / tanX;
  // The y flip sits here, while the perspective path carries it in a negative sy.
  vc[1][1] = -1.0f / tanY;
  vc[2][2] = 2.0f / range;
  vc[3][2] = -(farClip + nearClip) / range;
  vc[3][3] = 1.0f;
  Zero(cs);
  cs[0][0] = sx;
  cs[1][1] = sy;
  cs[2][2] = (zMin - zMax) * 0.5f;
  cs[3][0] = cx;
  cs[3][1] = cy;
  cs[3][2] = (zMax + zMin) * 0.5f;
  cs[3][3] = 1.0f;
  // Must come last, since it combines the two matrices just filled. W stays 1, so depth is linear
  // in z.
  mulSceMatrix(vs, cs, vc);
}

void SetupSonyCameraContext() {
  gxPS2ProjectionMatrices& m = g_ps2ProjectionMatrices;
  if (g_parallelProjection) {
    const float w = g_halfParallelFrustumWidth;
    const float cx = g_ps2ProjectionToDevice_OffsetX + g_ps2Internal_screenSpaceOffsetX;
    const float cy = g_ps2ProjectionToDevice_OffsetY + g_ps2Internal_screenSpaceOffsetY;
    SetViewScreenClipMatrix_Parallel(AsRows(m.camera1ViewToScreen), AsRows(m.camera1ViewToClip), AsRows(m.clipToScreen),
                                     g_ps2ProjectionToDevice_ScaleX, g_ps2ProjectionToDevice_ScaleY, cx, cy, w, w,
                                     DepthFar(), DepthNear(), g_ps2CurrentNearClip, g_ps2CurrentFarClip);
    m.camera2ViewToScreen = m.camera1ViewToScreen;
    m.camera2ViewToClip = m.camera1ViewToClip;
  } else {
    PerspectiveMatrices(m.camera1ViewToScreen, m.camera1ViewToClip, 1.0f);
    PerspectiveMatrices(m.camera2ViewToScreen, m.camera2ViewToClip, g_ps2CurrentTanHalfFOV_camera1camera2ratio);
  }
  g_modelToDeviceClipSpaceValid = false;
  // Without an open list the matrices are still updated but nothing is sent; another call is
  // needed once a list is open.
  if (currentVU1Task == nullptr) return;
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(7);
  // Zero words are VIF NOPs. They pad the codes so each UNPACK ends a quadword and its data starts
  // on the next.
  const std::uint32_t head[12] = {kCameraDmaCnt6,
                                  0,
                                  kCameraStcycl44,
                                  UnpackV4_32(1, gxPS2_vu1StripTagAddress),
                                  kNeutralGifTag[0],
                                  kNeutralGifTag[1],
                                  kNeutralGifTag[2],
                                  kNeutralGifTag[3],
                                  0,
                                  0,
                                  kCameraItop0,
                                  UnpackV4_32(4, gxPS2_vu1ClipToScreenAddress)};
  std::memcpy(at, head, sizeof head);
  std::memcpy(at + 12, &m.clipToScreen, sizeof(mlMatrix4x4));
}

void LoadMicrocodeContext() {
  mlMatrix4x4 secondField;
  mlMatrixMultiply(secondField, g_ps2ProjectionMatrices.camera2ViewToScreen, g_model2ToCamera2);
  gxShader_DualTransform::SetTransformModelToScreen(secondField);
  std::uint32_t* at = gxPS2Internal_ReserveQuadwords(7);
  const std::uint32_t head[8] = {
      kCameraDmaCnt6, 0, kCameraStcycl44, kCameraItop0, 0, 0, 0, UnpackV4_32(4, gxPS2_vu1ContextLoadMatrixAddress)};
  std::memcpy(at, head, sizeof head);
  mlMatrix4x4 modelToScreen;
  mlMatrixMultiply(modelToScreen, g_ps2ProjectionMatrices.camera1ViewToScreen, g_modelToCamera);
  std::memcpy(at + 8, &modelToScreen, sizeof modelToScreen);
  // The call follows the matrix so the program finds it in place. FLUSHE then holds back later VIF
  // codes until the program ends.
  const std::uint32_t tail[4] = {contextLoadMicrocodeCall, kCameraFlushE, 0, 0};
  std::memcpy(at + 24, tail, sizeof tail);
}

// One flag covers both cameras' products, so call this before reading either.
void gxPS2Internal_UpdateModelToDeviceClipSpaceIfNecessary() {
  if (g_modelToDeviceClipSpaceValid) return;
  mlMatrixMultiply(g_modelToDeviceClipSpace, g_ps2ProjectionMatrices.camera1ViewToClip, g_modelToCamera);
  mlMatrixMultiply(g_modelToDeviceClipSpaceViaCamera2, g_ps2ProjectionMatrices.camera2ViewToClip, g_model2ToCamera2);
  g_modelToDeviceClipSpaceValid = true;
}

// Recomputed on every call and not covered by the valid flag, so it goes stale until called again.
void UpdateModelToClip() {
  mlMatrixMultiply(g_ps2ProjectionMatrices.modelToClip, g_ps2ProjectionMatrices.camera1ViewToClip, g_modelToCamera);
}

void LoadClipContext() {
  gxPS2Internal_UpdateModelToDeviceClipSpaceIfNecessary();
  void* data = gxPS2Internal_SetupContextTransferPacket(sizeof(mlMatrix4x4), clipShaderContextAddress);
  std::memcpy(data, &g_modelToDeviceClipSpace, sizeof(mlMatrix4x4));
}

void gxPS2Internal_SetModelToCamera(const mlMatrix4x4& modelToCamera, const mlMatrix4x4& model2ToCamera2) {
  g_modelToCamera = modelToCamera;
  g_model2ToCamera2 = model2ToCamera2;
  g_modelToDeviceClipSpaceValid = false;
  // Marked after the store, so the source already points at the new matrix.
  g_transformStateSource_modelToCamera.MarkChanged();
}
