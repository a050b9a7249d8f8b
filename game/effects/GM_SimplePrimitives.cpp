/*
 * Works out the four corners, or the longer strip, of a flat shape in world space and submits it
 * as a triangle strip. Whole-texture shapes go through the device's batcher with the shared
 * texture coordinates; flip-book frames and beams need coordinates of their own and go through a
 * gmPrimitiveRenderer instead. Quads take their axes from an orientation, sprites from the
 * camera's Y and Z axes, and beams from the line and the camera's position. Nothing is kept
 * between calls.
 */
#include "game/effects/GM_SimplePrimitives.h"

#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/UT_Geometry.h"
#include "game/render/GM_PrimitiveRenderer.h"
#include "game/render/GM_RenderingInfo.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"
#include "graphics/device/GX_RenderDeviceTypes.h"

#include <cmath>

const float gmSimplePrimitives::g_textureCoordArray[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};

namespace {

// Below this squared length a beam's side gives no direction.
constexpr float c_minimumSideSquared = 1e-12f;

// The texture rectangle of one frame of a grid.
struct Frame {
  float fu, fv, du, dv;
};

// Frames count along a row first: in a grid of 4 columns and 2 rows, frame 5 is column 1, row 1,
// so its corner is (0.25, 0.5) and its size 0.25 by 0.5. Both counts must be at least 1, which the
// callers check before the divisions here; the frame number itself is not limited to the grid.
Frame FlipBookFrame(int columns, int rows, int frame) {
  const int column = frame % columns;
  const int row = frame / columns;
  const float du = 1.0f / static_cast<float>(columns);
  const float dv = 1.0f / static_cast<float>(rows);
  return {static_cast<float>(column) * du, static_cast<float>(row) * dv, du, dv};
}

gxPrimitiveVertex Vertex(const mlVector3D& p, unsigned int colour, float u, float v) {
  return {p.x, p.y, p.z, colour, u, v};
}

// Four vertices as one strip through the device's batcher; nothing without a device or a batcher.
void DrawBatched(const mlVector3D (&corners)[4], unsigned int colour) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxRenderDevicePrimitive* batcher = device != nullptr ? device->GetPrimitiveRenderer() : nullptr;
  if (batcher == nullptr) return;
  batcher->PrimitiveStartTriStripSet();
  batcher->PrimitiveStartTriStrip();
  for (int i = 0; i < 4; ++i)
    batcher->PrimitiveAddTriStripVertex(corners[i].x, corners[i].y, corners[i].z, colour,
                                        gmSimplePrimitives::g_textureCoordArray[i][0],
                                        gmSimplePrimitives::g_textureCoordArray[i][1]);
  batcher->PrimitiveEndTriStripSet();
}

void DrawStrip(const gxPrimitiveVertex* vertices, int count,
               const gmGenericInterfaceReduced_RenderStateBlock* block = nullptr) {
  if (gxRenderDeviceBase::GetInstance() == nullptr) return;
  const gmPrimitiveRenderer renderer(block);
  renderer(gxRenderPrimitiveType_TriangleStrip, vertices, count);
}

// Gives the quad's two half diagonals, turned into world space. The four corners are then plus and
// minus each of them, so two transforms serve instead of four.
void QuadAxes(const mlQuaternion& orientation, float uSize, float vSize, mlVector3D& a, mlVector3D& b) {
  a = orientation.TransformVector(mlVector3D(vSize * 0.5f, uSize * 0.5f, 0.0f));
  b = orientation.TransformVector(mlVector3D(vSize * 0.5f, -uSize * 0.5f, 0.0f));
}

}  // namespace

void gmSimplePrimitives::DrawQuad(const mlVector3D& position, const mlQuaternion& orientation, float uSize, float vSize,
                                  unsigned int colour) {
  mlVector3D a, b;
  QuadAxes(orientation, uSize, vSize, a, b);
  // The order zigzags so that the strip's two triangles fill the quad, and it must match
  // g_textureCoordArray. With uSize 4 and vSize 2 the local corners are (1, 2), (-1, 2), (1, -2)
  // and (-1, -2).
  const mlVector3D corners[4] = {position + a, position - b, position + b, position - a};
  DrawBatched(corners, colour);
}

void gmSimplePrimitives::DrawAnimatedQuad(const mlVector3D& position, const mlQuaternion& orientation, float uSize,
                                          float vSize, unsigned int colour, int columns, int rows, int frame) {
  if (columns < 1 || rows < 1) return;
  const Frame f = FlipBookFrame(columns, rows, frame);
  mlVector3D a, b;
  QuadAxes(orientation, uSize, vSize, a, b);
  // Same corner order as DrawQuad, but the first pair takes the frame's far v edge (fv + dv),
  // which is what turns the picture over.
  const gxPrimitiveVertex vertices[4] = {
      Vertex(position + a, colour, f.fu, f.fv + f.dv), Vertex(position - b, colour, f.fu + f.du, f.fv + f.dv),
      Vertex(position + b, colour, f.fu, f.fv), Vertex(position - a, colour, f.fu + f.du, f.fv)};
  DrawStrip(vertices, 4);
}

