/*
 * Builds a textured band from a stream of keys. On a valid update RenderComponent has Record join
 * the new key to the previous one with a Hermite segment and write sampled points, each with its
 * running path length, into the instance's ring. Draw then reads the ring from newest to oldest
 * and derives the texture coordinate from those lengths. Both rely on the write index, count and
 * capacity that BeginComponent resets, and recording happens while rendering because
 * UpdateComponent is empty.
 */
#include "game/effects/components/GM_Component_Ribbon.h"

#include "foundation/maths/UT_HermiteCurveSegment.h"
#include "foundation/maths/UT_HermiteCurveSegmentWalk.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/effects/GM_PrimitiveScreenAlignedRibbon.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <algorithm>
#include <cmath>

const gmParameterDescriptionFormal gmComponent_Ribbon::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "New Curve Point Position"},
    {ParameterTime_Component, ParameterType_Vector3D, "New Curve Point Direction"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    {ParameterTime_Component, ParameterType_Float, "Radius"},
    {ParameterTime_Component, ParameterType_Float, "TextureOffset"},
    {ParameterTime_Component, ParameterType_Float, "Speed"},
    {ParameterTime_Component, ParameterType_Float, "TextureRepeats"},
    {ParameterTime_Component, ParameterType_Int, "RepeatPerUnitLength"},
    {ParameterTime_Component, ParameterType_Int, "Step Count"},
    {ParameterTime_Component, ParameterType_Texture, "Texture"},
    {ParameterTime_Component, ParameterType_Int, "Pixel Blend Mode"},
    {ParameterTime_Component, ParameterType_Int, "TextureFilterMode"},
    {ParameterTime_Component, ParameterType_Int, "Texture Blend Mode"},
    {ParameterTime_Component, ParameterType_Int, "Texture Clamp Mode"},
    {ParameterTime_Component, ParameterType_Int, "DepthComparison"},
    {ParameterTime_Component, ParameterType_Int, "DepthWrite"},
    {ParameterTime_Component, ParameterType_Int, "ValidUpdate"},
    {ParameterTime_Component, ParameterType_Float, "MinPositionDelta"},
    {ParameterTime_Component, ParameterType_Float, "MinDirectionDelta"},
    {ParameterTime_Component, ParameterType_Int, "MaxPointCount"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

// Infinities fail here as well as NaN.
bool gmIsFinite(const mlVector3D& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

const mlVector4D* gmHermiteWalkRow(gmDataDrivenEffectComponent& component, int stepCount) {
  const long points = static_cast<long>(stepCount) + 1;
  // A step count of 0 is a walk of one point and passes; -1 gives 0 points and is fatal.
  if (points < 1 || points > utHermiteCurveSegment::kMaxSteps + 1) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "Effect \"%s\" component \"%s\": \"Step Count\" %d walks %ld points, outside 1 to 39\n",
        component.GetContextName(), component.m_name.c_str(), stepCount, points));
    qorFatalErrorMinimal();
  }
  // The table is shared by all callers and built on the first call that finds it missing.
  if (!utHermiteCurveSegmentWalk::s_inputVectorsBuilt) utHermiteCurveSegmentWalk::BuildInputVectors();
  // Rows are indexed by points, not steps: a step count of 8 takes row 9.
  return utHermiteCurveSegmentWalk::s_inputVectors[points];
}

