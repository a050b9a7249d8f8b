/*
 * Draws collision models through the registered debug drawer, builds display trees for strip and
 * height grid scenes, and turns scene geometry into a collision mesh. Wireframe and solid drawing
 * choose a routine by the model's type and do nothing when no drawer is registered. The display
 * functions feed coloured strips to a builder, which finishes the tree. The mesh path runs in a
 * fixed order: drop slivers, re-strip the node's geometry, gather strip lengths and positions,
 * then construct the model. It changes the node it is given and briefly changes the scene
 * library's strip length limit.
 */
#include "collision/PL_CollisionSceneRender.h"

#include "collision/PL_CollisionDebugDraw.h"
#include "collision/PL_CollisionDisplayBuilder.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBoxGeneric.h"
#include "collision/PL_CollisionModelCylinderGeneric.h"
#include "collision/PL_CollisionModelMeshAxisAligned.h"
#include "collision/PL_CollisionModelMeshGeneric.h"
#include "collision/PL_CollisionSceneHeightGrid.h"
#include "collision/PL_CollisionSceneStrips.h"
#include "collision/PL_CollisionStrip.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/support/QOR_MemoryAllocationContext.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_GenTriStrip.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"

#include <cmath>
#include <cstdint>
#include <vector>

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
// Optimiser flags of the finished display trees: surfaces, normal flags, then tree bounds.
constexpr unsigned int kDisplayOptimiseFlags = 0x2018A;
constexpr unsigned int kNormalsOptimiseFlags = 0x2038A;
// Re-stripping a node's geometry for a mesh model: strips of at most this many vertices.
constexpr unsigned int kRestripOptimiseFlags = 0x12020;
// A strip of 20 vertices holds at most 18 triangles.
constexpr int kRestripLength = 20;
// A triangle is kept for a mesh model when twice its area, in the starting node's scale, exceeds this.
constexpr float kSliverArea = 0.01f;
// Face sets of a re-stripped node come from the top end of the normal pool.
constexpr int kPoolTopEnd = 32;
const gxColor kNormalFlagColour(1.0f, 1.0f, 0.0f, 1.0f);
// The six box faces as corner indices, each one four-vertex strip.
constexpr int kBoxFaces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {1, 5, 3, 7}, {4, 0, 6, 2}, {2, 3, 6, 7}, {4, 5, 0, 1}};

