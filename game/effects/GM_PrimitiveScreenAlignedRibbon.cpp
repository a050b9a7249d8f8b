/*
 * Builds the band one point behind its input: the newest point is held as pending, because the
 * side at a joint depends on the segment that follows. StartStrip emits the first point and holds
 * the second, Add emits the held point and holds the new one, and EndStrip emits the last, so the
 * calls must come in that order. The camera position is read once, in the constructor, and serves
 * the whole line.
 */
#include "game/effects/GM_PrimitiveScreenAlignedRibbon.h"

#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"

#include <cmath>

namespace {
// Below this squared length a vector product gives no direction.
constexpr float c_noSideSquared = 1e-20f;

// Normalises in place and leaves the vector as it was on failure. The negated comparison also
// turns away a squared length that is not a number.
bool Unit(mlVector3D& v) {
  const float squared = v.MagnitudeSquared();
  if (!(squared > c_noSideSquared)) return false;
  v = v * (1.0f / std::sqrt(squared));
  return true;
}
}  // namespace

template <int N>
gmPrimitiveScreenAlignedRibbon<N>::gmPrimitiveScreenAlignedRibbon(
    const gmGenericInterfaceReduced_RenderStateBlock* block, float halfWidth)
    : m_strips(block),
      m_block(block),
      m_cameraPosition(mlVector3DZero),
      m_halfWidth(halfWidth),
      m_previousPoint(mlVector3DZero),
      m_previousSide(mlVector3DZero),
      m_pendingPoint(mlVector3DZero),
      m_pendingColour(0xFFFFFFFFu),
      m_pendingV(0.0f),
      m_uFirst(0.0f),
      m_uSecond(1.0f) {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  // The strip is begun here and not in StartStrip, so one object is meant for one line.
  if (gxRenderDevicePrimitive* primitive = m_strips.GetPrimitive()) primitive->PrimitiveStartTriStrip();
  if (const gmRenderingInfo* info = gmRenderingInfo::GetInstance())
    m_cameraPosition = info->GetCameraToWorld().GetTranslation();
}

template <int N>
gmPrimitiveScreenAlignedRibbon<N>::~gmPrimitiveScreenAlignedRibbon() {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
}

template <int N>
mlVector3D gmPrimitiveScreenAlignedRibbon<N>::SideOf(const mlVector3D& a, const mlVector3D& b) const {
  // The side is perpendicular to both the segment and the line of sight. With the camera at the
  // origin, a = (0, 0, 5) and b = (1, 0, 5), the product is (0, -5, 0) and the side (0, -1, 0).
  mlVector3D s = mlVectorCross(b - a, a - m_cameraPosition);
  return Unit(s) ? s : m_previousSide;
}

template <int N>
void gmPrimitiveScreenAlignedRibbon<N>::Emit(const mlVector3D& side) {
  gxRenderDevicePrimitive* primitive = m_strips.GetPrimitive();
  if (primitive == nullptr) return;
  const mlVector3D offset = side * m_halfWidth;
  const mlVector3D a = m_pendingPoint + offset;
  const mlVector3D b = m_pendingPoint - offset;
  primitive->PrimitiveAddTriStripVertex(a.x, a.y, a.z, m_pendingColour, m_uFirst, m_pendingV);
  primitive->PrimitiveAddTriStripVertex(b.x, b.y, b.z, m_pendingColour, m_uSecond, m_pendingV);
}

template <int N>
void gmPrimitiveScreenAlignedRibbon<N>::StartStrip(const mlVector3D& firstPoint, std::uint32_t firstColour,
                                                   float firstV, const mlVector3D& secondPoint,
                                                   std::uint32_t secondColour, float secondV) {
  m_pendingPoint = firstPoint;
  m_pendingColour = firstColour;
  m_pendingV = firstV;
  // On a fresh object the previous side is zero, so a first segment that gives no direction puts
  // both vertices on the point itself.
  const mlVector3D s = SideOf(m_pendingPoint, secondPoint);
  Emit(s);
  m_previousSide = s;
  m_previousPoint = m_pendingPoint;
  m_pendingPoint = secondPoint;
  m_pendingColour = secondColour;
  m_pendingV = secondV;
}

template <int N>
void gmPrimitiveScreenAlignedRibbon<N>::Add(const mlVector3D& p, std::uint32_t colour, float v) {
  const mlVector3D s = SideOf(m_pendingPoint, p);
  // The joint halves the angle between the two segments; sides that cancel keep the new segment's.
  mlVector3D joint = 0.5f * s + 0.5f * m_previousSide;
  // Sides (1, 0, 0) and (0, 1, 0) average to (0.5, 0.5, 0), only about 0.71 long; without bringing
  // it back to unit length the band would narrow at the bend.
  if (!Unit(joint)) joint = s;
  Emit(joint);
  m_previousSide = s;
  m_previousPoint = m_pendingPoint;
  m_pendingPoint = p;
  m_pendingColour = colour;
  m_pendingV = v;
}

template <int N>
void gmPrimitiveScreenAlignedRibbon<N>::EndStrip() {
  // This is the side SideOf gives for the last segment: measuring from its far end adds only a
  // multiple of the segment, which the cross product cancels.
  mlVector3D s = mlVectorCross(m_pendingPoint - m_previousPoint, m_pendingPoint - m_cameraPosition);
  if (!Unit(s)) s = m_previousSide;
  Emit(s);
}

template <int N>
void gmPrimitiveScreenAlignedRibbon<N>::AddPointsConstantColor(const RibbonPoint* points, int count,
                                                               std::uint32_t colour) {
  if (points == nullptr || count < 2) return;
  StartStrip(points[0].position, colour, points[0].v, points[1].position, colour, points[1].v);
  // StartStrip has taken points 0 and 1, so the loop begins at 2. Four points make two Add calls
  // and, with EndStrip, eight vertices.
  for (int i = 2; i < count; ++i) Add(points[i].position, colour, points[i].v);
  EndStrip();
}

// The member bodies are defined here, so another size needs its own instantiation line to link.
template class gmPrimitiveScreenAlignedRibbon<33>;
template class gmPrimitiveScreenAlignedRibbon<100>;
