/*
 * Evaluates integer parameters, most of which are colours packed with alpha in the top byte, then
 * red, green and blue. Colour kinds unpack the bytes they change into floats of about 0 to 1,
 * blend or scale them, and pack them again, with gmUnpackChannel and gmPackChannel as the two ends
 * of that path. The blend factor comes from the local time in some kinds and from a slot in
 * others. Slot order is fixed by the description table that each constructor passes to its base,
 * and the methods index by it. The random alpha kind also keeps a frame and a draw shared by the
 * whole class.
 */
#include "game/effects/parameters/GM_IntBehaviors.h"

#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_ColorManager.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr gmParameterTimeType kIntTime = ParameterTime_Component;
// Ends each table below. The constructors pass no entry count, so a table without this entry would
// have nothing to mark where it stops.
constexpr gmParameterDescriptionFormal kIntEnd = {kIntTime, ParameterType_None, nullptr};

const gmParameterDescriptionFormal s_IntBehavior_ConstantDescription[] = {
    {kIntTime, ParameterType_Int, "Color"},
    kIntEnd,
};
// The alphas are floats on a 0 to 1 scale, not bytes. They replace the alpha held in the colour of
// slot 0, which has no effect on the result.
const gmParameterDescriptionFormal s_IntBehavior_linearAlphaDescription[] = {
    {kIntTime, ParameterType_Int, "Color"},
    {kIntTime, ParameterType_Float, "Start Alpha"},
    {kIntTime, ParameterType_Float, "End Alpha"},
    kIntEnd,
};
const gmParameterDescriptionFormal s_IntBehavior_cubicAlphaDescription[] = {
    {kIntTime, ParameterType_Int, "Color"},
    {kIntTime, ParameterType_Float, "Start Alpha"},
    {kIntTime, ParameterType_Float, "End Alpha"},
    kIntEnd,
};
// Unlike the float version, this table has no offset, and the colour sits in slot 0, so the range
// is in slots 1 and 2 while the phase and frame count are again in slots 3 and 4.
const gmParameterDescriptionFormal s_IntBehavior_RandomAlphaPerFrameDescription[] = {
    {kIntTime, ParameterType_Int, "Color"},       {kIntTime, ParameterType_Float, "Min Alpha"},
    {kIntTime, ParameterType_Float, "Max Alpha"}, {kIntTime, ParameterType_Int, "Phase"},
    {kIntTime, ParameterType_Int, "Num Frames"},  kIntEnd,
};
const gmParameterDescriptionFormal s_IntBehavior_linearRGBADescription[] = {
    {kIntTime, ParameterType_Int, "Color"},
    {kIntTime, ParameterType_Int, "End Color"},
    kIntEnd,
};
const gmParameterDescriptionFormal s_IntBehavior_linearHSBADescription[] = {
    {kIntTime, ParameterType_Int, "Color"},
    {kIntTime, ParameterType_Int, "End Color"},
    kIntEnd,
};
const gmParameterDescriptionFormal s_IntBehavior_ColorMultiplyDescription[] = {
    {kIntTime, ParameterType_Int, "Color"},
    {kIntTime, ParameterType_Float, "Multiplier"},
    kIntEnd,
};
const gmParameterDescriptionFormal s_IntBehavior_linearInterpolateDescription[] = {
    {kIntTime, ParameterType_Int, "Color"},
    {kIntTime, ParameterType_Int, "End Color"},
    {kIntTime, ParameterType_Float, "Interpolation"},
    kIntEnd,
};
const gmParameterDescriptionFormal s_IntBehavior_easedInterpolateDescription[] = {
    {kIntTime, ParameterType_Int, "Color"},
    {kIntTime, ParameterType_Int, "End Color"},
    {kIntTime, ParameterType_Float, "Interpolation"},
    kIntEnd,
};
// The colour switches and the plain value switches further down use the same slot layout, selector
// first and choices from slot 1. Only the names of the choices differ.
const gmParameterDescriptionFormal s_IntBehavior_4WayColorSwitchDescription[] = {
    {kIntTime, ParameterType_Int, "Input Value"}, {kIntTime, ParameterType_Int, "Color 0"},
    {kIntTime, ParameterType_Int, "Color 1"},     {kIntTime, ParameterType_Int, "Color 2"},
    {kIntTime, ParameterType_Int, "Color 3"},     kIntEnd,
};
const gmParameterDescriptionFormal s_IntBehavior_6WayColorSwitchDescription[] = {
    {kIntTime, ParameterType_Int, "Input Value"}, {kIntTime, ParameterType_Int, "Color 0"},
    {kIntTime, ParameterType_Int, "Color 1"},     {kIntTime, ParameterType_Int, "Color 2"},
    {kIntTime, ParameterType_Int, "Color 3"},     {kIntTime, ParameterType_Int, "Color 4"},
    {kIntTime, ParameterType_Int, "Color 5"},     kIntEnd,
};
const gmParameterDescriptionFormal s_IntBehavior_8WayColorSwitchDescription[] = {
    {kIntTime, ParameterType_Int, "Input Value"}, {kIntTime, ParameterType_Int, "Color 0"},
    {kIntTime, ParameterType_Int, "Color 1"},     {kIntTime, ParameterType_Int, "Color 2"},
    {kIntTime, ParameterType_Int, "Color 3"},     {kIntTime, ParameterType_Int, "Color 4"},
    {kIntTime, ParameterType_Int, "Color 5"},     {kIntTime, ParameterType_Int, "Color 6"},
    {kIntTime, ParameterType_Int, "Color 7"},     kIntEnd,
};
const gmParameterDescriptionFormal s_IntBehavior_4WaySwitchDescription[] = {
    {kIntTime, ParameterType_Int, "Input Value"}, {kIntTime, ParameterType_Int, "Value 0"},
    {kIntTime, ParameterType_Int, "Value 1"},     {kIntTime, ParameterType_Int, "Value 2"},
    {kIntTime, ParameterType_Int, "Value 3"},     kIntEnd,
};
const gmParameterDescriptionFormal s_IntBehavior_6WaySwitchDescription[] = {
    {kIntTime, ParameterType_Int, "Input Value"}, {kIntTime, ParameterType_Int, "Value 0"},
    {kIntTime, ParameterType_Int, "Value 1"},     {kIntTime, ParameterType_Int, "Value 2"},
    {kIntTime, ParameterType_Int, "Value 3"},     {kIntTime, ParameterType_Int, "Value 4"},
    {kIntTime, ParameterType_Int, "Value 5"},     kIntEnd,
};
const gmParameterDescriptionFormal s_IntBehavior_8WaySwitchDescription[] = {
    {kIntTime, ParameterType_Int, "Input Value"}, {kIntTime, ParameterType_Int, "Value 0"},
    {kIntTime, ParameterType_Int, "Value 1"},     {kIntTime, ParameterType_Int, "Value 2"},
    {kIntTime, ParameterType_Int, "Value 3"},     {kIntTime, ParameterType_Int, "Value 4"},
    {kIntTime, ParameterType_Int, "Value 5"},     {kIntTime, ParameterType_Int, "Value 6"},
    {kIntTime, ParameterType_Int, "Value 7"},     kIntEnd,
};

