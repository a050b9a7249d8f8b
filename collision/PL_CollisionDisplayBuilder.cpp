/*
 * Gathers strips in pending arrays and turns them into mesh surfaces under the root. Positions and
 * colours run in parallel, while the index array holds each strip as its length followed by its
 * vertex numbers within the pending set. AddStrip fills the arrays, Close empties them into one
 * surface, and Finish closes what is left before the tree is optimised.
 */
#include "collision/PL_CollisionDisplayBuilder.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/support/QOR_MemoryAllocationContext.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"

namespace {

// Face sets come from the top end of the normal pool.
constexpr int kPoolTopEnd = 32;

}  // namespace

void plCollisionDisplayBuilder::AddStrip(const mlVector3D* positions, const gxColor* colours, int count) {
  // A strip of 4 added to a set of 10 vertices appends 4, 10, 11, 12, 13.
  m_indices.push_back(static_cast<unsigned short>(count));
  for (int i = 0; i < count; ++i) {
    m_indices.push_back(static_cast<unsigned short>(m_positions.size()));
    m_positions.push_back(positions[i]);
    m_colours.push_back(colours[i]);
  }
  // Tested after the whole strip, so no strip is split between sets: 996 + 4 = 1000 stays open,
  // 998 + 4 = 1002 closes. Indices are 16 bits wide, which also bounds the length of a single
  // strip.
  if (static_cast<int>(m_positions.size()) > kVertexSetLimit) Close();
}

void plCollisionDisplayBuilder::AddStrip(const mlVector3D* positions, const gxColor& colour, int count) {
  const std::vector<gxColor> colours(static_cast<std::size_t>(count), colour);
  AddStrip(positions, colours.data(), count);
}

void plCollisionDisplayBuilder::Close() {
  if (m_positions.empty()) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  const int count = static_cast<int>(m_positions.size());
  gxVertexSet* set = device->CreateVertexSet(count, kVertexFormat);
  {
    gxVertexIteratorGroup g(*set, gxVertexSet::kAccessWrite);
    for (int i = 0; i < count; ++i) {
      const auto n = static_cast<std::size_t>(i);
      g.position[i] = m_positions[n];
      gxColor colour = m_colours[n];
      // Counted over the whole set, not per strip. Any three consecutive vertices include exactly
      // one multiple of 3, so each triangle of a strip gets one dark corner wherever the strip
      // starts.
      const bool dark = m_shading != kShadePlain && i % 3 == 0;
      if (dark)
        colour = m_shading == kShadeTriangles ? gxColor(0.0f, 0.0f, 0.0f, 0.0f) : gxColor(0.0f, 0.0f, 0.0f, colour.a);
      // Comes after the darkening, so black vertices become opaque too.
      if (m_shading == kShadeTrianglesOpaque) colour.a = 1.0f;
      if (g.color.IsValid()) g.color[i] = colour;
      if (g.textureCoords.IsValid()) g.textureCoords[i][0].Set(0.0f, 0.0f);
    }
    set->Unlock();
  }
  gxFaceSet* faces = nullptr;
  {
    qorMemoryAllocationContext topEnd(kPoolTopEnd);
    faces = new gxFaceSet(gxFaceSet::kTriangleStrips, m_indices.data(), static_cast<int>(m_indices.size()));
  }
  auto* surface = new gxMeshSurface(set, faces);
  surface->SetParent(m_root, gxSceneNode::kLastChild);
  // Emptying the positions restarts the vertex numbers at 0 for the next set.
  m_indices.clear();
  m_positions.clear();
  m_colours.clear();
}

gxSceneNode* plCollisionDisplayBuilder::Finish(unsigned int flags) {
  Close();
  gxSceneOptimiser::OptimiseTree(m_root, flags);
  gxSceneOptimiser::OptimiseTree(m_root, gxOptimise_TreeBounds);
  return m_root;
}
