/*
 * Feeds the warp gate's shader from the front end's clock. The constructor fixes the ripple
 * directions and the scroll vector; PreRender works out phases and scroll from the absolute time,
 * so nothing accumulates between draws. The colour multiplier is shared state, which PostRender
 * sets back to white.
 */
#include "game/ui/room/GM_UIWarpGateEffectRenderBehaviour.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderGroup.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/ui/frontend/GM_UIPreGame.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_Shader_DualTexture.h"

#include <cmath>

namespace {

constexpr float kDegreesToRadians = mlPi / 180.0f;

// The angle is measured from the Y axis towards X: 0 degrees gives the direction (0, 1).
void MakeHarmonic(gmWaterHarmonic& harmonic, float degrees) {
  float sine = 0.0f;
  float cosine = 0.0f;
  mlSinCosFast(degrees * kDegreesToRadians, &sine, &cosine);
  harmonic.values[gmWaterHarmonic::kDirectionX] = sine;
  harmonic.values[gmWaterHarmonic::kDirectionY] = cosine;
  harmonic.values[gmWaterHarmonic::kDirectionZ] = 0.0f;
  harmonic.values[3] = 0.0f;
  harmonic.values[gmWaterHarmonic::kAmplitude] = 1.0f;
  harmonic.values[gmWaterHarmonic::kFrequency] = 1.0f;
  harmonic.values[gmWaterHarmonic::kPhase] = 0.0f;
  harmonic.values[gmWaterHarmonic::kPeriod] = 1.0f;
}

}  // namespace

gmUIWarpGateEffectRenderBehaviour::gmUIWarpGateEffectRenderBehaviour() {
  for (gmWaterHarmonic& harmonic : m_harmonics) MakeHarmonic(harmonic, c_directionDegrees);
  // With 180 degrees and a rate of 0.1 the scroll vector is about (0, -0.1) a second.
  m_scroll[0] = std::sin(c_scrollDegrees * kDegreesToRadians) * m_scrollRate;
  m_scroll[1] = std::cos(c_scrollDegrees * kDegreesToRadians) * m_scrollRate;
}

float gmUIWarpGateEffectRenderBehaviour::RunningTime() {
  const gmUIPreGame* preGame = gmUIPreGame::GetInstance();
  return preGame != nullptr ? preGame->GetClock() : 0.0f;
}

void gmUIWarpGateEffectRenderBehaviour::PreRender() {
  const float t = RunningTime();
  if (gmShaderManager* shaders = gmShaderManager::GetInstance()) shaders->LoadShaderGroup(gmShaderGroup_UI);
  gxShaderContextSource<gmWaterHarmonic>* sources[2] = {&gmShaderContextSource::WaterHarmonic1,
                                                         &gmShaderContextSource::WaterHarmonic2};
  for (int i = 0; i < 2; ++i) {
    gmWaterHarmonic& harmonic = m_harmonics[i];
    const float k = harmonic.values[gmWaterHarmonic::kPeriod];
    // At speed 1 and period 1, a time of 2.25 gives the phase 0.25. The test avoids a wrap by
    // zero, which would give NaN.
    harmonic.values[gmWaterHarmonic::kPhase] = k != 0.0f ? std::fmod(m_speed * t * k, k) : 0.0f;
    sources[i]->MarkChanged();
    *sources[i]->GetData() = harmonic;
  }
  g_dualTextureColorMultiplier = gxColor(m_colourFactor, m_colourFactor, m_colourFactor, 1.0f);
  g_materialStateSource_dualTextureColorMultiplier.MarkChanged();
  // One over the rate is the time of one full texture repeat, 10 seconds at 0.1, so the rate must
  // not be zero. At 23 seconds this leaves 3, and V moves by -0.3; the wrap falls where the shift
  // reaches a whole repeat.
  const float period = std::fmod(t, 1.0f / m_scrollRate);
  mlMatrix4x4& transform = *g_transformStateSource_texture.GetData();
  transform.row3.x = m_scroll[0] * period;
  transform.row3.y = m_scroll[1] * period;
  g_transformStateSource_texture.MarkChanged();
}

void gmUIWarpGateEffectRenderBehaviour::PostRender() {
  // Without this, a factor other than 1 would carry over to whatever next draws with the
  // multiplier.
  g_dualTextureColorMultiplier = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  g_materialStateSource_dualTextureColorMultiplier.MarkChanged();
}
