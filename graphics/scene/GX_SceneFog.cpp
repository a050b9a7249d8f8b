/*
 * Keeps a scene's fog settings and turns them into a table for the platform fog object. The
 * setters that shape the table store a value and mark the table stale; UpdateFogTableIfNecessary
 * rebuilds it when next called. Around a display list, BeginFogPass attaches the depth buffer and
 * refreshes the table before the list draws, and EndFogPass draws the fog over the result, so the
 * two must be called with the same index and an unchanged mode.
 */
#include "graphics/scene/GX_SceneFog.h"

#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFogPS2.h"
#include "platform/gs/GS_Registers.h"

#include <cmath>

const float gxLogFogVisibilityThreshold = std::log(0.02f);

namespace {

// Changes within this share of the old (or, for the visibility, the new) value are ignored.
constexpr float kFogSettingTolerance = 0.01f;
constexpr gxRenderState kRenderStateWriteMask = static_cast<gxRenderState>(15);
constexpr unsigned int kWriteMaskWithAlpha = 0xFFFFFFFF;
constexpr unsigned int kWriteMaskWithoutAlpha = 0x00FFFFFF;

bool IsFogPassMode(gxFogRenderMode mode) {
  return mode == gxFogRenderMode_Fog || mode == gxFogRenderMode_FogWithAlpha;
}

// The render scheme's depth buffer, or null when there is no device, no scheme or no depth buffer.
gxRenderSurface* SchemeDepthBuffer() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxRenderScheme* scheme = device ? device->GetRenderScheme() : nullptr;
  return scheme ? scheme->GetDepthBuffer() : nullptr;
}

}  // namespace

gxSceneFog::gxSceneFog() : m_platformFog(new gxxSceneFog_PS2) {}

gxSceneFog::~gxSceneFog() {
  delete m_platformFog;
}

void gxSceneFog::SetType(gxFogType type) {
  if (type == m_type) return;
  m_type = type;
  m_tableValid = false;
}

void gxSceneFog::SetColor(const gxColor& color) {
  if (color == m_color) return;
  m_color = color;
  m_tableValid = false;
}

void gxSceneFog::SetFogNearRatio(float ratio) {
  // An ignored value is not stored, so later calls are still measured against the old one and a
  // slow drift gets through once it passes 1 %. From 0 the tolerance is 0 and any change counts.
  if (ratio == m_nearRatio || std::fabs(m_nearRatio - ratio) <= kFogSettingTolerance * m_nearRatio) return;
  m_nearRatio = ratio;
  m_tableValid = false;
}

void gxSceneFog::SetVisibility(float visibility) {
  // Measured against the new value, so the limits are not symmetric: from 1000, 1010 is ignored
  // (10 against 10.1) but 990 is taken (10 against 9.9).
  if (visibility == m_visibility || std::fabs(m_visibility - visibility) <= kFogSettingTolerance * visibility) return;
  m_visibility = visibility;
  m_tableValid = false;
}

void gxSceneFog::SetMaxTransparency(float transparency) {
  if (transparency == m_maxTransparency ||
      std::fabs(m_maxTransparency - transparency) <= kFogSettingTolerance * m_maxTransparency) {
    return;
  }
  m_maxTransparency = transparency;
  m_tableValid = false;
}

void gxSceneFog::SetMinTransparency(float transparency) {
  if (transparency == m_minTransparency) return;
  m_minTransparency = transparency;
  m_tableValid = false;
}

void gxSceneFog::SetFogRenderMode(int displayListIndex, gxFogRenderMode mode) {
  if (displayListIndex < 0 || displayListIndex >= kDisplayListCount) return;
  m_renderMode[displayListIndex] = mode;
}

gxFogRenderMode gxSceneFog::GetFogRenderMode(int displayListIndex) const {
  if (displayListIndex < 0 || displayListIndex >= kDisplayListCount) return gxFogRenderMode_None;
  return m_renderMode[displayListIndex];
}

