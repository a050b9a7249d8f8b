/*
 * Draws a ribbon between the paths of two moving points. Each update puts the current pair into a
 * ring buffer held by the instance, where a new pair replaces the oldest once the ring is full.
 * Drawing walks the ring from oldest to newest, fading in the alpha and spreading the texture by
 * distance travelled. Both sides rely on the running totals matching the stored segment lengths.
 */
#include "game/effects/components/GM_Component_MotionStrip.h"

#include "game/effects/components/GM_Component_Ribbon.h"
#include "game/effects/decals/GM_SpriteRenderTail.h"
#include "game/render/GM_TriStripRenderer.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"

#include <algorithm>

// A capacity of zero or less becomes 0: the arrays still get one entry, but RecordPair stores
// nothing. The instance owns both arrays.
gmComponent_MotionStripInstance::gmComponent_MotionStripInstance(int capacity) : m_capacity(std::max(capacity, 0)) {
  const int entries = std::max(m_capacity, 1);
  m_edge1 = new motionStripPoint[entries]();
  m_edge2 = new motionStripPoint[entries]();
}

gmComponent_MotionStripInstance::~gmComponent_MotionStripInstance() {
  delete[] m_edge1;
  delete[] m_edge2;
}

// The old points stay in the arrays; a count of 0 hides them, and each slot is rewritten before it
// is counted again.
void gmComponent_MotionStripInstance::Clear() {
  m_count = 0;
  m_writeIndex = 0;
  m_totalLength1 = 0.0f;
  m_totalLength2 = 0.0f;
}

void gmComponent_MotionStripInstance::RecordPair(const mlVector3D& q1, const mlVector3D& q2) {
  if (m_capacity < 1) return;
  // In a full ring this slot holds the oldest pair, whose lengths are already 0, so overwriting it
  // takes nothing from the totals.
  const int w = m_writeIndex;
  m_edge1[w].position = q1;
  m_edge2[w].position = q2;
  if (m_count < m_capacity) {
    ++m_count;
  } else {
    // The next slot holds the pair that becomes the oldest: its lengths leave the totals.
    const int n = w + 1 < m_capacity ? w + 1 : 0;
    m_totalLength1 -= m_edge1[n].segmentLength;
    m_totalLength2 -= m_edge2[n].segmentLength;
    // The oldest pair has no segment before it. With capacity 3 and points at 0, 1 and 3, the
    // total is 3; adding 6 removes the 1 and adds 3, giving 5, the distance from 1 to 6.
    m_edge1[n].segmentLength = 0.0f;
    m_edge2[n].segmentLength = 0.0f;
  }
  if (m_count >= 2) {
    // Slot 0 is written with two or more pairs held only after a wrap, when the ring is full, so
    // m_count - 1 is then its last slot.
    const int r = w > 0 ? w - 1 : m_count - 1;
    const float l1 = (q1 - m_edge1[r].position).Magnitude();
    const float l2 = (q2 - m_edge2[r].position).Magnitude();
    m_totalLength1 += l1;
    m_totalLength2 += l2;
    m_edge1[w].segmentLength = l1;
    m_edge2[w].segmentLength = l2;
  } else {
    m_edge1[w].segmentLength = 0.0f;
    m_edge2[w].segmentLength = 0.0f;
  }
  m_writeIndex = w + 1 < m_capacity ? w + 1 : 0;
}

const gmParameterDescriptionFormal gmComponent_MotionStrip::s_description[] = {
    {ParameterTime_Component, ParameterType_Vector3D, "New Position 1"},
    {ParameterTime_Component, ParameterType_Vector3D, "New Position 2"},
    {ParameterTime_Component, ParameterType_Int, "NumberOfPoints"},
    {ParameterTime_Component, ParameterType_Int, "Color"},
    GM_SPRITE_RENDER_TAIL,
    {ParameterTime_Component, ParameterType_Float, "Texture Tile U"},
    {ParameterTime_Component, ParameterType_Float, "Texture Tile V"},
    {ParameterTime_Component, ParameterType_Float, "Texture Offset V"},
    {ParameterTime_Component, ParameterType_None, nullptr},
};

gmComponent_MotionStrip::gmComponent_MotionStrip(gmDataDrivenEffectComponentType* type)
    : gmDataDrivenEffectComponent(type, m_values, s_description) {
  gmSetSpriteRenderTail(*this, Texture);
}