// Sine and cosine of 2 pi i / 10, i = 0 .. 10, filled on first use.
struct plCollisionSceneRender_SineTable {
  plCollisionSceneRender_SineTable() {
    // Eleven entries for ten segments: the last repeats the first angle after a full turn, so a
    // ring closes by reading entry i + 1 without wrapping the index.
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
  // The local static is built on the first call and shared by later ones.
  static const plCollisionSceneRender_SineTable table;
  return table;
}

void plCollisionSceneRender_Cylinder(plCollisionDebugDraw& draw, const plCollisionModelCylinderGeneric& model,
                                     bool capsule) {
  const mlVector3D& c = model.GetCenter();
  const mlVector3D& a = model.GetAxis();
  const float r = model.GetCylinderRadius();
  const mlVector3D h = a * model.GetHalfLength();
  // u and w span the plane across the axis. The cross product with x vanishes when the axis runs
  // along x, so y takes over there. The length tested includes the half length, so a very short
  // cylinder also switches to y, which does no harm unless it lies along y.
  mlVector3D u = mlVectorCross(h, mlVectorX);
  if (u.MagnitudeSquared() < kShortSide) u = mlVectorCross(h, mlVectorY);
  // w is taken from u before u is normalised; both are then brought to length r, so that rim gives
  // points on a circle of the model's radius.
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
    // The cap is drawn from the rim through a middle ring to the pole. The ring lies 0.7 r
    // outwards and 0.7 r along the axis, about 0.99 r from the cap's centre, so it sits almost on
    // the sphere. This needs an axis of unit length.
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
    // A strip with fewer than two vertices has no edge to draw.
    if (length < 2) continue;
    draw.RenderLine(mesh.GetVertex(s, 0), mesh.GetVertex(s, 1));
    // Linking a vertex to the two before it draws each edge of the strip once: 5 vertices give 1 +
    // 2 * 3 = 7 lines around 3 triangles.
    for (int k = 2; k < length; ++k) {
      draw.RenderLine(mesh.GetVertex(s, k), mesh.GetVertex(s, k - 1));
      draw.RenderLine(mesh.GetVertex(s, k), mesh.GetVertex(s, k - 2));
    }
    for (int k = 0; k + 2 < length; ++k) {
      const mlVector3D p0 = mesh.GetVertex(s, k), p1 = mesh.GetVertex(s, k + 1), p2 = mesh.GetVertex(s, k + 2);
      // The third corner comes first in the cross product, so the normal points to the side from
      // which an even triangle appears clockwise.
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
  // Components are expected in 0 to 1 and are cut, not rounded: 0.5 becomes 127. The mask would
  // wrap a larger value instead of limiting it. Opaque half red, (0.5, 0, 0, 1), packs to
  // 0xFF7F0000.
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
  // The first corner is repeated as the fifth, so four lines between neighbours close the
  // rectangle.
  const mlVector3D rectangle[5] = {mlVector3D(xMin, yMin, z), mlVector3D(xMin, yMax, z), mlVector3D(xMax, yMax, z),
                                   mlVector3D(xMax, yMin, z), mlVector3D(xMin, yMin, z)};
  draw->SetColor(kExtentsColour);
  for (int i = 0; i < 4; ++i) draw->RenderLine(rectangle[i], rectangle[i + 1]);
  // The drawer keeps its colour between calls, so the model's colour has to be set after the red
  // rectangle; it remains set on return.
  draw->SetColor(colour);
  // The type value alone decides the casts below, so a new type must be listed only with a class
  // that it really derives from.
  switch (model.GetType()) {
    case plCollisionModel::kTypeBox:
    case plCollisionModel::kTypeBoxAA: {
      const auto& box = static_cast<const plCollisionModelBoxGeneric&>(model);
      for (int i = 0; i < 8; ++i) {
        // Corner numbers are three bits, one for each box direction. Joining a corner to the one
        // with a clear bit set draws the 12 edges once: corner 0 goes to 1, 2 and 4, and corner 7
        // starts none.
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
      // A type without its own case is shown as a sphere from its centre and radius.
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
    draw->BeginSolid();
    for (const auto& face : kBoxFaces) {
      // The corners stay in strip order, zigzag and not around the rim. Face {0, 1, 2, 3} has its
      // two triangles on 0, 1, 2 and 1, 2, 3.
      const mlVector3D corners[4] = {box.GetPoint(face[0]), box.GetPoint(face[1]), box.GetPoint(face[2]),
                                     box.GetPoint(face[3])};
      draw->RenderQuad(corners, packed);
    }
    draw->EndSolid();
    return;
  }
  // These types keep the caller's colour in wireframe; the remaining ones fall back to the
  // default.
  const bool ownColour = type == plCollisionModel::kTypeMesh || type == plCollisionModel::kTypeMeshAxisAligned ||
                         type == plCollisionModel::kTypeCylinder || type == plCollisionModel::kTypeCapsule;
  plRenderCollisionModel_AsWireFrame(model, ownColour ? colour : plColor_DefaultWireFrame);
}

void* plCollisionSceneStrips::CreateDisplay() {
  auto* root = new gxSceneNode;
  root->SetName("plCollisionSceneStrips");
  plCollisionDisplayBuilder builder(root, plCollisionDisplayBuilder::kShadeTrianglesOpaque);
  std::vector<mlVector3D> positions;
  for (int s = 0; s < GetStripCount(); ++s) {
    const plCollisionStrip& strip = GetStrip(s);
    const plCollisionMaterial* material = strip.GetMaterial();
    // A strip without a material is shown in white.
    const mlVector3D shade = material != nullptr ? material->displayColour : mlVector3D(1.0f, 1.0f, 1.0f);
    // The position buffer is reused from strip to strip, so it must be emptied before the next one
    // is gathered.
    positions.clear();
    for (int i = 0; i < strip.GetStripLength(); ++i) positions.push_back(strip.GetPosition(i));
    builder.AddStrip(positions.data(), gxColor(shade.x, shade.y, shade.z, 1.0f), strip.GetStripLength());
  }
  return builder.Finish(kDisplayOptimiseFlags);
}

void* plCollisionSceneStrips::CreateDisplayNormals() {
  auto* root = new gxSceneNode;
  plCollisionDisplayBuilder builder(root, plCollisionDisplayBuilder::kShadePlain);
  for (int s = 0; s < GetStripCount(); ++s) {
    const plCollisionStrip& strip = GetStrip(s);
    // The condition k + 2 < length visits one triangle for each vertex after the second, and none
    // in a strip shorter than three.
    for (int k = 0; k + 2 < strip.GetStripLength(); ++k) {
      const mlVector3D a = strip.GetPosition(k), b = strip.GetPosition(k + 1), c = strip.GetPosition(k + 2);
      const mlVector3D m = (a + b + c) * (1.0f / 3.0f);
      // e runs along the first edge at a tenth of its length, and n is scaled to match it below.
      // As e lies in the triangle's plane, the flag is a right-angled triangle standing on the
      // centroid, with two equal sides.
      const mlVector3D e = (b - a) * kNormalLength;
      mlVector3D n = mlVectorCross(c - a, b - a);
      n.NormaliseSafe();
      n *= e.Magnitude();
      // Odd triangles of a strip wind the other way.
      if (k & 1) n *= -1.0f;
      const mlVector3D flag[3] = {m + e, m, m + n};
      builder.AddStrip(flag, kNormalFlagColour, 3);
    }
  }
  return builder.Finish(kNormalsOptimiseFlags);
}

void* plCollisionSceneHeightGrid::CreateDisplay() {
  auto* root = new gxSceneNode;
  root->SetName("plCollisionSceneHeightGrid");
  plCollisionDisplayBuilder builder(root, plCollisionDisplayBuilder::kShadeTriangles);
  std::vector<mlVector3D> column;
  // A column lies between points i and i + 1, so the loop ends one short of the point count; a
  // grid with fewer than two points along x adds no column.
  for (int i = 0; i + 1 < m_pointCountX; ++i) {
    const float x0 = m_minCorner.x + m_patchSize.x * static_cast<float>(i);
    const float x1 = m_minCorner.x + m_patchSize.x * static_cast<float>(i + 1);
    column.clear();
    for (int j = 0; j < m_pointCountY; ++j) {
      const float y = m_minCorner.y + m_patchSize.y * static_cast<float>(j);
      // Alternating between the two sides makes the strip split its patches from p10 to p01, the
      // same diagonal the height and sweep queries use. Swapping these two lines would show a
      // surface different from the one tested. With 5 points along y a column has 10 vertices and
      // 8 triangles.
      column.emplace_back(x0, y, GetPoint(i, j));
      column.emplace_back(x1, y, GetPoint(i + 1, j));
    }
    builder.AddStrip(column.data(), gxColorWhite, static_cast<int>(column.size()));
    builder.Close();
  }
  return builder.Finish(kDisplayOptimiseFlags);
}

void plCollisionSceneHeightGrid::Render() {}

namespace {

// Every mesh surface of the tree below `node`, the node included, in depth-first order.
template <typename Visit>
void plCollisionSceneRender_ForEachMesh(gxSceneNode* node, Visit&& visit) {
  // The next node is looked up from the current one after the visit, so a visitor must not delete
  // the node it is given.
  for (gxSceneNode* at = node; at != nullptr; at = gxSceneUtil::GetNextInTreeTraversal(node, at, false)) {
    if (auto* mesh = dynamic_cast<gxMeshSurface*>(at)) visit(*mesh);
  }
}

// Drops the slivers of every mesh under the node and leaves its elements as triangle lists.
void DeStripScene(gxSceneNode* node) {
  plCollisionSceneRender_ForEachMesh(node, [node](gxMeshSurface& mesh) {
    gxVertexSet* set = mesh.GetVertexSet();
    // A mesh without vertices is left before the vertex set is opened, so this return has no
    // Unlock to match.
    if (set == nullptr) return;
    mlTransform toNode;
    gxSceneUtil::BuildTransform(toNode, &mesh, node);
    const float scale = toNode.GetScale();
    gxVertexIteratorGroup g(*set, gxVertexSet::kAccessRead);
    for (int e = mesh.GetElementCount() - 1; e >= 0; --e) {
      gxMeshElement& element = mesh.GetElement(e);
      gxFaceSet* faces = element.GetFaceSet();
      if (faces == nullptr) continue;
      // The triangles are read out as plain index triples, three for each triangle, whatever
      // primitive type the face set had.
      std::vector<int> triangles(static_cast<std::size_t>(faces->GetTriangleCount()) * 3);
      faces->GetTriangleIndexArray(triangles.data());
      std::vector<unsigned short> kept;
      for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const mlVector3D& a = g.position[triangles[t]];
        const mlVector3D& b = g.position[triangles[t + 1]];
        const mlVector3D& c = g.position[triangles[t + 2]];
        if (mlVectorCross(c - a, b - a).Magnitude() * scale <= kSliverArea) continue;
        // The indices are narrowed to 16 bits, the width in which face sets store them. The
        // vertices stay in place, so those of dropped triangles simply go unreferenced.
        for (std::size_t k = 0; k < 3; ++k) kept.push_back(static_cast<unsigned short>(triangles[t + k]));
      }
      gxFaceSet* list = nullptr;
      {
        // The inner scope limits the memory context to the new face set; the vectors around it are
        // allocated outside it.
        qorMemoryAllocationContext topEnd(kPoolTopEnd);
        list = new gxFaceSet(gxFaceSet::kTriangleList, kept.data(), static_cast<int>(kept.size()));
      }
      // The element is given its new list before the old face set is deleted, so it does not point
      // to freed memory. The list may be empty if the whole element was slivers.
      element.SetFaceSet(list);
      delete faces;
    }
    set->Unlock();
  });
}

// The strips of every mesh under the node, re-stripped short, as lengths and positions in the node's space.
void GetStrips(std::vector<int>& lengths, std::vector<mlVector3D>& points, gxSceneNode* node) {
  // Slivers have to go before the optimiser runs, because the strips it builds are the ones
  // gathered below.
  DeStripScene(node);
  // The strip length limit is the whole scene library's: put back what was there.
  const int savedStripLength = g_maxStripLen;
  g_maxStripLen = kRestripLength;
  gxSceneOptimiser::OptimiseTree(node, kRestripOptimiseFlags);
  g_maxStripLen = savedStripLength;
  // The tree is walked afresh after the optimiser has run, so the meshes visited are those it left
  // behind.
  plCollisionSceneRender_ForEachMesh(node, [&](gxMeshSurface& mesh) {
    gxVertexSet* set = mesh.GetVertexSet();
    if (set == nullptr) return;
    gxVertexIteratorGroup g(*set, gxVertexSet::kAccessReadWrite);
    mlTransform toNode;
    gxSceneUtil::BuildTransform(toNode, &mesh, node);
    const mlMatrix3x4& matrix = toNode.GetMatrix();
    for (int e = 0; e < mesh.GetElementCount(); ++e) {
      const gxFaceSet* faces = mesh.GetElement(e).GetFaceSet();
      // Only strips follow the layout read below, a count and then that many indices; other
      // primitive types are passed over.
      if (faces == nullptr || faces->GetPrimitiveType() != gxFaceSet::kTriangleStrips) continue;
      const unsigned short* run = faces->GetIndices();
      const unsigned short* end = run + faces->GetIndexCount();
      while (run < end) {
        // The data 4, 0, 1, 2, 3, 3, 4, 5, 6 gives lengths 4 and 3 and seven points. Points of
        // successive strips follow one another without gaps, so the lengths alone tell where a
        // strip starts.
        const int count = *run++;
        lengths.push_back(count);
        // Positions are stored in their mesh's own space; the matrix brings them into the space of
        // the starting node, so strips of different meshes fit together.
        for (int k = 0; k < count && run < end; ++k) points.push_back(matrix.TransformPoint(g.position[*run++]));
      }
    }
    set->Unlock();
  });
}

}  // namespace

plCollisionModelMeshAxisAligned* plCreateCollisionModelMeshAxisAligned(gxSceneNode* node) {
  std::vector<int> lengths;
  std::vector<mlVector3D> points;
  GetStrips(lengths, points, node);
  // The node's geometry has already been changed by this point, even when null is returned.
  if (lengths.empty()) return nullptr;
  // The caller receives a model made with new. Both arrays are local and end with this function.
  return new plCollisionModelMeshAxisAligned(static_cast<int>(lengths.size()), lengths.data(), points.data());
}
