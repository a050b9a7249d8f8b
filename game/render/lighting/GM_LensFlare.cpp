/*
 * Lays out and draws a row of textured rectangles for a light seen on screen. Render projects the
 * light to target pixels, Layout turns that point into one quad per flare or into none, and the
 * device draws the quads with depth testing and writing off. SetFlareCount has to come before
 * SetFlare, which ignores an index outside the row. Optimise can put each flare's texture and
 * blend states in a state block, which Render then applies instead of setting them one by one.
 */
#include "game/render/lighting/GM_LensFlare.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2DualFieldBlocks.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneOptimiser.h"

#include <cmath>

namespace gmLensFlareImpl {
constexpr unsigned int kOptimiseStateBlocks = 0x200;
std::uint32_t ScaleAlpha(std::uint32_t colour, float intensity) {
  const float alpha = static_cast<float>(colour >> 24) * intensity;
  const std::uint32_t a = alpha <= 0.0f ? 0u : alpha >= 255.0f ? 255u : static_cast<std::uint32_t>(alpha);
  return (colour & 0x00FFFFFFu) | (a << 24);
}
}  // namespace gmLensFlareImpl

gmLensFlare::~gmLensFlare() {
  DeleteStateBlocks();
}

void gmLensFlare::DeleteStateBlocks() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  for (Flare& flare : m_flares) {
    if (flare.stateBlock != nullptr && device != nullptr) device->DeleteStateBlock(flare.stateBlock);
    // Cleared in every case, so a later call can't delete the same block twice.
    flare.stateBlock = nullptr;
  }
}

void gmLensFlare::SetFlareCount(int count) {
  // The blocks go first, because assign overwrites the entries that hold their pointers.
  DeleteStateBlocks();
  m_flares.assign(static_cast<std::size_t>(count < 0 ? 0 : count), Flare{});
}

void gmLensFlare::SetFlare(int index, gxTexture* texture, float positionFactor, float sizeFactor,
                           std::uint32_t colour) {
  if (index < 0 || index >= GetFlareCount()) return;
  m_flares[static_cast<std::size_t>(index)] = Flare{texture, nullptr, positionFactor, sizeFactor, colour};
}

void gmLensFlare::Optimise(gxSceneOptimiserInfo& info) {
  if (!(info.flags & gmLensFlareImpl::kOptimiseStateBlocks)) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  for (Flare& flare : m_flares) {
    // The states are set on the device before the block is filled, since the block takes them from
    // there.
    device->SetTexture(0, flare.texture);
    device->SetTexture(1, nullptr);
    device->SetRenderState(gxRenderState_TextureBlend, 2);
    device->SetRenderState(gxRenderState_PixelBlend, 10);
    // A block made earlier is reused, so running this again refreshes it instead of creating
    // another.
    if (flare.stateBlock == nullptr) flare.stateBlock = device->CreateStateBlock();
    if (flare.stateBlock != nullptr) device->GetStateBlock(flare.stateBlock);
  }
}

std::vector<gmLensFlare::Quad> gmLensFlare::Layout(float sx, float sy, float depth, float width, float height,
                                                    float verticalFactor, float intensity) const {
  std::vector<Quad> quads;
  if (depth < 0.0f || sx < -c_offScreenMargin || sx > width + c_offScreenMargin || sy < -c_offScreenMargin ||
      sy > height + c_offScreenMargin)
    return quads;
  // Flares lie on the line from the light to the centre. With the light at (120, 224) on a 640 by
  // 448 target the centre is (320, 224) and the distance 200, so factor 1 lands on the centre and
  // factor 2 at x = 120 + 400 = 520, as far beyond it.
  const float cx = width * 0.5f;
  const float cy = height * 0.5f;
  const float dx = cx - sx;
  const float dy = cy - sy;
  const float length = std::sqrt(dx * dx + dy * dy);
  // A light exactly at the centre gives no direction. Zero axes avoid the division by zero and
  // stack the flares on the centre.
  const float ax = length > 0.0f ? dx / length : 0.0f;
  const float ay = length > 0.0f ? dy / length : 0.0f;
  for (const Flare& flare : m_flares) {
    const float x = sx + ax * flare.positionFactor * length;
    const float y = sy + ay * flare.positionFactor * length;
    const float halfWidth = width * flare.sizeFactor;
    const float halfHeight = halfWidth * verticalFactor;
    quads.push_back({x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight,
                     gmLensFlareImpl::ScaleAlpha(flare.colour, intensity)});
  }
  return quads;
}

