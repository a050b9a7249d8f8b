#include "game/environment/weather/GM_LensFilter.h"

#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "graphics/device/GX_PS2DualFieldBlocks.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_Viewport.h"

#include <cmath>

namespace gmLensFilterImpl {

// Truncation of 255 x value, its low 8 bits.
std::uint32_t Byte(float value) {
  const float scaled = 255.0f * value;
  if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
  return static_cast<std::uint32_t>(static_cast<int>(scaled)) & 0xFFu;
}

}  // namespace gmLensFilterImpl

gmLensFilter::gmLensFilter() {
  BuildTable(m_table, m_gamma);
  // It covers the whole picture wherever the camera looks: no bounds to cull it by.
  SetBoundingVolume(gxSharedBoundingVolumeInfinite);
  // At level 0 it is hidden until a step finds it above 1/256.
  SetFlags(GetFlags() & ~0x3u);
}

gmLensFilter::~gmLensFilter() = default;

void gmLensFilter::BuildTable(std::uint32_t* table, float gamma) {
  for (int i = 0; i < c_tableSize; ++i) {
    float v = 0.5f + gamma * (static_cast<float>(i) / 256.0f - 0.5f);
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    if (v != v) v = 0.0f;
    const std::uint32_t g = static_cast<std::uint32_t>(255.0f * v);
    table[i] = (255u << 24) | (g << 16) | (g << 8) | g;
  }
}

std::uint32_t gmLensFilter::PackedColour(const gxColor& c, float strength) {
  using gmLensFilterImpl::Byte;
  return Byte(strength) << 24 | Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b);
}

void gmLensFilter::SetGamma(float gamma) {
  if (gamma == m_gamma) return;
  m_gamma = gamma;
  BuildTable(m_table, m_gamma);
}

void gmLensFilter::SetLevel(float target, float timePerUnit) {
  if (m_fadeTime == 0.0f) m_elapsed = 0.0f;
  m_targetLevel = target;
  m_fadeTime = timePerUnit * std::fabs(target - m_level);
}

void gmLensFilter::UpdateStep(float timeStep) {
  if (!(m_fadeTime > 0.0f)) {
    m_level = m_targetLevel;
  } else if (!(m_elapsed > m_fadeTime)) {
    m_elapsed += timeStep;
    m_level += (m_elapsed / m_fadeTime) * (m_targetLevel - m_level);
  } else {
    m_fadeTime = 0.0f;
    m_elapsed = 0.0f;
    m_level = m_targetLevel;
  }
  const unsigned int visible = 0x3u;
  SetFlags(m_level > c_visibleLevel ? (GetFlags() | visible) : (GetFlags() & ~visible));
}

void gmLensFilter::Render() {
  const float strength = m_colour.a * m_level;
  if (strength == 0.0f) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gmFullScreenEffectsManager* manager = gmFullScreenEffectsManager::s_instance;
  if (device == nullptr || manager == nullptr) return;
  // While the scene is drawn a field at a time each field is a picture of its own in the frame buffer: each is
  // copied and covered in turn (the second first, through its own scissor and offset), so that every line of
  // the picture is filtered, not only the first field's.
  const int fields = manager->GetFieldCount();
  gxTexture* texture = manager->GetTexture(fields - 1);
  if (texture == nullptr) return;
  gxDeviceViewport viewport;
  device->GetViewport(viewport);
  const std::uint32_t colour = PackedColour(m_colour, strength);
  // The contrast fades toward 1 with the level: a filter on its way out loses its contrast with its strength.
  const float gamma = 1.0f + (m_gamma - 1.0f) * m_level;
  if (gamma != m_gamma) SetGamma(gamma);
  texture->SetActivePalette(m_index);
  texture->SetPaletteEntryArray(m_table);
  for (int field = fields - 1; field >= 0; --field) {
    if (field != fields - 1 && manager->GetTexture(field) == nullptr) break;
    if (fields > 1) gxPS2Internal_SelectField(field);
    const float width = static_cast<float>(texture->GetWidth());
    const float bottom = manager->GetTextureBottom();
    const float height = static_cast<float>(texture->GetHeight()) * bottom;
    const gxScreenVertex a{0.0f, 0.0f, colour, 0.0f, 0.0f};
    const gxScreenVertex b{width, manager->GetRectHeightScale() * height, colour, 1.0f, bottom};
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
    device->SetTexture(0, texture);
    device->SetRenderState(gxRenderState_PixelBlend, m_blendMode);
    // Over the whole frame whatever lies in front.
    device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
    device->RenderRect(a, b);
    device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
    device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  }
  device->SetViewport(viewport);
}
