#include "collision/PL_CollisionSceneRender.h"

#include "collision/PL_CollisionDebugDraw.h"
#include "collision/PL_CollisionModelBoxGeneric.h"
#include "collision/PL_CollisionModelCylinderGeneric.h"
#include "collision/PL_CollisionModelMeshGeneric.h"
#include "foundation/maths/ML_Scalar.h"

#include <cmath>
#include <cstdint>

// Colours in the device's order alpha, red, green, blue; the constructor takes red, green, blue, alpha.
const gxColor c_heightMapColor(0.8f, 0.8f, 0.4f, 1.0f);
const gxColor c_faceColor(0.2f, 0.6f, 0.8f, 1.0f);
const gxColor c_normalsColor(0.9f, 0.1f, 0.1f, 0.4f);
const gxColor c_edgeColor(0.8f, 0.5f, 0.8f, 0.4f);
const gxColor plColor_DefaultWireFrame(0.88f, 0.68f, 0.29f, 1.0f);
const gxColor plColor_DefaultSolidGeo(0.2f, 0.2f, 0.8f, 0.8f);

namespace {

const gxColor kExtentsColour(1.0f, 0.0f, 0.0f, 1.0f);
// Cylinders and capsules are drawn with this many segments.
constexpr int kRenderSegments = 10;
// Below this squared length the first side vector is taken across y instead of x.
constexpr float kShortSide = 1e-4f;
// The capsule cap's middle ring, as a share of the radius.
constexpr float kCapRing = 0.7f;
// A mesh triangle's normal line, as a share of its first edge.
constexpr float kNormalLength = 0.1f;
// The six box faces as corner indices, each one four-vertex strip.
constexpr int kBoxFaces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {1, 5, 3, 7}, {4, 0, 6, 2}, {2, 3, 6, 7}, {4, 5, 0, 1}};

// Sine and cosine of 2 pi i / 10, i = 0 .. 10, filled on first use.
struct plCollisionSceneRender_SineTable {
  plCollisionSceneRender_SineTable() {
    for (int i = 0; i <= kRenderSegments; ++i) {
      const float angle = mlTwoPi * static_cast<float>(i) / kRenderSegments;
      sine[i] = std::sin(angle);
      cosine[i] = std::cos(angle);
    }
  }
  float sine[kRenderSegments + 1];
  float cosine[kRenderSegments + 1];
};

const plCollisionSceneRender_SineTable& plCollisionSceneRender_Table() {
  static const plCollisionSceneRender_SineTable table;
  return table;
}

void plCollisionSceneRender_Cylinder(plCollisionDebugDraw& draw, const plCollisionModelCylinderGeneric& model,
                                     bool capsule) {
  const mlVector3D& c = model.GetCenter();
  const mlVector3D& a = model.GetAxis();
  const float r = model.GetCylinderRadius();
  const mlVector3D h = a * model.GetHalfLength();
  mlVector3D u = mlVectorCross(h, mlVectorX);
  if (u.MagnitudeSquared() < kShortSide) u = mlVectorCross(h, mlVectorY);
  mlVector3D w = mlVectorCross(u, h);
  u.NormaliseSafe();
  w.NormaliseSafe();
  u *= r;
  w *= r;
  const plCollisionSceneRender_SineTable& table = plCollisionSceneRender_Table();
  const auto rim = [&](int i) { return u * table.sine[i] + w * table.cosine[i]; };
  const mlVector3D top = c + h;
  const mlVector3D bottom = c - h;
  for (int i = 0; i < kRenderSegments; ++i) {
    const mlVector3D ri = rim(i);
    const mlVector3D next = rim(i + 1);
    draw.RenderLine(top + ri, bottom + ri);
    draw.RenderLine(top + ri, top + next);
    draw.RenderLine(bottom + ri, bottom + next);
    if (!capsule) {
      draw.RenderLine(top, top + ri);
      draw.RenderLine(bottom, bottom + ri);
      continue;
    }
    const mlVector3D lift = a * r;
    draw.RenderLine(top + ri, top + ri * kCapRing + lift * kCapRing);
    draw.RenderLine(top + ri * kCapRing + lift * kCapRing, top + lift);
    draw.RenderLine(bottom + ri, bottom + ri * kCapRing - lift * kCapRing);
    draw.RenderLine(bottom + ri * kCapRing - lift * kCapRing, bottom - lift);
  }
}