gmComponent_MotionStrip::~gmComponent_MotionStrip() = default;

gmDataDrivenEffectComponentInstance* gmComponent_MotionStrip::CreateInstance() {
  // The capacity is fixed here; a later change of "NumberOfPoints" does not resize an existing
  // instance.
  return new gmComponent_MotionStripInstance(m_values[NumberOfPoints].i);
}

// Emptying the ring keeps a new run from being joined to the path of the last one.
void gmComponent_MotionStrip::BeginComponent(gmDataDrivenEffectComponentInstance* instance) {
  static_cast<gmComponent_MotionStripInstance*>(instance)->Clear();
}

void gmComponent_MotionStrip::EndComponent(gmDataDrivenEffectComponentInstance* instance) {
  static_cast<gmComponent_MotionStripInstance*>(instance)->Clear();
}

void gmComponent_MotionStrip::UpdateComponent(float, float, gmDataDrivenEffectComponentInstance* instance) {
  const mlVector3D& q1 = gmSlotVector3D(m_values[NewPosition1]);
  const mlVector3D& q2 = gmSlotVector3D(m_values[NewPosition2]);
  // A pair that is no point would make the totals, and so every texture coordinate, meaningless for good.
  if (!gmIsFinite(q1) || !gmIsFinite(q2)) return;
  static_cast<gmComponent_MotionStripInstance*>(instance)->RecordPair(q1, q2);
}

void gmComponent_MotionStrip::RenderComponent(float, gmDataDrivenEffectComponentInstance* instance,
                                              gmEffectSceneNode*) {
  const auto& strip = *static_cast<const gmComponent_MotionStripInstance*>(instance);
  // One pair spans no area, and the division by m_count - 1 below needs at least two.
  if (strip.m_count < 2) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  gmInitialiseFromSpriteRenderTail(*device, m_stateBlock, &m_values[Texture]);
  gmTriStripRenderer strips(&m_stateBlock);
  gxRenderDevicePrimitive* primitive = strips.GetPrimitive();
  if (primitive == nullptr) return;
  primitive->PrimitiveStartTriStrip();
  const auto colour = static_cast<std::uint32_t>(m_values[Color].i);
  const float a = static_cast<float>(colour >> 24);
  // Alpha rises evenly from 0 at the oldest pair. With alpha 255 and five pairs the step is 0.25,
  // so the third pair gets 127.5, cut to 127.
  const float step = (a / 255.0f) / static_cast<float>(strip.m_count - 1);
  const float tileU = m_values[TextureTileU].f, tileV = m_values[TextureTileV].f, offsetV = m_values[TextureOffsetV].f;
  float run1 = 0.0f, run2 = 0.0f;
  for (int i = 0, slot = strip.Oldest(); i < strip.m_count; ++i, slot = slot + 1 < strip.m_capacity ? slot + 1 : 0) {
    const auto alpha = static_cast<std::uint32_t>(255.0f * static_cast<float>(i) * step);
    const std::uint32_t c = (colour & 0x00FFFFFFu) | (alpha & 0xFFu) << 24;
    const gmComponent_MotionStripInstance::motionStripPoint& p1 = strip.m_edge1[slot];
    const gmComponent_MotionStripInstance::motionStripPoint& p2 = strip.m_edge2[slot];
    run1 += p1.segmentLength;
    run2 += p2.segmentLength;
    // Each edge is measured against its own length, so the texture always spans the whole strip;
    // points that never moved give 0 instead of a division by zero. A run of 2 out of 5 with tile
    // 2 and offset 0.1 gives 0.4 * 2 + 0.1 = 0.9.
    const float v1 = strip.m_totalLength1 > 0.0f ? run1 / strip.m_totalLength1 : 0.0f;
    const float v2 = strip.m_totalLength2 > 0.0f ? run2 / strip.m_totalLength2 : 0.0f;
    // The strip needs its vertices alternating between the edges, so n pairs make 2n vertices and
    // 2n - 2 triangles.
    primitive->PrimitiveAddTriStripVertex(p1.position.x, p1.position.y, p1.position.z, c, 0.0f, offsetV + tileV * v1);
    primitive->PrimitiveAddTriStripVertex(p2.position.x, p2.position.y, p2.position.z, c, tileU, offsetV + tileV * v2);
  }
}
