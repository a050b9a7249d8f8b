/*
 * Turns the motion of two points into a smooth band. Each update measures the points against the
 * last accepted key and, once either has moved or turned far enough, samples two Hermite curves
 * from that key to the new one and adds the samples to the instance's ring. Rendering walks the
 * ring from the newest pair back, spreading alpha and texture over the length still left. Keys and
 * ring belong to the instance, parameters and render state to the component, so beginning or
 * ending a run only has to clear the instance.
 */
#include "game/effects/components/GM_Component_MotionStripInterpolated.h"

#include "foundation/maths/UT_HermiteCurveSegment.h"
#include "game/effects/components/GM_Component_Ribbon.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"
#include "game/render/GM_TriStripRenderer.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"

#include <algorithm>
#include <cmath>

namespace {
// Lengths and widths at or below this count as none.
constexpr float c_smallest = 0.001f;
}  // namespace

// The entries stand in the order of the slot enum, the tail macro filling the places from Texture
// to DepthWrite; a change to one needs the same change to the other.
const gmParameterDescriptionFormal gmComponent_MotionStripInterpolated::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "New Position 1"},
    {ParameterTime_Component, ParameterType_Vector3D, "New Position 2"},
    {ParameterTime_Component, ParameterType_Int, "NumberOfPoints"},
    {ParameterTime_Component, ParameterType_Float, "New Position Delta"},
    {ParameterTime_Component, ParameterType_Float, "New Direction Delta"},
    {ParameterTime_Component, ParameterType_Int, "Step Count"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    {ParameterTime_Component, ParameterType_Float, "Alpha Start Factor"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_Float, "Texture Tile U"},
    {ParameterTime_Component, ParameterType_Float, "Texture Tile V"},
    {ParameterTime_Component, ParameterType_Float, "Texture Offset V"},
    {ParameterTime_Component, ParameterType_Float, "Width"},
    {ParameterTime_Component, ParameterType_Float, "Length"},
    {ParameterTime_Component, ParameterType_Float, "Normalised Fadeout Time"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_MotionStripInterpolated::gmComponent_MotionStripInterpolated(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponent(type, m_values, s_description) {
  SetInitialValues();
}

gmComponent_MotionStripInterpolated::~gmComponent_MotionStripInterpolated() = default;

// A Width and Length of 0 switch the fixed sizes off, and a fade start of 1 keeps full strength up
// to the end of the duration. The constructor and InitialiseParameters share these defaults, so
// both leave the same values.
void gmComponent_MotionStripInterpolated::SetInitialValues() {
  gmSetSpriteRenderTail(*this, Texture);
  SetFloatConstant(AlphaStartFactor, 0.0f);
  SetFloatConstant(Width, 0.0f);
  SetFloatConstant(Length, 0.0f);
  SetFloatConstant(NormalisedFadeoutTime, 1.0f);
}

void gmComponent_MotionStripInterpolated::InitialiseParameters() {
  SetInitialValues();
}

gmDataDrivenEffectComponentInstance* gmComponent_MotionStripInterpolated::CreateInstance() {
  // The ring's size is read only here; a later change of NumberOfPoints leaves an existing
  // instance as it is.
  return new gmComponent_MotionStripInterpolatedInstance(m_values[NumberOfPoints].i);
}

void gmComponent_MotionStripInterpolated::BeginComponent(gmDataDrivenEffectComponentInstance* instance) {
  // A key left from an earlier run would join the new strip to the old place.
  static_cast<gmComponent_MotionStripInterpolatedInstance*>(instance)->ClearKeys();
}

void gmComponent_MotionStripInterpolated::EndComponent(gmDataDrivenEffectComponentInstance* instance) {
  static_cast<gmComponent_MotionStripInterpolatedInstance*>(instance)->ClearKeys();
}

void gmComponent_MotionStripInterpolated::UpdateComponent(float, float, gmDataDrivenEffectComponentInstance* instance) {
  auto& strip = *static_cast<gmComponent_MotionStripInterpolatedInstance*>(instance);
  const mlVector3D p1 = gmSlotVector3D(m_values[NewPosition1]);
  const mlVector3D p2 = gmSlotVector3D(m_values[NewPosition2]);
  // Points that are not numbers are no key.
  if (!gmIsFinite(p1) || !gmIsFinite(p2)) return;
  // The first points have nothing to be joined to, so they only become the key and no pair is
  // recorded.
  if (!strip.m_hasPreviousKey) {
    strip.m_previousKey1Position = p1;
    strip.m_previousKey1Tangent = mlVector3DZero;
    strip.m_previousKey2Position = p2;
    strip.m_previousKey2Tangent = mlVector3DZero;
    strip.m_hasPreviousKey = true;
    return;
  }
  // Measured from the last key, not the last update: the key stays put until a threshold is
  // reached, so small moves add up.
  const mlVector3D d1 = p1 - strip.m_previousKey1Position;
  const mlVector3D d2 = p2 - strip.m_previousKey2Position;
  const float moved = m_values[NewPositionDelta].f, turned = m_values[NewDirectionDelta].f;
  // One edge reaching one threshold gives both edges a key, which keeps their pairs matched. The
  // direction test compares whole displacements, so a change of speed counts as well as a turn:
  // (2,0,0) followed by (0,2,0) differs by about 2.83.
  const bool key = (strip.m_previousKey1Position - p1).Magnitude() >= moved ||
                   (strip.m_previousKey1Tangent - d1).Magnitude() >= turned ||
                   (strip.m_previousKey2Position - p2).Magnitude() >= moved ||
                   (strip.m_previousKey2Tangent - d2).Magnitude() >= turned;
  if (!key) return;
  // Both curves have to be built before the previous keys are overwritten below.
  const utHermiteCurveSegment walk1({strip.m_previousKey1Position, strip.m_previousKey1Tangent}, {p1, d1});
  const utHermiteCurveSegment walk2({strip.m_previousKey2Position, strip.m_previousKey2Tangent}, {p2, d2});
  strip.m_previousKey1Position = p1;
  strip.m_previousKey1Tangent = d1;
  strip.m_previousKey2Position = p2;
  strip.m_previousKey2Tangent = d2;
  // Every key spends this many slots, so at 4 steps a ring of 40 holds the last 10 keys.
  const int steps = m_values[StepCount].i;
  const mlVector4D* row = gmHermiteWalkRow(*this, steps);
  // The segment's end is recorded as the first pair of the next key; a walk of one point records the
  // previous key alone.
  for (int k = 0; k < std::max(steps, 1); ++k) {
    const mlVector4D q1 = walk1.GetCoefficients().TransformVector(row[k]);
    const mlVector4D q2 = walk2.GetCoefficients().TransformVector(row[k]);
    strip.RecordPair(mlVector3D(q1.x, q1.y, q1.z), mlVector3D(q2.x, q2.y, q2.z));
  }
}

// With a duration of 4 and a start of 0.75, local time 3.5 gives tn = 0.875 and a factor of 1 -
// 0.125 / 0.25 = 0.5. Without a positive duration there is no end to fade towards, so the factor
// stays 1.
float gmComponent_MotionStripInterpolated::FadeFactor(float localTime) const {
  const float duration = GetDuration();
  if (!(duration > 0.0f)) return 1.0f;
  const float tn = localTime / duration;
  const float start = m_values[NormalisedFadeoutTime].f;
  if (tn < start) return 1.0f;
  // Fading from the very end: once past it the strip has faded.
  if (!(start < 1.0f)) return 0.0f;
  return std::clamp(1.0f - (tn - start) / (1.0f - start), 0.0f, 1.0f);
}

void gmComponent_MotionStripInterpolated::RenderComponent(float localTime,
                                                          gmDataDrivenEffectComponentInstance* instance,
                                                          gmEffectSceneNode*) {
  const auto& strip = *static_cast<const gmComponent_MotionStripInterpolatedInstance*>(instance);
  if (strip.m_count < 2) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  gmInitialiseFromSpriteRenderTail(*device, m_stateBlock, &m_values[Texture]);
  gmTriStripRenderer strips(&m_stateBlock);
  gxRenderDevicePrimitive* primitive = strips.GetPrimitive();
  if (primitive == nullptr) return;
  primitive->PrimitiveStartTriStrip();

  const float f = FadeFactor(localTime);
  const auto colour = static_cast<std::uint32_t>(m_values[Color].i);
  const float a = static_cast<float>(colour >> 24);
  const float a0 = m_values[AlphaStartFactor].f * a;
  // A fixed length serves both edges; otherwise each edge is measured against its own recorded
  // total.
  const bool fixedLength = m_values[Length].f > c_smallest;
  const float len1 = fixedLength ? m_values[Length].f : strip.m_totalLength1;
  const float len2 = fixedLength ? m_values[Length].f : strip.m_totalLength2;
  const bool fixedWidth = m_values[Width].f > c_smallest;
  const float tileU = m_values[TextureTileU].f, tileV = m_values[TextureTileV].f, offsetV = m_values[TextureOffsetV].f;
  float rem1 = len1, rem2 = len2;
  mlVector3D drawn1 = mlVector3DZero, drawn2 = mlVector3DZero;
  mlVector3D across = mlVector3DZero;
  // Runs from newest to oldest, wrapping below slot 0: a full ring of 8 with write index 3 is
  // visited as 2, 1, 0, 7, 6, 5, 4, 3.
  for (int i = 0, slot = strip.Newest(); i<strip.m_count; ++i, slot = slot> 0 ? slot - 1 : strip.m_capacity - 1) {
    const float frac = len1 > 0.0f ? rem1 / len1 : 0.0f;
    // Blends from the full alpha at the new end to the start alpha where no length is left. An
    // alpha of 200 with a factor of 0.25 gives a0 = 50, so halfway along it is 125, and a fade of
    // 0.5 makes that 62.
    const auto alpha = static_cast<std::int32_t>((a0 + (a - a0) * frac) * f);
    const std::uint32_t c = (colour & 0x00FFFFFFu) | (static_cast<std::uint32_t>(alpha) & 0xFFu) << 24;
    const gmComponent_MotionStripInstance::motionStripPoint& p1 = strip.m_edge1[slot];
    const gmComponent_MotionStripInstance::motionStripPoint& p2 = strip.m_edge2[slot];
    mlVector3D e1 = p1.position, e2 = p2.position;
    if (i == strip.m_count - 1) {
      // The oldest pair reaches out along its last segment to the full drawn length.
      mlVector3D along1 = e1 - drawn1, along2 = e2 - drawn2;
      if (rem1 > c_smallest && along1.NormaliseSafe()) e1 = e1 + along1 * rem1;
      if (rem2 > c_smallest && along2.NormaliseSafe()) e2 = e2 + along2 * rem2;
    }
    mlVector3D d = e1 - e2;
    if (fixedWidth) {
      // An edge of no length keeps the direction of the last one.
      if (d.NormaliseSafe()) across = d;
      // Edge 2 stays where it was recorded; edge 1 is placed Width away from it, in the direction
      // it was recorded in.
      d = across * m_values[Width].f;
    }
    const mlVector3D outer = e2 + d;
    primitive->PrimitiveAddTriStripVertex(outer.x, outer.y, outer.z, c, 0.0f, offsetV + tileV * frac);
    primitive->PrimitiveAddTriStripVertex(e2.x, e2.y, e2.z, c, tileU,
                                          offsetV + tileV * (len2 > 0.0f ? rem2 / len2 : 0.0f));
    // The recorded positions are kept, not the drawn ones, so a fixed width does not bend the
    // direction in which the oldest pair is extended.
    drawn1 = p1.position;
    drawn2 = p2.position;
    rem1 -= p1.segmentLength;
    rem2 -= p2.segmentLength;
    // Going on would turn the fractions negative. With a Length of 5 and segments of 2, the pairs
    // with 5, 3 and 1 left are drawn and the one at -1 is not.
    if (rem1 < c_smallest || rem2 < c_smallest) break;
  }
}
