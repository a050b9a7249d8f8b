/*
 * Evaluates float parameters: a behaviour reads its own slots and, for some kinds, the local time,
 * and returns one number. The constructors hand the base class the slot array together with a
 * table that names and types the slots, so the indices used in GetCurrentValue must follow the
 * order of that table. Time-driven kinds turn the local time into a fraction and blend between
 * slots with it, while the others ignore the time. The per-frame random kind also depends on
 * class-wide state, its last frame and draw, so its objects are not independent of one another.
 */
#include "game/effects/parameters/GM_FloatBehaviors.h"

#include "foundation/maths/ML_RandomGeneratorRange.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr gmParameterTimeType kFloatTime = ParameterTime_Component;
// Closes each table below. A table is passed on without a count, so this entry, with type None and
// a null name, is what marks its end and must stay last.
constexpr gmParameterDescriptionFormal kFloatEnd = {kFloatTime, ParameterType_None, nullptr};

const gmParameterDescriptionFormal s_FloatBehavior_ConstantDescription[] = {
    {kFloatTime, ParameterType_Float, "Value"},
    kFloatEnd,
};
const gmParameterDescriptionFormal s_FloatBehavior_MultiplyDescription[] = {
    {kFloatTime, ParameterType_Float, "Value1"},
    {kFloatTime, ParameterType_Float, "Value2"},
    kFloatEnd,
};
const gmParameterDescriptionFormal s_FloatBehavior_LinearDescription[] = {
    {kFloatTime, ParameterType_Float, "Start Value"},
    {kFloatTime, ParameterType_Float, "End Value"},
    kFloatEnd,
};
const gmParameterDescriptionFormal s_FloatBehavior_QuadraticDescription[] = {
    {kFloatTime, ParameterType_Float, "Start Value"},
    {kFloatTime, ParameterType_Float, "End Value"},
    kFloatEnd,
};
const gmParameterDescriptionFormal s_FloatBehavior_RandomDescription[] = {
    {kFloatTime, ParameterType_Float, "MinValue"},
    {kFloatTime, ParameterType_Float, "MaxValue"},
    kFloatEnd,
};
// Slots 0 to 2 are read as .f and slots 3 and 4 as .i, so a type changed here needs the matching
// change in GetCurrentValue.
const gmParameterDescriptionFormal s_FloatBehavior_RandomPerFrameDescription[] = {
    {kFloatTime, ParameterType_Float, "MinValue"}, {kFloatTime, ParameterType_Float, "MaxValue"},
    {kFloatTime, ParameterType_Float, "Offset"},   {kFloatTime, ParameterType_Int, "Phase"},
    {kFloatTime, ParameterType_Int, "NumFrames"},  kFloatEnd,
};
const gmParameterDescriptionFormal s_FloatBehavior_RampDescription[] = {
    {kFloatTime, ParameterType_Float, "MinValue"},
    {kFloatTime, ParameterType_Float, "MaxValue"},
    {kFloatTime, ParameterType_Float, "Period"},
    kFloatEnd,
};
const gmParameterDescriptionFormal s_FloatBehavior_LinearClampedDescription[] = {
    {kFloatTime, ParameterType_Float, "InputValue"}, {kFloatTime, ParameterType_Float, "Multiplier"},
    {kFloatTime, ParameterType_Float, "Offset"},     {kFloatTime, ParameterType_Float, "MinValue"},
    {kFloatTime, ParameterType_Float, "MaxValue"},   kFloatEnd,
};
const gmParameterDescriptionFormal s_FloatBehavior_LinearFunctionDescription[] = {
    {kFloatTime, ParameterType_Float, "Input"},     {kFloatTime, ParameterType_Float, "MinInput"},
    {kFloatTime, ParameterType_Float, "MaxInput"},  {kFloatTime, ParameterType_Float, "MinOutput"},
    {kFloatTime, ParameterType_Float, "MaxOutput"}, kFloatEnd,
};
// The integer selector takes slot 0, so the choices start at slot 1 and input 2 reads slot 3, the
// entry named "Value 2". The number of choices must equal the N given to the switch template by
// the constructor.
const gmParameterDescriptionFormal s_FloatBehavior_4WaySwitchDescription[] = {
    {kFloatTime, ParameterType_Int, "Input Value"}, {kFloatTime, ParameterType_Float, "Value 0"},
    {kFloatTime, ParameterType_Float, "Value 1"},   {kFloatTime, ParameterType_Float, "Value 2"},
    {kFloatTime, ParameterType_Float, "Value 3"},   kFloatEnd,
};
const gmParameterDescriptionFormal s_FloatBehavior_6WaySwitchDescription[] = {
    {kFloatTime, ParameterType_Int, "Input Value"}, {kFloatTime, ParameterType_Float, "Value 0"},
    {kFloatTime, ParameterType_Float, "Value 1"},   {kFloatTime, ParameterType_Float, "Value 2"},
    {kFloatTime, ParameterType_Float, "Value 3"},   {kFloatTime, ParameterType_Float, "Value 4"},
    {kFloatTime, ParameterType_Float, "Value 5"},   kFloatEnd,
};
const gmParameterDescriptionFormal s_FloatBehavior_8WaySwitchDescription[] = {
    {kFloatTime, ParameterType_Int, "Input Value"}, {kFloatTime, ParameterType_Float, "Value 0"},
    {kFloatTime, ParameterType_Float, "Value 1"},   {kFloatTime, ParameterType_Float, "Value 2"},
    {kFloatTime, ParameterType_Float, "Value 3"},   {kFloatTime, ParameterType_Float, "Value 4"},
    {kFloatTime, ParameterType_Float, "Value 5"},   {kFloatTime, ParameterType_Float, "Value 6"},
    {kFloatTime, ParameterType_Float, "Value 7"},   kFloatEnd,
};
const gmParameterDescriptionFormal s_FloatBehavior_LinearCrossFadeDescription[] = {
    {kFloatTime, ParameterType_Float, "Fade Control"}, {kFloatTime, ParameterType_Float, "Start Value 0"},
    {kFloatTime, ParameterType_Float, "End Value 0"},  {kFloatTime, ParameterType_Float, "Start Value 1"},
    {kFloatTime, ParameterType_Float, "End Value 1"},  kFloatEnd,
};

