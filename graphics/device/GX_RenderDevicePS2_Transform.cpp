// The console device's transform chain, viewport, depth layers, render target, light and material: each
// setter stores its value in the module records and marks the context sources the shaders reload from.
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_DeviceDepthLayer.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2FogState.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"
#include "platform/gs/GS_Registers.h"

#include <algorithm>
#include <cstdint>

namespace gs = platform::gs;

namespace {

// The device scale grows by this much so that neighbouring viewports leave no hairline gap.
constexpr float kViewportOverscan = 1.004f;
// The GS's window coordinates run 0..4095.
constexpr float kGuardbandLimit = 4095.0f;
// Bits 2 and 5 here, and bits 24, 25, 27 and 28 in the next mask: any one of them set in a clip
// status turns clipping on.
constexpr int kClipNeededPlaneBits = 0x24;
constexpr int kClipNeededGuardBits = 0x1B000000;
// Depth-test parts of TEST: greater-or-equal with a depth buffer, always-pass without.
constexpr std::uint64_t kDepthTestGreaterEqual = 0x50000;
constexpr std::uint64_t kDepthTestAlways = 0x30000;
// Weights only matter relative to each other, so a layer enabled alone gets the whole depth range
// whatever its positive weight.
constexpr float kDepthLayerStartupWeight = 30000.0f;
// Depth values kept free at both ends of the hardware range.
constexpr std::int64_t kHardwareDepthSafety = 256;
// SetRenderTarget reads a texture stage with this value as stage 0.
constexpr unsigned int kUnsetState = 0xDEADBEEF;

using Rows = float[4][4];

// Views the matrix in place as [row][column], so writes through the result change the matrix
// itself. It relies on sixteen contiguous floats: [3][2] is the z of row3.
Rows& TransformElements(mlMatrix4x4& m) {
  return *reinterpret_cast<Rows*>(&m);
}

// The model-to-camera matrix changed: its clip matrices go stale, the second camera's copy follows, and the
// context-load matrix is rebuilt when a list is open.
void ModelToCameraChanged() {
  g_modelToDeviceClipSpaceValid = false;
  g_transformStateSource_modelToCamera.MarkChanged();
  mlMatrixMultiply(g_model2ToCamera2, g_camera1ToCamera2, g_modelToCamera);
  if (currentVU1Task != nullptr) LoadMicrocodeContext();
}

// Both factors have their own setter, SetTransform for the projection and SetViewport for the
// screen mapping, so each calls this after writing its factor. The fog state is told last, once
// the product is current.
void CameraToScreenChanged() {
  mlMatrixMultiply(g_cameraToScreen, g_projectionToScreen, g_cameraToProjection);
  g_fogState.CameraToScreenChanged();
}

// The w of the 4D row is left out because a 3x4 matrix has no value to compare it with.
bool SameRow3(const mlVector4D& a, const mlVector3D& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool SameRow4(const mlVector4D& a, const mlVector4D& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool SameViewport(const gxDeviceViewport& a, const gxDeviceViewport& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.background == b.background &&
         a.passThrough == b.passThrough && a.minDepth == b.minDepth && a.maxDepth == b.maxDepth;
}

// Packs four inclusive edges into 11-bit fields at bits 0, 16, 32 and 48. Edges 0, 639, 0, 447
// give 0x01BF0000027F0000. The mask keeps a value from spilling into its neighbour's field.
std::uint64_t ScissorValue(int left, int right, int top, int bottom) {
  auto field = [](int v) { return static_cast<std::uint64_t>(v) & 0x7FF; };
  return field(left) | field(right) << 16 | field(top) << 32 | field(bottom) << 48;
}

}  // namespace

void gxRenderDevicePS2::SetTransform(gxRenderTransformState state, const mlMatrix4x4& matrix) {
  switch (state) {
    case gxRenderTransformState_ModelToCamera:
      if (SameRow4(matrix.row3, g_modelToCamera.row3) && SameRow4(matrix.row0, g_modelToCamera.row0) &&
          SameRow4(matrix.row1, g_modelToCamera.row1) && SameRow4(matrix.row2, g_modelToCamera.row2)) {
        // An exact repeat leaves before ModelToCameraChanged, so no source is marked and no
        // context is loaded.
        return;
      }
      g_modelToCamera = matrix;
      break;
    case gxRenderTransformState_WorldToCamera: {
      g_worldToCamera = matrix;
      g_materialStateSource_lightState.MarkChanged();
      // The light direction is taken into camera space and negated, so cameraDirection points
      // against it. Its own w is carried over.
      const mlVector4D d = matrix.TransformVector(g_lightState.direction);
      g_lightState.cameraDirection = mlVector4D(-d.x, -d.y, -d.z, g_lightState.cameraDirection.w);
      SetupSonyCameraContext();
      break;
    }
    case gxRenderTransformState_CameraToProjection: {
      g_cameraToProjection = matrix;
      // The caller's depth terms are replaced so that the near plane lands on the largest hardware
      // depth and the far plane on the smallest, matching the greater-or-equal test. With n 1, f 3
      // and depths 257..16776959, m22 is -8388094 and m32 is 25165053: depth 1 gives 16776959 and
      // depth 3 gives 257. Near and far must differ, since f - n divides.
      const float n = g_ps2CurrentNearClip;
      const float f = g_ps2CurrentFarClip;
      const auto dmin = static_cast<float>(c_hardwareDepthMin);
      const auto dmax = static_cast<float>(c_hardwareDepthMax);
      TransformElements(g_cameraToProjection)[2][2] = (dmin * f - dmax * n) / (f - n);
      TransformElements(g_cameraToProjection)[3][2] = n * f * (dmax - dmin) / (f - n);
      // A perspective projection (w the camera depth d) writes the depth m32 / d + m22: the fog tables read
      // the distance of a depth value back from these two.
      const Rows& p = TransformElements(g_cameraToProjection);
      // Dividing by p[2][3] covers projections whose w is a multiple of the camera depth. Any
      // other kind of projection leaves the previous scale and offset in place.
      if (p[2][3] != 0.0f && p[3][3] == 0.0f) {
        g_ps2TransformState.depthBufferScale = p[3][2] / p[2][3];
        g_ps2TransformState.depthBufferOffset = p[2][2] / p[2][3];
      }
      g_transformStateSource_cameraToDevice.MarkChanged();
      CameraToScreenChanged();
      SetupSonyCameraContext();
      break;
    }
    case gxRenderTransformState_Camera1ToCamera2:
      g_camera1ToCamera2 = matrix;
      break;
    default:
      break;
  }
  // Camera1ToCamera2 needs this too, being a factor of the second camera's matrix. A state without
  // a case stores nothing but still gets here.
  ModelToCameraChanged();
}

void gxRenderDevicePS2::GetTransform(gxRenderTransformState state, mlMatrix4x4* out) const {
  switch (state) {
    case gxRenderTransformState_WorldToCamera:
      *out = g_worldToCamera;
      break;
    // Hands out the combined camera-to-screen matrix, so the result already includes the viewport
    // mapping.
    case gxRenderTransformState_CameraToProjection:
      *out = g_cameraToScreen;
      break;
    case gxRenderTransformState_ModelToCamera:
      *out = g_modelToCamera;
      break;
    case gxRenderTransformState_Camera1ToCamera2:
      *out = g_camera1ToCamera2;
      break;
    // An unhandled state leaves the caller's matrix untouched.
    default:
      break;
  }
}

void gxRenderDevicePS2::SetTransformModelToCamera(const mlMatrix3x4& matrix, unsigned int clipStatus) {
  const bool clip = (clipStatus & kClipNeededPlaneBits) != 0 || (clipStatus & kClipNeededGuardBits) != 0;
  // Clip status is dealt with before the matrix comparison because it can change while the matrix
  // stays the same. Only a flip of the 0/1 flag marks the source: 0x04 followed by 0x20 keeps it
  // at 1.
  if ((clip ? 1 : 0) != g_clipStatus) {
    g_clipStatus = clip ? 1 : 0;
    g_transformStateSource_clipStatus.MarkChanged();
  }
  // The raw status bits are stored here, not the 0/1 flag. Each state has two entries in the
  // array, and this writes the first.
  g_currentRenderStateArray[2 * gxRenderState_ClipStatus] = static_cast<int>(clipStatus);
  const mlMatrix4x4& m = g_modelToCamera;
  if (SameRow3(m.row3, matrix.row3) && SameRow3(m.row0, matrix.row0) && SameRow3(m.row1, matrix.row1) &&
      SameRow3(m.row2, matrix.row2)) {
    return;
  }
  g_modelToCamera = mlMatrix4x4(matrix);
  ModelToCameraChanged();
}

// There is no return statement, so this depends on qorFatalErrorMinimal not coming back.
gxPlaneEquation gxRenderDevicePS2::GetClipPlane(int index) const {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gxRenderDevicePS2::GetClipPlane: clip plane %d: clip planes are not supported\n", index));
  qorFatalErrorMinimal();
}

void gxRenderDevicePS2::SetViewport(const gxDeviceViewport& viewport) {
  // Identity unless the option is on. A render target's pixel scale then overrides the scale
  // render values, while the offsets still come from the render values.
  gxPS2ScreenSpaceTransform screen{1.0f, 1.0f, 0.0f, 0.0f};
  const gxRenderSurface* target = GetRenderTarget();
  if (GetRenderOption(gxRenderOption_ScreenSpaceTransformEnable)) {
    screen.offsetX = GetRenderValue(gxRenderValue_ScreenSpaceOffsetX);
    screen.offsetY = GetRenderValue(gxRenderValue_ScreenSpaceOffsetY);
    screen.scaleX = GetRenderValue(gxRenderValue_ScreenSpaceScaleX);
    screen.scaleY = GetRenderValue(gxRenderValue_ScreenSpaceScaleY);
    if (target != nullptr) {
      screen.scaleX = target->GetPixelScale().x;
      screen.scaleY = target->GetPixelScale().y;
    }
  }
  const gxPS2ScreenSpaceTransform& last = g_lastViewportScreenSpace;
  // The screen-space transform is compared as well, because the same viewport under another scale
  // or offset covers different pixels.
  if (g_gxEnableSetViewportOptimisation && SameViewport(viewport, m_viewport) && screen.scaleX == last.scaleX &&
      screen.scaleY == last.scaleY && screen.offsetX == last.offsetX && screen.offsetY == last.offsetY) {
    return;
  }
  m_viewport = viewport;
  g_lastViewportScreenSpace = screen;
  const float x0 = static_cast<float>(viewport.x);
  const float y0 = static_cast<float>(viewport.y);
  const float x1 = static_cast<float>(viewport.x + viewport.width);
  const float y1 = static_cast<float>(viewport.y + viewport.height);
  if (IsRendering()) {
    gxDeviceRect rect(x0 * screen.scaleX, y0 * screen.scaleY, x1 * screen.scaleX, y1 * screen.scaleY);
    if (target != nullptr) rect.Intersect(target->GetDeviceRect());
    if (g_scissorEnable) {
      // The scissor edges are inclusive, hence the -1: 0 to 640 becomes 0..639 with a zero offset.
      // A positive g_scissorOffset widens the box on all four sides. Both GS drawing contexts get
      // the same box.
      const std::uint64_t scissor = ScissorValue(
          static_cast<int>(rect.left) - g_scissorOffset, static_cast<int>(rect.right) - 1 + g_scissorOffset,
          static_cast<int>(rect.top) - g_scissorOffset, static_cast<int>(rect.bottom) - 1 + g_scissorOffset);
      SetGSRegister(gs::SCISSOR_1, scissor);
      SetGSRegister(gs::SCISSOR_2, scissor);
    }
  }
  // The viewport record and scissor are already updated here; the matrices, depth constant and
  // shader sources keep their values.
  if (g_gxInternal_disable3DPipelineChanges) return;
  SetViewportMatrix(g_projectionToScreen, screen.offsetX + x0 * screen.scaleX, screen.offsetY + y0 * screen.scaleY,
                    screen.offsetX + x1 * screen.scaleX, screen.offsetY + y1 * screen.scaleY, 1.0f);
  // passThrough selects the depth layer. An index outside the array leaves g_depthConstant as it
  // was.
  const int layer = static_cast<int>(viewport.passThrough);
  if (layer >= 0 && layer < gxPS2_depthLayerCount) {
    const gxPS2DepthLayer& range = g_depthLayerArray[layer];
    // Interpolates inside the layer: a range of 0..1000 with a constant of 0.25 gives 250. The
    // clamp is done in 64 bits, before the narrowing to 32.
    const double depth = static_cast<double>(range.minDepth) +
                         g_defaultImmediateDepthConstant * static_cast<double>(range.maxDepth - range.minDepth);
    g_depthConstant = static_cast<std::uint32_t>(std::clamp(static_cast<std::int64_t>(depth), std::int64_t{0},
                                                            std::int64_t{0xFFFFFFFF}));
  }
  // Has to follow SetViewportMatrix, which writes g_projectionToScreen; earlier, the product would
  // still hold the old viewport.
  CameraToScreenChanged();
  SetupSonyCameraContext();
  SetupScreenToDeviceCoordinateOffsets();
  g_transformStateSource_modelToCamera.MarkChanged();
  g_transformStateSource_cameraToDevice.MarkChanged();
  if (currentVU1Task != nullptr) LoadMicrocodeContext();
}

void gxRenderDevicePS2::GetViewport(gxDeviceViewport& out) const {
  out = m_viewport;
}

// Maps -1..1 to the rectangle by its centre and half size. With x from 0 to 640, a device offset
// of 1728 and w 1, m[0][0] is 320 and m[3][0] is 2048. Only six elements are written; the others
// keep what out held.
void gxRenderDevicePS2::SetViewportMatrix(mlMatrix4x4& out, float x0, float y0, float x1, float y1, float w) {
  const float k = kViewportOverscan * g_gxPS2_viewportDebugMatrixScale;
  g_ps2ProjectionToDevice_OffsetX = static_cast<float>(g_ps2ScreenToDevice_OffsetX) + (x0 + x1) / 2.0f;
  g_ps2ProjectionToDevice_OffsetY = static_cast<float>(g_ps2ScreenToDevice_OffsetY) + (y0 + y1) / 2.0f;
  // The overscan goes into these device scales only; the matrix below uses the plain half size.
  g_ps2ProjectionToDevice_ScaleX = (x1 - x0) / 2.0f * k;
  g_ps2ProjectionToDevice_ScaleY = (y1 - y0) / 2.0f * k;
  Rows& m = TransformElements(out);
  m[0][0] = (x1 - x0) / 2.0f * w;
  // Negative because projection y points up and screen y points down.
  m[1][1] = -(y1 - y0) / 2.0f * w;
  m[3][0] = g_ps2ProjectionToDevice_OffsetX * w;
  m[3][1] = g_ps2ProjectionToDevice_OffsetY * w;
  m[2][2] = 1.0f;
  m[3][3] = 1.0f;
  const float ox = g_ps2ProjectionToDevice_OffsetX;
  const float oy = g_ps2ProjectionToDevice_OffsetY;
  const float sx = g_ps2ProjectionToDevice_ScaleX;
  const float sy = g_ps2ProjectionToDevice_ScaleY;
  // The larger ratio belongs to the nearer window edge, so a scaled clip coordinate of 1 stays
  // within 0..4095 on both sides. For offset 2048 and scale 320 the ratios are 0.15625 and about
  // 0.15633, and the second wins. The offsets must lie strictly between 0 and 4095.
  g_clipSpaceToGuardbandClipSpaceScale = mlVector4D(std::max(sx / ox, sx / (kGuardbandLimit - ox)),
                                                    std::max(sy / oy, sy / (kGuardbandLimit - oy)), 1.0f, 1.0f);
}

namespace {

// Each enabled layer takes its weight's share of the whole range, from the top down.
void SplitDepthLayers() {
  float total = 0.0f;
  for (const gxPS2DepthLayer& entry : g_depthLayerArray) {
    if (entry.enabled) total += entry.weight;
  }
  // With no enabled weight there is nothing to divide by, and the layers keep their previous
  // ranges.
  if (total <= 0.0f) return;
  const auto whole = static_cast<std::int64_t>(g_hwDepthMax);
  std::int64_t top = whole;
  for (gxPS2DepthLayer& entry : g_depthLayerArray) {
    if (!entry.enabled) continue;
    // A share of the whole range, not of what the layers above left.
    const auto size = static_cast<std::int64_t>(static_cast<float>(whole) * entry.weight / total);
    entry.maxDepth = top;
    entry.minDepth = top - size;
    top -= size;
  }
}

}  // namespace

void gxPS2Internal_SetDepthBufferPrecision(int bits) {
  // Vertices carry 24 bits of depth (XYZF2): a 32-bit buffer is drawn over the 24-bit range.
  bits = std::clamp(bits, 16, 24);
  // 16 bits give 257..65279 and 24 bits give 257..16776959. SetTransform reads these limits when a
  // projection is set.
  c_hardwareDepthMin = 1 + kHardwareDepthSafety;
  c_hardwareDepthMax = (std::int64_t{1} << bits) - 1 - kHardwareDepthSafety;
}

void gxPS2Internal_SetHardwareDepthMax(float depthMax) {
  if (depthMax <= 0.0f || depthMax == g_hwDepthMax) return;
  g_hwDepthMax = depthMax;
  g_depthLayersChanged = true;
  SplitDepthLayers();
}

void gxRenderDevicePS2::SetDepthLayer(int index, const gxDeviceDepthLayer& layer) {
  if (index < 0 || index >= gxPS2_depthLayerCount) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxRenderDevicePS2::SetDepthLayer: layer %d is outside 0..%d\n", index, gxPS2_depthLayerCount - 1));
    qorFatalErrorMinimal();
  }
  // One layer's change alters the total weight and so every enabled layer's share, which is why
  // the whole range is split again.
  g_depthLayerArray[index].enabled = layer.enabled;
  g_depthLayerArray[index].weight = layer.weight;
  g_depthLayersChanged = true;
  SplitDepthLayers();
}

void gxRenderDevicePS2::SetRenderTarget(gxRenderSurface* target) {
  // The base call comes first because SetViewport below asks GetRenderTarget for the pixel scale
  // and device rectangle. A null target goes no further, so registers and viewport stay as they
  // were.
  gxRenderDeviceBase::SetRenderTarget(target);
  if (target == nullptr) return;
  const bool depth = target->GetDepthBuffer() != nullptr;
  gxPS2Internal_RenderStateRegisterTable::depthBufferEnabled = depth;
  gxPS2Internal_RenderStateRegisterTable::depthTestArray[1] = depth ? kDepthTestGreaterEqual : kDepthTestAlways;
  // The depth options are switched on once for each texture stage, selected through the
  // TextureStage state, so the current stage is saved and put back.
  int stage = GetRenderState(gxRenderState_TextureStage);
  if (static_cast<unsigned int>(stage) == kUnsetState) stage = 0;
  for (int s = 0; s < 2; ++s) {
    SetRenderState(gxRenderState_TextureStage, s);
    SetRenderOption(gxRenderOption_DepthWriteEnable, true);
    SetRenderOption(gxRenderOption_DepthTestEnable, true);
  }
  SetRenderState(gxRenderState_TextureStage, stage);
  gxPS2Internal_RenderStateRegisterTable::SetDitherByDefault(target->GetBitsPerPixel() < 17);
  // Passing through 2 makes the following 0 a real change of state, whatever was stored before.
  SetRenderState(gxRenderState_DitherMatrixType, 2);
  SetRenderState(gxRenderState_DitherMatrixType, 0);
  gxDeviceViewport viewport = target->GetDeviceViewport();
  const mlVector2D& scale = target->GetPixelScale();
  // SetViewport multiplies by the pixel scale when the screen-space option is on, so it is divided
  // out here: 640 at scale 2 is passed as 320 and becomes 640 again. The scale must not be zero.
  viewport.x = static_cast<int>(static_cast<float>(viewport.x) / scale.x);
  viewport.y = static_cast<int>(static_cast<float>(viewport.y) / scale.y);
  viewport.width = static_cast<int>(static_cast<float>(viewport.width) / scale.x);
  viewport.height = static_cast<int>(static_cast<float>(viewport.height) / scale.y);
  SetViewport(viewport);
  // Makes the GS drop its buffered texels, so memory that was just drawn to is read afresh when
  // used as a texture.
  SetGSRegister(gs::TEXFLUSH, 0);
}

// There is one light record: the index and type are ignored and each call replaces the last light.
// The w of 0 marks a direction, which translation must not move.
void gxRenderDevicePS2::SetLight(int, const gxDeviceLight& light) {
  g_lightState.direction = mlVector4D(light.direction.x, light.direction.y, light.direction.z, 0.0f);
  g_lightState.colour = light.colour;
  g_materialStateSource_lightState.MarkChanged();
}

void gxRenderDevicePS2::SetLightEnabled(int, bool) {}

// Only the diffuse part of the material is kept.
void gxRenderDevicePS2::SetMaterial(const gxMaterial& material) {
  g_materialState = material.diffuse;
  g_materialStateSource_materialDiffuse.MarkChanged();
}

void gxRenderDevicePS2::InitialiseTransformState() {
  g_modelToDeviceClipSpaceValid = false;
  m_viewport = gxDeviceViewport{};
  gxPS2Internal_InvalidateViewport();
  // All layers are switched off first, so that layer 0, enabled afterwards, is alone and takes the
  // whole depth range.
  for (int layer = 0; layer < gxPS2_depthLayerCount; ++layer) {
    SetDepthLayer(layer, gxDeviceDepthLayer{false, kDepthLayerStartupWeight});
  }
  SetDepthLayer(0, gxDeviceDepthLayer{true, kDepthLayerStartupWeight});
}

void gxRenderDevicePS2::ResetLightState() {
  // This clears the scales as well, so they have to be read back after it.
  g_lightState = gxPS2Internal_LightState{};
  // The scales stay those of the render values that feed them.
  g_lightState.ambientScale = GetRenderValue(gxRenderValue_AmbientScale);
  g_lightState.lightScale = GetRenderValue(gxRenderValue_LightScale);
  g_materialStateSource_lightState.MarkChanged();
}