// 1/255 as the colour code writes it.
constexpr float c_channelScale = 0.00392157f;
// Bit positions of alpha, red, green and blue. The loops combine the channels with OR into
// separate bytes, so the order of this list does not affect their results.
constexpr int c_shifts[4] = {24, 16, 8, 0};

// The factor is not clamped here, so a result can leave the 0 to 1 range, and gmPackChannel then
// wraps it.
float ChannelLerp(float f, float a, float b) {
  return a + (b - a) * f;
}

// The mask keeps a channel from spilling into its neighbours. The shift is done unsigned because
// an alpha of 128 or more moved up by 24 reaches the sign bit of an int, so packed colours with
// such an alpha are negative numbers.
int PlaceChannel(int channel, int shift) {
  return static_cast<int>(static_cast<std::uint32_t>(channel & 0xFF) << shift);
}

// The colour's red, green and blue under a new alpha.
int WithAlpha(int color, float alpha) {
  return (color & 0x00FFFFFF) | PlaceChannel(gmPackChannel(alpha), 24);
}

// Every channel, alpha included, from `from` toward `to` by f.
int LerpChannels(float f, int from, int to) {
  int result = 0;
  for (int shift : c_shifts)
    result |=
        PlaceChannel(gmPackChannel(ChannelLerp(f, gmUnpackChannel(from, shift), gmUnpackChannel(to, shift))), shift);
  return result;
}

// Alpha is stored in the top byte but passed as the last argument, after red, green and blue.
gxColor UnpackColor(int color) {
  return gxColor(gmUnpackChannel(color, 16), gmUnpackChannel(color, 8), gmUnpackChannel(color, 0),
                 gmUnpackChannel(color, 24));
}

}  // namespace