gmComponent_Ribbon::gmComponent_Ribbon(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponent(type, m_values, s_description) {
  SetPointerConstant(Texture, nullptr);
  SetIntConstant(PixelBlendMode, 0);
  SetIntConstant(TextureFilterMode, 1);
  SetIntConstant(TextureBlendMode, 2);
  SetIntConstant(TextureClampMode, 0);
  SetIntConstant(DepthComparison, 1);
  SetIntConstant(DepthWrite, 0);
}

gmComponent_Ribbon::~gmComponent_Ribbon() = default;

gmDataDrivenEffectComponentInstance* gmComponent_Ribbon::CreateInstance() {
  return new gmComponent_RibbonInstance;
}

void gmComponent_Ribbon::BeginComponent(gmDataDrivenEffectComponentInstance* instance) {
  auto* ribbon = static_cast<gmComponent_RibbonInstance*>(instance);
  ribbon->Clear();
  // Clear leaves the capacity alone, so it is set here. The upper limit keeps indices inside the
  // allocated ring, and the lower one keeps the remainders in Draw from dividing by zero: 0
  // becomes 1 and 250 becomes 100. A capacity of 1 draws nothing, as Draw needs two points.
  ribbon->m_capacity = std::clamp(m_values[MaxPointCount].i, 1, gmComponent_RibbonInstance::kMaxPoints);
}

void gmComponent_Ribbon::EndComponent(gmDataDrivenEffectComponentInstance* instance) {
  static_cast<gmComponent_RibbonInstance*>(instance)->Clear();
}

void gmComponent_Ribbon::RenderComponent(float, gmDataDrivenEffectComponentInstance* instance, gmEffectSceneNode*) {
  auto* ribbon = static_cast<gmComponent_RibbonInstance*>(instance);
  // Recording comes first so that a new key shows in the same frame.
  if (m_values[ValidUpdate].i != 0) Record(*ribbon);
  Draw(*ribbon);
}

void gmComponent_Ribbon::Record(gmComponent_RibbonInstance& ribbon) {
  const mlVector3D p = gmSlotVector3D(m_values[NewCurvePointPosition]);
  // "Speed" scales the tangent, and so also the change compared with "MinDirectionDelta": a
  // direction change of 0.1 at speed 5 counts as 0.5.
  const mlVector3D t = gmSlotVector3D(m_values[NewCurvePointDirection]) * m_values[Speed].f;
  // A key that is no point at all (an owner's direction of no length turned into a rotation) would make every
  // later length and texture coordinate of the ring meaningless: it is no usable key.
  if (!gmIsFinite(p) || !gmIsFinite(t)) return;
  // A segment needs two ends, so the first key is only remembered and adds no point.
  if (!ribbon.m_hasPreviousKey) {
    ribbon.m_previousKeyPosition = p;
    ribbon.m_previousKeyTangent = t;
    ribbon.m_hasPreviousKey = true;
    return;
  }
  const float dp = (ribbon.m_previousKeyPosition - p).Magnitude();
  const float dt = (ribbon.m_previousKeyTangent - t).Magnitude();
  // A key is dropped only when both changes are small, and the previous key then stays. Slow
  // movement therefore adds up: with a minimum of 1, steps of 0.4 in a line are measured as 0.4,
  // 0.8 and 1.2, and the third is recorded. A threshold of 0 lets every finite key through.
  if (dp < m_values[MinPositionDelta].f && dt < m_values[MinDirectionDelta].f) return;
  // Must be built before the two lines below overwrite the previous key.
  const utHermiteCurveSegment segment({ribbon.m_previousKeyPosition, ribbon.m_previousKeyTangent}, {p, t});
  ribbon.m_previousKeyPosition = p;
  ribbon.m_previousKeyTangent = t;
  const int steps = m_values[StepCount].i;
  const mlVector4D* row = gmHermiteWalkRow(*this, steps);
  const int capacity = ribbon.m_capacity;
  // The segment's end is not added: it is the first point of the next segment.
  for (int j = 0; j == 0 || (j < steps && ribbon.m_count < capacity); ++j) {
    // The first sample is taken even when the ring is full; the others only while there is room.
    // Once full, each segment thus adds just its starting point, which replaces the oldest.
    const mlVector4D q = segment.GetCoefficients().TransformVector(row[j]);
    const mlVector3D point(q.x, q.y, q.z);
    const int reference = ribbon.m_writeIndex > 0 ? ribbon.m_writeIndex - 1 : capacity - 1;
    // In an empty ring the point is measured against itself, so the path starts at length 0.
    const mlVector3D& from = ribbon.m_count > 0 ? ribbon.m_points[reference].position : point;
    ribbon.m_totalLength += (point - from).Magnitude();
    ribbon.m_points[ribbon.m_writeIndex] = {point, ribbon.m_totalLength};
    ribbon.m_writeIndex = ribbon.m_writeIndex + 1 < capacity ? ribbon.m_writeIndex + 1 : 0;
    if (ribbon.m_count < capacity) ++ribbon.m_count;
  }
}

void gmComponent_Ribbon::Draw(const gmComponent_RibbonInstance& ribbon) {
  const int count = ribbon.m_count;
  if (count < 2) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  // Set on the device directly, as the state block's Initialise takes no clamp mode.
  device->SetRenderState(gxRenderState_TextureClamp, m_values[TextureClampMode].i);
  m_stateBlock.Initialise(static_cast<const gxTexture*>(m_values[Texture].p), gxMaterialDefault,
                          m_values[PixelBlendMode].i, m_values[TextureFilterMode].i, m_values[TextureBlendMode].i,
                          m_values[DepthComparison].i != 0, m_values[DepthWrite].i != 0);
  gmPrimitiveScreenAlignedRibbon<100> primitive(&m_stateBlock, m_values[Radius].f);
  const int capacity = ribbon.m_capacity;
  const int newest = ribbon.m_writeIndex > 0 ? ribbon.m_writeIndex - 1 : capacity - 1;
  // The remainder of a negative number is negative in C++, hence the added capacity: with capacity
  // 100, count 100 and newest 4, 4 - 99 = -95 becomes slot 5.
  const int oldest = ((newest - (count - 1)) % capacity + capacity) % capacity;
  const float l0 = ribbon.m_points[oldest].length;
  const float offset = m_values[TextureOffset].f;
  const float repeats = m_values[TextureRepeats].f;
  const float span = ribbon.m_totalLength - l0;
  // Per unit of length the whole part is shifted away so that V stays small however long the path has run.
  const float shift = std::trunc(-(offset + l0 * repeats));
  // Count never exceeds the capacity, which is capped at kMaxPoints, so the points fit. The
  // literal 100 of the primitive has to change together with that constant.
  gmPrimitiveScreenAlignedRibbon<100>::RibbonPoint points[gmComponent_RibbonInstance::kMaxPoints];
  for (int i = 0; i < count; ++i) {
    const gmComponent_RibbonInstance::ribbonPoint& p = ribbon.m_points[((newest - i) % capacity + capacity) % capacity];
    float v;
    if (m_values[RepeatPerUnitLength].i != 0) {
      // With offset 0, 2 repeats and an oldest length of 100.25, the shift is trunc(-200.5) = -200
      // and the oldest V is 0.5. A whole shift leaves a repeating texture looking the same.
      v = offset + shift + p.length * repeats;
    } else {
      // Stretched over the recorded part: V runs from the offset at the oldest point to offset +
      // repeats at the newest. A path of no length gives every point the offset instead of
      // dividing by zero.
      v = offset + (span > 0.0f ? (p.length - l0) / span : 0.0f) * repeats;
    }
    points[i] = {p.position, v};
  }
  primitive.AddPointsConstantColor(points, count, static_cast<std::uint32_t>(m_values[Color].i));
}