void plCollisionSceneRender_Mesh(plCollisionDebugDraw& draw, const plCollisionModelMeshGeneric& mesh) {
  for (int s = 0; s < mesh.GetStripCount(); ++s) {
    const int length = mesh.GetStripLength(s);
    if (length < 2) continue;
    draw.RenderLine(mesh.GetVertex(s, 0), mesh.GetVertex(s, 1));
    for (int k = 2; k < length; ++k) {
      draw.RenderLine(mesh.GetVertex(s, k), mesh.GetVertex(s, k - 1));
      draw.RenderLine(mesh.GetVertex(s, k), mesh.GetVertex(s, k - 2));
    }
    for (int k = 0; k + 2 < length; ++k) {
      const mlVector3D p0 = mesh.GetVertex(s, k), p1 = mesh.GetVertex(s, k + 1), p2 = mesh.GetVertex(s, k + 2);
      mlVector3D n = mlVectorCross(p2 - p0, p1 - p0);
      n.NormaliseSafe();
      // Odd triangles of a strip wind the other way.
      if (k & 1) n *= -1.0f;
      const mlVector3D centroid = (p0 + p1 + p2) * (1.0f / 3.0f);
      draw.RenderLine(centroid, centroid + n * ((p1 - p0).Magnitude() * kNormalLength));
    }
  }
}

std::uint32_t plCollisionSceneRender_Pack(const gxColor& colour) {
  const auto byte = [](float v) { return static_cast<std::uint32_t>(static_cast<int>(v * 255.0f)) & 0xFFu; };
  return byte(colour.a) << 24 | byte(colour.r) << 16 | byte(colour.g) << 8 | byte(colour.b);
}

}  // namespace

void plCollisionSceneRender_SetWireFrameColor(const gxColor& colour) {
  if (plCollisionDebugDraw::s_instance != nullptr) plCollisionDebugDraw::s_instance->SetColor(colour);
}

void plRenderCollisionModel_AsWireFrame(const plCollisionModel& model, const gxColor& colour) {
  plCollisionDebugDraw* draw = plCollisionDebugDraw::s_instance;
  if (draw == nullptr) return;
  float xMin, xMax, yMin, yMax;
  model.GetExtents(xMin, xMax, yMin, yMax);
  const float z = model.GetCenter().z;
  const mlVector3D rectangle[5] = {mlVector3D(xMin, yMin, z), mlVector3D(xMin, yMax, z), mlVector3D(xMax, yMax, z),
                                   mlVector3D(xMax, yMin, z), mlVector3D(xMin, yMin, z)};
  draw->SetColor(kExtentsColour);
  for (int i = 0; i < 4; ++i) draw->RenderLine(rectangle[i], rectangle[i + 1]);
  draw->SetColor(colour);
  switch (model.GetType()) {
    case plCollisionModel::kTypeBox:
    case plCollisionModel::kTypeBoxAA: {
      const auto& box = static_cast<const plCollisionModelBoxGeneric&>(model);
      for (int i = 0; i < 8; ++i) {
        for (const int bit : {1, 2, 4}) {
          if ((i & bit) == 0) draw->RenderLine(box.GetPoint(i), box.GetPoint(i | bit));
        }
      }
      break;
    }
    case plCollisionModel::kTypeCylinder:
    case plCollisionModel::kTypeCapsule:
      plCollisionSceneRender_Cylinder(*draw, static_cast<const plCollisionModelCylinderGeneric&>(model),
                                      model.GetType() == plCollisionModel::kTypeCapsule);
      break;
    case plCollisionModel::kTypeMesh:
    case plCollisionModel::kTypeMeshAxisAligned:
      plCollisionSceneRender_Mesh(*draw, static_cast<const plCollisionModelMeshGeneric&>(model));
      break;
    default:
      draw->RenderSphere(model.GetCenter(), model.GetRadius(), 4, 4, 4);
      break;
  }
}

void plRenderCollisionModel_AsSolidGeo(const plCollisionModel& model, const gxColor& colour) {
  plCollisionDebugDraw* draw = plCollisionDebugDraw::s_instance;
  if (draw == nullptr) return;
  const int type = model.GetType();
  if (type == plCollisionModel::kTypeBox || type == plCollisionModel::kTypeBoxAA) {
    const auto& box = static_cast<const plCollisionModelBoxGeneric&>(model);
    const std::uint32_t packed = plCollisionSceneRender_Pack(colour);
    for (const auto& face : kBoxFaces) {
      const mlVector3D corners[4] = {box.GetPoint(face[0]), box.GetPoint(face[1]), box.GetPoint(face[2]),
                                     box.GetPoint(face[3])};
      draw->RenderQuad(corners, packed);
    }
    return;
  }
  const bool ownColour = type == plCollisionModel::kTypeMesh || type == plCollisionModel::kTypeMeshAxisAligned ||
                         type == plCollisionModel::kTypeCylinder || type == plCollisionModel::kTypeCapsule;
  plRenderCollisionModel_AsWireFrame(model, ownColour ? colour : plColor_DefaultWireFrame);
}