// The cast to unsigned makes the right shift fill with zeros even for a negative colour. Byte 255
// comes out a hair above 1, because the scale is slightly larger than 1/255. That excess matters
// to gmPackChannel, which truncates: it keeps 255 times the result from falling just below the
// original byte, so an unpacked channel packs back to the same number.
float gmUnpackChannel(int color, int shift) {
  return static_cast<float>((static_cast<std::uint32_t>(color) >> shift) & 0xFF) * c_channelScale;
}

// Turns a channel value into a byte by truncating and then wrapping modulo 256, not by clamping.
// So 0.5 gives 127, 1.5 gives 382 and wraps to 126, and -0.5 gives -127 and wraps to 129. The
// result is always 0 to 255.
int gmPackChannel(float value) {
  const double whole = std::trunc(static_cast<double>(255.0f * value));
  // Reducing in floating point comes before the cast to int, because casting a value too large for
  // int is undefined.
  const double wrapped = std::fmod(whole, 256.0);
  // fmod returns NaN for an infinite or NaN input, and such a channel becomes 0.
  if (std::isnan(wrapped)) return 0;
  // fmod keeps the sign of its first argument, so a negative remainder is moved up by 256 into
  // byte range.
  return static_cast<int>(wrapped < 0.0 ? wrapped + 256.0 : wrapped);
}

// This class has its own pair, separate from that of the float behaviour, so each class keeps
// track of its own last draw.
int gmIntBehavior_RandomAlphaPerFrame::s_frame = -1;
unsigned gmIntBehavior_RandomAlphaPerFrame::s_draw = 0;

gmIntBehavior_Constant::gmIntBehavior_Constant(gmParameterBehaviorType* type)
    : gmIntBehavior(m_values, s_IntBehavior_ConstantDescription, type) {}
int gmIntBehavior_Constant::GetCurrentValue(float) {
  return m_values[0].i;
}

gmIntBehavior_LinearAlpha::gmIntBehavior_LinearAlpha(gmParameterBehaviorType* type)
    : gmIntBehavior(m_values, s_IntBehavior_linearAlphaDescription, type) {}
int gmIntBehavior_LinearAlpha::GetCurrentValue(float localTime) {
  // Only the alpha follows the time, while the red, green and blue bits are copied through
  // untouched and so suffer no rounding.
  return WithAlpha(m_values[0].i, ChannelLerp(GetUnitTime(localTime), m_values[1].f, m_values[2].f));
}

gmIntBehavior_CubicAlpha::gmIntBehavior_CubicAlpha(gmParameterBehaviorType* type)
    : gmIntBehavior(m_values, s_IntBehavior_cubicAlphaDescription, type) {}
int gmIntBehavior_CubicAlpha::GetCurrentValue(float localTime) {
  const float u = GetUnitTime(localTime);
  // Cubing the fraction holds the alpha near its start for longer: at u = 0.5 the factor is 0.125,
  // so a run from 0 to 1 has an alpha byte of 31, where the linear kind has 127.
  return WithAlpha(m_values[0].i, ChannelLerp(u * u * u, m_values[1].f, m_values[2].f));
}

gmIntBehavior_RandomAlphaPerFrame::gmIntBehavior_RandomAlphaPerFrame(gmParameterBehaviorType* type)
    : gmIntBehavior(m_values, s_IntBehavior_RandomAlphaPerFrameDescription, type) {}

int gmIntBehavior_RandomAlphaPerFrame::GetCurrentValue(float) {
  const float min = m_values[1].f, max = m_values[2].f;
  float v = min + PerFrameDraw(s_frame, s_draw, m_values[4].i) * (max - min);
  // Reflects the alpha within its range: with Min 0.2 and Max 1, an alpha of 0.4 becomes 0.8.
  // Objects that share a range and a draw can so flicker in opposition.
  if (m_values[3].i != 0) v = min + (max - v);
  return WithAlpha(m_values[0].i, v);
}

gmIntBehavior_LinearRGBA::gmIntBehavior_LinearRGBA(gmParameterBehaviorType* type)
    : gmIntBehavior(m_values, s_IntBehavior_linearRGBADescription, type) {}
int gmIntBehavior_LinearRGBA::GetCurrentValue(float localTime) {
  return LerpChannels(GetUnitTime(localTime), m_values[0].i, m_values[1].i);
}

gmIntBehavior_LinearHSBA::gmIntBehavior_LinearHSBA(gmParameterBehaviorType* type)
    : gmIntBehavior(m_values, s_IntBehavior_linearHSBADescription, type) {}