void gmSimplePrimitives::DrawRotatedSprite(const mlVector3D& position, float size, float angle, unsigned int colour) {
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  if (info == nullptr) return;
  const mlVector3D& z = info->GetCameraAxisZ();
  const mlVector3D& y = info->GetCameraAxisY();
  const mlVector3D x1 = utRotatedVectorOnBasisAxes(mlAngleNormalise(angle), z, y) * size;
  // The second axis is the first turned a further quarter circle, so the sprite stays square at
  // every angle.
  const mlVector3D y1 = utRotatedVectorOnBasisAxes(mlAngleNormalise(angle + 1.5707964f), z, y) * size;
  const mlVector3D corners[4] = {position - x1 - y1, position + x1 - y1, position - x1 + y1, position + x1 + y1};
  DrawBatched(corners, colour);
}

void gmSimplePrimitives::DrawLargeAnimatedSprite(const mlVector3D& position, float size, unsigned int colour,
                                                 int columns, int rows, int frame) {
  if (columns < 1 || rows < 1) return;
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  if (info == nullptr) return;
  const Frame f = FlipBookFrame(columns, rows, frame);
  // With no turn to apply, the camera's axes serve directly as the half sides.
  const mlVector3D z = info->GetCameraAxisZ() * size;
  const mlVector3D y = info->GetCameraAxisY() * size;
  const gxPrimitiveVertex vertices[4] = {
      Vertex(position - y - z, colour, f.fu, f.fv + f.dv), Vertex(position + y - z, colour, f.fu + f.du, f.fv + f.dv),
      Vertex(position - y + z, colour, f.fu, f.fv), Vertex(position + y + z, colour, f.fu + f.du, f.fv)};
  DrawStrip(vertices, 4);
}

void gmSimplePrimitives::DrawCylinderSprite(const mlVector3D& from, const mlVector3D& to, float radius,
                                            unsigned int colour,
                                            const gmGenericInterfaceReduced_RenderStateBlock* block, float uStart,
                                            float uScale) {
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  if (info == nullptr) return;
  const mlVector3D d = to - from;
  const float length = std::sqrt(d.MagnitudeSquared());
  // The cross product of the sight line to `from` and the beam is at right angles to both, so a
  // band widened along it shows its face to the camera. Its length depends on distance and angle,
  // so it is scaled to `radius` below.
  const mlVector3D across = mlVectorCross(from - info->GetCameraToWorld().GetTranslation(), d);
  const float acrossSquared = across.MagnitudeSquared();
  // No length, or the line runs through the camera: no side to turn toward it.
  if (!(length > 0.0f) || !(acrossSquared > c_minimumSideSquared)) return;
  const mlVector3D side = across * (radius / std::sqrt(acrossSquared));
  // Two vertices for each cut, and one more cut than segments: 42 at the limit of 20.
  gxPrimitiveVertex vertices[2 * c_maxBeamSegments + 2];
  if (length <= c_beamSegmentLength) {
    vertices[0] = Vertex(from + side, colour, uStart, 0.0f);
    vertices[1] = Vertex(to + side, colour, uStart + uScale, 0.0f);
    vertices[2] = Vertex(from - side, colour, uStart, 1.0f);
    vertices[3] = Vertex(to - side, colour, uStart + uScale, 1.0f);
    DrawStrip(vertices, 4, block);
    return;
  }
  // The division rounds down, so segments come out no shorter than c_beamSegmentLength: a length
  // of 12 gives 2 segments of 6. A length of 150 would give 30, is held to 20, and each is then
  // 7.5 long; without the limit the vertex array would overflow.
  int segments = static_cast<int>(length / c_beamSegmentLength);
  if (segments > c_maxBeamSegments) segments = c_maxBeamSegments;
  const mlVector3D step = d * (1.0f / length) * (length / static_cast<float>(segments));
  // The loop includes the last index, so the strip ends at `to` with u at uStart + uScale.
  for (int i = 0; i <= segments; ++i) {
    const mlVector3D p = from + step * static_cast<float>(i);
    const float u = uStart + (static_cast<float>(i) / static_cast<float>(segments)) * uScale;
    vertices[2 * i] = Vertex(p + side, colour, u, 0.0f);
    vertices[2 * i + 1] = Vertex(p - side, colour, u, 1.0f);
  }
  DrawStrip(vertices, 2 * segments + 2, block);
}