float gxSceneFog::ConvertVisibilityToDensity(float visibility) {
  // The threshold is negative, about -3.912, hence the sign: visibility 1000 gives a density of
  // about 0.0039. Visibility must not be 0.
  return -gxLogFogVisibilityThreshold / visibility;
}

void gxSceneFog::SetClearedTableEntries(unsigned char count) {
  if (count == m_clearedEntries) return;
  m_clearedEntries = count;
  m_tableValid = false;
}

void gxSceneFog::UpdateFogTableIfNecessary() {
  if (m_type == gxFogType_None) return;
  if (m_platformFog->GetTextureBuffer() == nullptr) {
    if (gxRenderSurface* depth = SchemeDepthBuffer()) m_platformFog->SetTextureBuffer(depth);
    // While there is no depth buffer to attach, this makes each call build the table again.
    m_tableValid = false;
  }
  const gxPS2TransformState& projection = g_ps2TransformState;
  // Entries stand for depth values, and the projection decides which distance a depth means, so
  // the same settings need another table under another projection.
  if (m_tableValid && projection.depthBufferScale == m_tableDepthScale &&
      projection.depthBufferOffset == m_tableDepthOffset) {
    return;
  }
  m_tableDepthScale = projection.depthBufferScale;
  m_tableDepthOffset = projection.depthBufferOffset;
  unsigned int table[gxxSceneFog_PS2::kTableSize];
  const unsigned int colour = gxInternal_PackScaledColor(m_color, 1.0f);
  switch (m_type) {
    case gxFogType_Linear:
      // With the default settings fog starts at 0.1 x 1000 = 100 and is full at 1000.
      gxxSceneFog_PS2::GenerateLinearFog(table, colour, m_nearRatio * m_visibility, m_visibility);
      break;
    case gxFogType_Exponential:
      gxxSceneFog_PS2::GenerateExponentialFog(table, colour, m_visibility, m_clearedEntries, m_minTransparency,
                                              m_maxTransparency);
      break;
    default:
      gxxSceneFog_PS2::GenerateExponential2Fog(table, colour, m_visibility, m_clearedEntries, m_minTransparency,
                                               m_maxTransparency);
      break;
  }
  m_platformFog->SetFogTable(table);
  m_tableValid = true;
}

void gxSceneFog::BeginFogPass(int displayListIndex) {
  const gxFogRenderMode mode = GetFogRenderMode(displayListIndex);
  if (!IsFogPassMode(mode)) return;
  gxRenderSurface* depth = SchemeDepthBuffer();
  if (depth == nullptr) return;
  // Attached anew for each pass, so a depth buffer the scheme has exchanged is picked up.
  m_platformFog->SetTextureBuffer(depth);
  if (mode == gxFogRenderMode_FogWithAlpha) {
    // FBA_1 sets the top alpha bit of the pixels the list writes, and the mask lets alpha through,
    // so Render can find them by destination alpha.
    SetGSRegister(platform::gs::FBA_1, 1);
    gxRenderDeviceBase::GetInstance()->SetRenderState(kRenderStateWriteMask, static_cast<int>(kWriteMaskWithAlpha));
  }
  UpdateFogTableIfNecessary();
}

void gxSceneFog::EndFogPass(int displayListIndex) {
  const gxFogRenderMode mode = GetFogRenderMode(displayListIndex);
  if (m_type != gxFogType_None && IsFogPassMode(mode) && SchemeDepthBuffer() != nullptr) {
    m_platformFog->Render(mode == gxFogRenderMode_FogWithAlpha);
  }
  // Reset only after the fog is drawn. This looks at the mode alone, so it also runs when no fog
  // was drawn.
  if (mode == gxFogRenderMode_FogWithAlpha) {
    SetGSRegister(platform::gs::FBA_1, 0);
    gxInternal_GetRenderDevice("gxSceneFog::EndFogPass")
        .SetRenderState(kRenderStateWriteMask, static_cast<int>(kWriteMaskWithoutAlpha));
  }
}