float FloatLerp(float f, float a, float b) {
  return a + (b - a) * f;
}

}  // namespace

int gmFloatBehavior_RandomPerFrame::s_frame = -1;
unsigned gmFloatBehavior_RandomPerFrame::s_draw = 0;

// Bases are constructed before members, so here and in the constructors below the base receives
// the address of m_values before the array itself is constructed.
gmFloatBehavior_Constant::gmFloatBehavior_Constant(gmParameterBehaviorType* type)
    : gmFloatBehavior(m_values, s_FloatBehavior_ConstantDescription, type) {}
float gmFloatBehavior_Constant::GetCurrentValue(float) {
  return m_values[0].f;
}

gmFloatBehavior_Multiply::gmFloatBehavior_Multiply(gmParameterBehaviorType* type)
    : gmFloatBehavior(m_values, s_FloatBehavior_MultiplyDescription, type) {}
float gmFloatBehavior_Multiply::GetCurrentValue(float) {
  return m_values[0].f * m_values[1].f;
}

gmFloatBehavior_Linear::gmFloatBehavior_Linear(gmParameterBehaviorType* type)
    : gmFloatBehavior(m_values, s_FloatBehavior_LinearDescription, type) {}
float gmFloatBehavior_Linear::GetCurrentValue(float localTime) {
  return FloatLerp(GetUnitTime(localTime), m_values[0].f, m_values[1].f);
}

gmFloatBehavior_Quadratic::gmFloatBehavior_Quadratic(gmParameterBehaviorType* type)
    : gmFloatBehavior(m_values, s_FloatBehavior_QuadraticDescription, type) {}
// Squaring the fraction makes the run start slowly and finish fast: halfway through, u * u is
// 0.25, so a run from 0 to 8 has only reached 2.
float gmFloatBehavior_Quadratic::GetCurrentValue(float localTime) {
  const float u = GetUnitTime(localTime);
  return FloatLerp(u * u, m_values[0].f, m_values[1].f);
}

gmFloatBehavior_Random::gmFloatBehavior_Random(gmParameterBehaviorType* type)
    : gmFloatBehavior(m_values, s_FloatBehavior_RandomDescription, type) {}
float gmFloatBehavior_Random::GetCurrentValue(float) {
  // The integer draw is scaled by the reciprocal of the generator's maximum to make it a fraction.
  // The result does not depend on time, so a caller that needs the same value twice must keep it.
  const float r = static_cast<float>(DrawRandom()) * mlRandomGeneratorRange::s_reciprocalMax;
  return FloatLerp(r, m_values[0].f, m_values[1].f);
}

gmFloatBehavior_RandomPerFrame::gmFloatBehavior_RandomPerFrame(gmParameterBehaviorType* type)
    : gmFloatBehavior(m_values, s_FloatBehavior_RandomPerFrameDescription, type) {}