void gmLensFlare::Render(const mlVector3D& sunPosition, float intensity) {
  gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (info == nullptr || device == nullptr || info->GetSceneDisplay() == nullptr) return;
  // The position is multiplied as a row vector, with the translation in row3. After division by w,
  // Layout takes x and y as target pixels.
  const mlMatrix4x4& m = info->GetWorldToScreen();
  const float x = m.row0.x * sunPosition.x + m.row1.x * sunPosition.y + m.row2.x * sunPosition.z + m.row3.x;
  const float y = m.row0.y * sunPosition.x + m.row1.y * sunPosition.y + m.row2.y * sunPosition.z + m.row3.y;
  const float z = m.row0.z * sunPosition.x + m.row1.z * sunPosition.y + m.row2.z * sunPosition.z + m.row3.z;
  const float w = m.row0.w * sunPosition.x + m.row1.w * sunPosition.y + m.row2.w * sunPosition.z + m.row3.w;
  // Nothing can be projected when w is zero, and the divisions below rely on this test.
  if (w == 0.0f) return;
  // These sizes hold only when the device has no render target.
  float width = 640.0f, height = 448.0f;
  if (const gxRenderSurface* target = device->GetRenderTarget()) {
    const gxDeviceRect rect = target->GetDeviceRect();
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
  }
  float factor = 1.0f;
  if (const gxViewport* viewport = info->GetSceneDisplay()->GetViewport()) {
    const float viewportHeight = viewport->GetScreenRect().GetHeight();
    const float modeHeight = static_cast<float>(device->GetDisplayModeInfo(-1).height);
    // The factor grows with the square of the target's height. With viewport and mode both 448
    // lines high, a 448-line target gives 1 and a 224-line target gives 0.5 / 2 = 0.25. If either
    // height is not positive, it stays 1.
    if (viewportHeight > 0.0f && modeHeight > 0.0f) factor = (height / viewportHeight) / (modeHeight / height);
  }
  const std::vector<Quad> quads = Layout(x / w, y / w, z / w, width, height, factor, intensity);
  // Leaving here, before the first state change, keeps the device untouched when there is nothing
  // to draw.
  if (quads.empty()) return;
  device->SetRenderOption(gxRenderOption_VertexColour32Bit, true);
  device->SetRenderState(gxRenderState_TextureFilter, 1);
  device->SetRenderState(gxRenderState_DitherMatrixType, 2);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
  // Each flare is a rectangle in the render target's own pixels, drawn as it stands (no 3-D transform). While
  // the view draws both video fields, a rectangle goes to each: the second field's register set-up (its
  // scissor and offset), then the first's, which the scene's own passes leave in force as well.
  const bool dual = g_gxInternal_dualFieldRenderingEnabled;
  for (int field = dual ? 1 : 0; field >= 0; --field) {
    if (dual) gxPS2Internal_SelectField(field);
    for (std::size_t i = 0; i < quads.size(); ++i) {
      // Quad i belongs to flare i, because Layout adds one quad per flare in order whenever it
      // returns any.
      const Flare& flare = m_flares[i];
      if (flare.stateBlock != nullptr) {
        device->SetStateBlock(flare.stateBlock);
      } else {
        device->SetRenderState(gxRenderState_TextureBlend, 2);
        device->SetRenderState(gxRenderState_PixelBlend, 10);
        device->SetTexture(0, flare.texture);
        device->SetTexture(1, nullptr);
      }
      const Quad& q = quads[i];
      device->RenderRect({q.left, q.top, q.colour, 0.0f, 0.0f}, {q.right, q.bottom, q.colour, 1.0f, 1.0f});
    }
  }
  // Both options are switched on whatever they were before the call.
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
}
