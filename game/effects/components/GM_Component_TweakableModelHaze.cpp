/*
 * Passes per-component haze and impact values to shader data held in globals. RenderSetExtraStates
 * refills that data from the slots each time it is called, so models with different settings can
 * draw one after another. Impact intensity acts twice: it scales both wave amplitudes and the
 * width of the alpha range.
 */
#include "game/effects/components/GM_Component_TweakableModelHaze.h"

#include "game/effects/decals/GM_SpriteRenderTail.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <cmath>

// The rows after the base parameters follow the enum that starts at c_baseParameterCount.
// Directions and periods are constant-only, while amplitudes and velocities may vary over the
// component's time.
const gmParameterDescriptionFormal gmComponent_TweakableModelHaze::s_TweakableModelHazeParametersDescription[] = {
    GM_MODEL_BASE_PARAMETERS,
    {ParameterTime_ConstantOnly, ParameterType_Vector3D, "Haze Direction 1"},
    {ParameterTime_Component, ParameterType_Float, "Haze Amplitude 1"},
    {ParameterTime_ConstantOnly, ParameterType_Float, "Haze Period 1"},
    {ParameterTime_Component, ParameterType_Float, "Haze Velocity 1"},
    {ParameterTime_ConstantOnly, ParameterType_Vector3D, "Haze Direction 2"},
    {ParameterTime_Component, ParameterType_Float, "Haze Amplitude 2"},
    {ParameterTime_ConstantOnly, ParameterType_Float, "Haze Period 2"},
    {ParameterTime_Component, ParameterType_Float, "Haze Velocity 2"},
    {ParameterTime_Component, ParameterType_Vector3D, "Impact Direction"},
    {ParameterTime_Component, ParameterType_Float, "Impact Intensity"},
    {ParameterTime_Component, ParameterType_Float, "Alpha Min"},
    {ParameterTime_Component, ParameterType_Float, "Alpha Max"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_TweakableModelHaze::gmComponent_TweakableModelHaze(gmDataDrivenEffectComponentType* type)
    : gmComponent_ModelBase_SingleStateBlock(type, m_values, s_TweakableModelHazeParametersDescription) {
  // The defaults are whatever the two globals hold at construction. They are set here and not in
  // InitialiseExtraParameters, which leaves both alphas alone.
  m_values[AlphaMin] = gmFloatSlot(g_gmShieldImpactAlphaMinimum);
  m_values[AlphaMax] = gmFloatSlot(g_gmShieldImpactAlphaMaximum);
  SetFloatConstant(AlphaMin, g_gmShieldImpactAlphaMinimum);
  SetFloatConstant(AlphaMax, g_gmShieldImpactAlphaMaximum);
}

// The two waves start along different axes, x and y, and the second travels twice as fast, so they
// do not move in step.
void gmComponent_TweakableModelHaze::InitialiseExtraParameters() {
  const float x[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  const float y[4] = {0.0f, 1.0f, 0.0f, 0.0f};
  const float z[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  SetVector3DConstant(HazeDirection1, x);
  SetFloatConstant(HazeAmplitude1, 0.1f);
  SetFloatConstant(HazePeriod1, 0.1f);
  SetFloatConstant(HazeVelocity1, 1.0f);
  SetVector3DConstant(HazeDirection2, y);
  SetFloatConstant(HazeAmplitude2, 0.1f);
  SetFloatConstant(HazePeriod2, 0.1f);
  SetFloatConstant(HazeVelocity2, 2.0f);
  SetVector3DConstant(ImpactDirection, z);
  SetFloatConstant(ImpactIntensity, 1.0f);
}

void gmComponent_TweakableModelHaze::RenderSetExtraStates(float localTime) {
  gmShaderContextSource::HazeHarmonic1.MarkChanged();
  gmShaderContextSource::HazeHarmonic2.MarkChanged();
  const float intensity = m_values[ImpactIntensity].f;
  // Both harmonics share this layout, and the slot indices choose which set of parameters fills
  // it.
  const auto harmonic = [&](gmWaterHarmonic& h, int direction, int amplitude, int period, int velocity) {
    const mlVector3D& d = gmSlotVector3D(m_values[direction]);
    h.values[0] = d.x;
    h.values[1] = d.y;
    h.values[2] = d.z;
    h.values[3] = d.spare;
    h.values[4] = m_values[amplitude].f * intensity;
    // The period is a divisor here and in the next step, so it has to be non-zero. A period of 0.1
    // stores 10.
    h.values[5] = 1.0f / m_values[period].f;
    // Travel is wrapped to less than one period, which keeps the number small however long the
    // component runs. With velocity 1 and period 0.1, a local time of 0.25 gives about 0.05.
    h.values[6] = std::fmod(localTime * m_values[velocity].f, m_values[period].f);
  };
  harmonic(g_gmHazeHarmonic1, HazeDirection1, HazeAmplitude1, HazePeriod1, HazeVelocity1);
  harmonic(g_gmHazeHarmonic2, HazeDirection2, HazeAmplitude2, HazePeriod2, HazeVelocity2);
  gmComponent_ModelBase_SingleStateBlock::RenderSetExtraStates(localTime);
  g_gmShieldImpactAlphaMinimum = m_values[AlphaMin].f;
  g_gmShieldImpactAlphaMaximum = m_values[AlphaMax].f;
  g_gmShieldImpactDirection = gmSlotVector3D(m_values[ImpactDirection]);
  // With alphas 0.2 and 0.8 and intensity 0.5 the range is 0.3; at intensity 0 it vanishes, as do
  // the wave amplitudes.
  g_gmShieldImpactAlphaRange = intensity * (m_values[AlphaMax].f - m_values[AlphaMin].f);
}