// Blends in hue, saturation and brightness, then converts back to RGB for packing. Hue is blended
// as a plain number from the first to the second, so the run passes through the hues numerically
// between them.
int gmIntBehavior_LinearHSBA::GetCurrentValue(float localTime) {
  const float u = GetUnitTime(localTime);
  const gxColor from = UnpackColor(m_values[0].i), to = UnpackColor(m_values[1].i);
  const gxColorHSB a = gxColorManager::ConvertRGBToHSB(from), b = gxColorManager::ConvertRGBToHSB(to);
  const gxColorHSB mixed = {ChannelLerp(u, a.hue, b.hue), ChannelLerp(u, a.saturation, b.saturation),
                            ChannelLerp(u, a.brightness, b.brightness)};
  const gxColor rgb = gxColorManager::ConvertHSBToRGB(mixed);
  // The HSB colour carries no alpha, so alpha is blended separately from the two unpacked colours
  // and joined on here.
  return PlaceChannel(gmPackChannel(ChannelLerp(u, from.a, to.a)), 24) | PlaceChannel(gmPackChannel(rgb.r), 16) |
         PlaceChannel(gmPackChannel(rgb.g), 8) | PlaceChannel(gmPackChannel(rgb.b), 0);
}

gmIntBehavior_ColorMultiply::gmIntBehavior_ColorMultiply(gmParameterBehaviorType* type)
    : gmIntBehavior(m_values, s_IntBehavior_ColorMultiplyDescription, type) {}
// Scales alpha along with the three colour channels. A product above 1 wraps in gmPackChannel and
// does not saturate: channel 200 times 1.5 is 300, stored as 44.
int gmIntBehavior_ColorMultiply::GetCurrentValue(float) {
  int result = 0;
  for (int shift : c_shifts)
    result |= PlaceChannel(gmPackChannel(gmUnpackChannel(m_values[0].i, shift) * m_values[1].f), shift);
  return result;
}

gmIntBehavior_LinearInterpolate::gmIntBehavior_LinearInterpolate(gmParameterBehaviorType* type)
    : gmIntBehavior(m_values, s_IntBehavior_linearInterpolateDescription, type) {}
int gmIntBehavior_LinearInterpolate::GetCurrentValue(float) {
  // The factor is slot 2 itself, used without a clamp, so the input decides the blend and the
  // local time plays no part. A factor outside 0 to 1 extrapolates each channel and may wrap it.
  return LerpChannels(m_values[2].f, m_values[0].i, m_values[1].i);
}

gmIntBehavior_EasedInterpolate::gmIntBehavior_EasedInterpolate(gmParameterBehaviorType* type)
    : gmIntBehavior(m_values, s_IntBehavior_easedInterpolateDescription, type) {}
int gmIntBehavior_EasedInterpolate::GetCurrentValue(float) {
  const float i = m_values[2].f;
  // The curve 3i² - 2i³ is flat at both ends, so the blend eases in and out: 0.25 becomes 0.15625,
  // 0.5 stays 0.5 and 0.75 becomes 0.84375. It maps 0 to 1 onto itself but does not limit an input
  // from outside that range.
  return LerpChannels(3.0f * i * i - 2.0f * i * i * i, m_values[0].i, m_values[1].i);
}

// The template argument and the table must agree on the number of choices, here and in the five
// constructors below. Colour and value switches of one size share a template base, and their
// constructors differ only in the table passed.
gmIntBehavior_4WayColorSwitch::gmIntBehavior_4WayColorSwitch(gmParameterBehaviorType* type)
    : gmIntBehaviorSwitch<4>(type, s_IntBehavior_4WayColorSwitchDescription) {}
gmIntBehavior_6WayColorSwitch::gmIntBehavior_6WayColorSwitch(gmParameterBehaviorType* type)
    : gmIntBehaviorSwitch<6>(type, s_IntBehavior_6WayColorSwitchDescription) {}
gmIntBehavior_8WayColorSwitch::gmIntBehavior_8WayColorSwitch(gmParameterBehaviorType* type)
    : gmIntBehaviorSwitch<8>(type, s_IntBehavior_8WayColorSwitchDescription) {}
gmIntBehavior_4WaySwitch::gmIntBehavior_4WaySwitch(gmParameterBehaviorType* type)
    : gmIntBehaviorSwitch<4>(type, s_IntBehavior_4WaySwitchDescription) {}
gmIntBehavior_6WaySwitch::gmIntBehavior_6WaySwitch(gmParameterBehaviorType* type)
    : gmIntBehaviorSwitch<6>(type, s_IntBehavior_6WaySwitchDescription) {}
gmIntBehavior_8WaySwitch::gmIntBehavior_8WaySwitch(gmParameterBehaviorType* type)
    : gmIntBehaviorSwitch<8>(type, s_IntBehavior_8WaySwitchDescription) {}
