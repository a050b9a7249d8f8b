/*
 * Draws a partly filled gauge by walking its edges and sending each filled segment as its own
 * four-vertex strip. Fractions of the length become positions counted in edges, and a cut end is
 * made by blending the vertices of the two edges around it. The work is done on local copies, so
 * drawing leaves the stored edges as the owner wrote them.
 */
#include "game/ui/hud/GM_TextureTicker.h"

#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <algorithm>
#include <cmath>

namespace gmTextureTickerImpl {

float Lerp(float t, float a, float b) {
  return a + t * (b - a);
}

// Channels are blended after unpacking, since interpolating the packed integer would carry one
// channel into its neighbour.
std::uint32_t LerpColour(float t, std::uint32_t a, std::uint32_t b) {
  const gxColor ca = gxColor::FromPacked(a);
  const gxColor cb = gxColor::FromPacked(b);
  const gxColor mixed(Lerp(t, ca.r, cb.r), Lerp(t, ca.g, cb.g), Lerp(t, ca.b, cb.b), Lerp(t, ca.a, cb.a));
  return gxImmediate_PackColour(mixed);
}

// `v` moved toward `to` by the fraction t: position, colour and texture coordinates alike.
void MoveToward(gxPrimitiveVertex& v, const gxPrimitiveVertex& to, float t) {
  v.x = Lerp(t, v.x, to.x);
  v.y = Lerp(t, v.y, to.y);
  v.z = Lerp(t, v.z, to.z);
  v.colour = LerpColour(t, v.colour, to.colour);
  v.u = Lerp(t, v.u, to.u);
  v.v = Lerp(t, v.v, to.v);
}

gxPrimitiveVertex Offset(const gxPrimitiveVertex& v, const mlVector2D& uvOffset) {
  gxPrimitiveVertex out = v;
  out.u += uvOffset.x;
  out.v += uvOffset.y;
  return out;
}

void Send(const gxPrimitiveVertex* quad) {
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->RenderPrimitive(gxRenderPrimitiveType_ScreenTriangleStrip, quad, 4);
  }
}

}  // namespace gmTextureTickerImpl

using namespace gmTextureTickerImpl;

// A negative count becomes 0 in both the member and the allocation, so the loops and the index
// check agree with the array.
gmTextureTicker::gmTextureTicker(int count) : m_count(std::max(count, 0)), m_edges(new Edge[std::max(count, 0)]) {}

gmTextureTicker::~gmTextureTicker() {
  delete[] m_edges;
}

void gmTextureTicker::SetColour(std::uint32_t colour) {
  for (int i = 0; i < m_count; ++i) SetEdgeColour(i, colour);
}

void gmTextureTicker::SetEdgeColour(int index, std::uint32_t colour) {
  if (index < 0 || index >= m_count) return;
  m_edges[index].a.colour = colour;
  m_edges[index].b.colour = colour;
}

// With 5 edges, 0.125 to 0.875 gives s = 0.5 and e = 3.5. The first quadrilateral runs from
// halfway along segment 0 to edge 1, the loop sends those ending at edges 2 and 3, and the last
// part stops halfway to edge 4.
void gmTextureTicker::Render(float from, float to, const mlVector2D& uvOffset) const {
  if (m_count < 2) return;
  from = std::clamp(from, 0.0f, 1.0f);
  to = std::clamp(to, 0.0f, 1.0f);
  // Negated so that a NaN fraction, which passes through the clamps, returns here too.
  if (!(from < to)) return;
  const float last = static_cast<float>(m_count - 1);
  const float s = from * last;
  const float e = to * last;
  // A start on the last edge itself has no segment after it.
  const int i = std::min(static_cast<int>(s), m_count - 2);
  gxPrimitiveVertex quad[4] = {Offset(m_edges[i].a, uvOffset), Offset(m_edges[i].b, uvOffset),
                               Offset(m_edges[i + 1].a, uvOffset), Offset(m_edges[i + 1].b, uvOffset)};
  if (s > static_cast<float>(i)) {
    const float t = s - static_cast<float>(i);
    MoveToward(quad[0], quad[2], t);
    MoveToward(quad[1], quad[3], t);
  }
  if (e < static_cast<float>(i + 1)) {
    // The end inside the same segment: the far edge at its own fraction of the segment.
    const float t = e - static_cast<float>(i);
    // The far edge is rebuilt from the uncut edge i because t counts from there, while quad[0] and
    // quad[1] may have moved already.
    quad[2] = Offset(m_edges[i].a, uvOffset);
    quad[3] = Offset(m_edges[i].b, uvOffset);
    MoveToward(quad[2], Offset(m_edges[i + 1].a, uvOffset), t);
    MoveToward(quad[3], Offset(m_edges[i + 1].b, uvOffset), t);
    Send(quad);
    return;
  }
  Send(quad);
  // The buffer's halves alternate: `older` is the half that holds the edge sent first.
  int lastSent = i + 1;
  int older = 0;
  const int whole = static_cast<int>(std::floor(e));
  while (lastSent < whole) {
    ++lastSent;
    quad[older] = Offset(m_edges[lastSent].a, uvOffset);
    quad[older + 1] = Offset(m_edges[lastSent].b, uvOffset);
    // Flips between 0 and 2, so the edge just written stays as the near side of the next
    // quadrilateral.
    older = 2 - older;
    Send(quad);
  }
  // The remainder past the last whole edge; a `to` of 1 leaves none, as e is then the last edge
  // itself.
  if (e > static_cast<float>(whole) && lastSent + 1 < m_count) {
    const int newer = 2 - older;
    const float t = e - static_cast<float>(whole);
    gxPrimitiveVertex a = quad[newer];
    gxPrimitiveVertex b = quad[newer + 1];
    MoveToward(a, Offset(m_edges[lastSent + 1].a, uvOffset), t);
    MoveToward(b, Offset(m_edges[lastSent + 1].b, uvOffset), t);
    quad[older] = a;
    quad[older + 1] = b;
    Send(quad);
  }
}