float gmFloatBehavior_RandomPerFrame::GetCurrentValue(float) {
  const float min = m_values[0].f, max = m_values[1].f;
  float v = min + PerFrameDraw(s_frame, s_draw, m_values[4].i) * (max - min);
  // Mirrors v about the middle of the range: with Min 10 and Max 20, 13 becomes 17. Two objects
  // with the same range and the same draw but different phases therefore move in opposition.
  if (m_values[3].i != 0) v = min + (max - v);
  // The offset is added after the mirroring, so it shifts both phases the same way, and the result
  // may lie outside Min to Max.
  return v + m_values[2].f;
}

gmFloatBehavior_Ramp::gmFloatBehavior_Ramp(gmParameterBehaviorType* type)
    : gmFloatBehavior(m_values, s_FloatBehavior_RampDescription, type) {}
float gmFloatBehavior_Ramp::GetCurrentValue(float localTime) {
  const float period = m_values[2].f;
  // fmod by zero yields NaN, so this case has to leave before the division below.
  if (period == 0.0f) return m_values[0].f;
  // The remainder over the period is the position within the current tooth: time 5 with period 2
  // leaves 1, a fraction of 0.5, halfway from Min to Max. fmod keeps the sign of the time, so a
  // negative time gives a fraction of 0 or below.
  return FloatLerp(std::fmod(localTime, period) / period, m_values[0].f, m_values[1].f);
}

gmFloatBehavior_LinearClamped::gmFloatBehavior_LinearClamped(gmParameterBehaviorType* type)
    : gmFloatBehavior(m_values, s_FloatBehavior_LinearClampedDescription, type) {}
float gmFloatBehavior_LinearClamped::GetCurrentValue(float) {
  const float value = m_values[2].f + m_values[1].f * m_values[0].f;
  // The upper limit is applied first and the lower one last, so MinValue wins if the limits are
  // crossed. Input 3, multiplier 2 and offset 1 make 7, which limits of 0 and 5 bring down to 5.
  return std::max(std::min(value, m_values[4].f), m_values[3].f);
}

gmFloatBehavior_LinearFunction::gmFloatBehavior_LinearFunction(gmParameterBehaviorType* type)
    : gmFloatBehavior(m_values, s_FloatBehavior_LinearFunctionDescription, type) {}
float gmFloatBehavior_LinearFunction::GetCurrentValue(float) {
  const float minInput = m_values[1].f, maxInput = m_values[2].f;
  const float minOutput = m_values[3].f, maxOutput = m_values[4].f;
  // Equal input limits would make the divisor below zero.
  if (maxInput == minInput) return minOutput;
  // Clamping the input keeps the result between the two outputs, whichever is larger, so a falling
  // map is made by swapping the outputs. Swapping the input limits instead always clamps to
  // minInput and returns minOutput. Input 15 in 10 to 20, mapped onto 0 to 1, gives 0.5.
  const float input = std::max(std::min(m_values[0].f, maxInput), minInput);
  return minOutput + (maxOutput - minOutput) * (input - minInput) / (maxInput - minInput);
}

// For the three switches the template argument sizes the slot array as 1 + N, and the table must
// describe exactly that many slots before its end entry.
gmFloatBehavior_4WaySwitch::gmFloatBehavior_4WaySwitch(gmParameterBehaviorType* type)
    : gmFloatBehaviorSwitch<4>(type, s_FloatBehavior_4WaySwitchDescription) {}
gmFloatBehavior_6WaySwitch::gmFloatBehavior_6WaySwitch(gmParameterBehaviorType* type)
    : gmFloatBehaviorSwitch<6>(type, s_FloatBehavior_6WaySwitchDescription) {}
gmFloatBehavior_8WaySwitch::gmFloatBehavior_8WaySwitch(gmParameterBehaviorType* type)
    : gmFloatBehaviorSwitch<8>(type, s_FloatBehavior_8WaySwitchDescription) {}

gmFloatBehavior_LinearCrossFade::gmFloatBehavior_LinearCrossFade(gmParameterBehaviorType* type)
    : gmFloatBehavior(m_values, s_FloatBehavior_LinearCrossFadeDescription, type) {}
// Both runs advance on the same fraction, and slot 0 then blends their results. With runs 0 to 10
// and 100 to 200 at u = 0.5, a is 5 and b is 150, so a fade of 0.25 gives 41.25. The fade is not
// clamped: 0 is the first run, 1 the second, and values beyond them extrapolate.
float gmFloatBehavior_LinearCrossFade::GetCurrentValue(float localTime) {
  const float u = GetUnitTime(localTime);
  const float a = FloatLerp(u, m_values[1].f, m_values[2].f);
  const float b = FloatLerp(u, m_values[3].f, m_values[4].f);
  return a + m_values[0].f * (b - a);
}
