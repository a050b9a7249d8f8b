// The optimisation of a loaded mesh surface: merging elements, bounds, texture coordinates, duplicate
// vertices, strips, device geometry and state blocks, and dropping what drawing no longer needs.
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_MemoryAllocationContext.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"
#include "graphics/scene/GX_VertexTolerances.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The option flags of the mesh's own passes.
constexpr unsigned int kOptimiseBuildGeometry = 0x2;
constexpr unsigned int kOptimiseBounds = 0x8;
constexpr unsigned int kOptimiseFaceSets = 0x20;
constexpr unsigned int kOptimiseReduceVertices = 0x40;
constexpr unsigned int kOptimiseDiscardFaceSets = 0x80;
constexpr unsigned int kOptimiseDiscardVertexSet = 0x100;
constexpr unsigned int kOptimiseBuildStateBlocks = 0x200;
constexpr unsigned int kOptimiseDiscardGeometry = 0x800;
constexpr unsigned int kOptimiseDiscardStateBlocks = 0x1000;
constexpr unsigned int kOptimiseStrips = 0x2000;
// This bit works in reverse: while it is clear, the second argument of gxFaceSet::Optimise is
// true.
constexpr unsigned int kOptimiseNoSecondOption = 0x10000;
constexpr unsigned int kOptimiseDiscardSurfaces = 0x20000;
constexpr unsigned int kOptimiseTextureCoords = 0x40000;
constexpr unsigned int kOptimiseBoundsWhenNotSphere = 0x80000;
constexpr unsigned int kOptimiseMergeElements = 0x08000000;
constexpr unsigned int kOptimiseStateChanges = 0x10000000;
// Vertices closer than this share a position in the position map (bit pattern 0x38D1B717).
constexpr float kPositionMapTolerance = 0.0001f;
constexpr float kTextureSpanStart = 3.4028235e37f;
constexpr int kMergedFaceSetPoolSet = 32;

// Elements match only if both have surface properties and these compare equal by value. Two face
// sets must also agree in primitive type, because MergeFaceSet joins their indices under the first
// one's type.
bool ElementsCanMerge(const gxMeshElement& a, const gxMeshElement& b) {
  if (a.GetFaceSet() && b.GetFaceSet() && a.GetFaceSet()->GetPrimitiveType() != b.GetFaceSet()->GetPrimitiveType())
    return false;
  return a.GetSurfaceProperties() && b.GetSurfaceProperties() && *a.GetSurfaceProperties() == *b.GetSurfaceProperties();
}

float SquaredDistance(const mlVector3D& a, const mlVector3D& b) {
  const mlVector3D d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

bool g_gxInternal_allowDeletionOfVertexSetsAndFaceSets = true;
int g_glintorInternal_currentOptimisationMeshElementIndex = 0;

// Runs the passes picked by info.flags in a fixed order, since later passes rely on earlier ones
// and data may be dropped only after its last use. Merging compares surface properties and joins
// face sets, and the element pass is handed the vertex set, so the discards come at the end. What
// the elements report is gathered locally and added to info.description once.
void gxMeshSurface::Optimise(gxSceneOptimiserInfo& info) {
  const unsigned int flags = info.flags;
  gxGeometryDescription description;
  gxGeometryDescriptionReset(description);
  if (flags & kOptimiseMergeElements) OptimiseElements();
  if (m_vertexSet &&
      ((flags & kOptimiseBounds) || ((flags & kOptimiseBoundsWhenNotSphere) && !GetBoundingVolume().IsSphere())))
    UpdateBoundingVolume();
  gxSceneNode::Optimise(info);
  if (flags & kOptimiseTextureCoords) OptimiseTextureCoords();
  // Must come before the position map below, which is sized and numbered by the vertex set that
  // this call replaces.
  if ((flags & kOptimiseReduceVertices) && m_vertexSet) ReduceVertexSet(nullptr);
  if (flags & kOptimiseFaceSets) {
    std::vector<int> map;
    if (m_vertexSet && m_vertexSet->GetVertexCount() > 0) {
      map.resize(static_cast<std::size_t>(m_vertexSet->GetVertexCount()));
      BuildVertexPositionMap(map.data());
    }
    for (int i = 0; i < m_elementCount;) {
      gxMeshElement& element = GetElement(i);
      gxFaceSet* faceSet = element.GetFaceSet();
      if ((element.GetAttributes() & gxMeshElement::kKeepFaceSet) || faceSet == nullptr) {
        ++i;
        continue;
      }
      faceSet->Optimise(flags & kOptimiseStrips, !(flags & kOptimiseNoSecondOption),
                        map.empty() ? nullptr : map.data());
      // A face set left with no indices takes its element with it. DeleteElement closes the gap,
      // so i already stands for the following element and must not advance.
      if (faceSet->GetIndexCount() == 0) {
        DeleteElement(i);
      } else {
        ++i;
      }
    }
  }
  if (flags &
      (kOptimiseBuildGeometry | kOptimiseBuildStateBlocks | kOptimiseDiscardGeometry | kOptimiseDiscardStateBlocks)) {
    for (int i = 0; i < m_elementCount; ++i) {
      g_glintorInternal_currentOptimisationMeshElementIndex = i;
      GetElement(i).Optimise(m_vertexSet, info, *this);
      gxGeometryDescriptionAccumulate(description, GetElement(i).GetDescription());
    }
    // Waits for the loop to finish because it compares neighbouring elements, which need their
    // blocks in place first.
    if (flags & kOptimiseBuildStateBlocks) OptimiseStateChanges();
  }
  if (flags & kOptimiseStateChanges) OptimiseStateChanges();
  if ((flags & kOptimiseDiscardFaceSets) && g_gxInternal_allowDeletionOfVertexSetsAndFaceSets) {
    for (gxMeshElement* element : m_elements) {
      if (!(element->GetAttributes() & gxMeshElement::kKeepFaceSet)) element->DeleteFaceSet();
    }
  }
  if (flags & kOptimiseDiscardSurfaces) {
    for (gxMeshElement* element : m_elements) {
      if (element->GetAttributes() & gxMeshElement::kKeepSurfaceProperties) continue;
      // Unless the global override is on, surface properties go only when the element has a
      // current state block; otherwise it would be left with neither.
      if (element->GetCurrentRenderStateBlock() || g_hackAllowNoRenderState) element->DeleteSurfaceProperties();
    }
  }
  if ((flags & kOptimiseDiscardVertexSet) && g_gxInternal_allowDeletionOfVertexSetsAndFaceSets &&
      !(m_meshAttributes & kMeshKeepVertexSet))
    SetVertexSet(nullptr);
  gxGeometryDescriptionAccumulate(info.description, description);
}

// Returns a new face set, owned by the caller, holding a's indices followed by b's. They are
// copied unchanged, so both must refer to the same vertex set: 6 and 9 indices give 15, with b's
// first at position 6.
gxFaceSet* gxMeshSurface::MergeFaceSet(const gxFaceSet* a, const gxFaceSet* b) {
  const int countA = a->GetIndexCount();
  const int countB = b->GetIndexCount();
  std::vector<unsigned short> indices(static_cast<std::size_t>(countA + countB));
  if (countA > 0)
    std::memcpy(indices.data(), a->GetIndices(), sizeof(unsigned short) * static_cast<std::size_t>(countA));
  if (countB > 0)
    std::memcpy(indices.data() + countA, b->GetIndices(), sizeof(unsigned short) * static_cast<std::size_t>(countB));
  qorMemoryAllocationContext context(kMergedFaceSetPoolSet);
  return new gxFaceSet(a->GetPrimitiveType(), indices.data(), countA + countB);
}

// Compares all pairs, not just neighbours, folding the later element into the earlier: A, B, A
// becomes A, B. Both indices run downwards, because deleting k shifts only elements that j has
// already been compared with, so none is skipped. With detail levels, pairs come only from within
// one level.
void gxMeshSurface::OptimiseElements() {
  auto merge = [&](int j, int k) {
    gxMeshElement& into = GetElement(j);
    const gxMeshElement& from = GetElement(k);
    if (into.GetFaceSet() && from.GetFaceSet()) {
      // The merged set is built from the indices that DeleteFaceSet discards, so it has to exist
      // first.
      gxFaceSet* merged = MergeFaceSet(into.GetFaceSet(), from.GetFaceSet());
      into.DeleteFaceSet();
      into.SetFaceSet(merged);
    }
    DeleteElement(k);
  };
  if (m_levelOfDetail) {
    for (int l = 0; l < m_levelOfDetail->levelCount; ++l) {
      for (int j = m_levelOfDetail->lastElement[l] - 1; j >= m_levelOfDetail->firstElement[l]; --j) {
        // lastElement is inclusive and is read afresh for every j, since DeleteElement adjusts the
        // levels as elements go.
        for (int k = m_levelOfDetail->lastElement[l]; k > j; --k) {
          if (ElementsCanMerge(GetElement(j), GetElement(k))) merge(j, k);
        }
      }
    }
    return;
  }
  for (int j = m_elementCount - 2; j >= 0; --j) {
    for (int k = m_elementCount - 1; k > j; --k) {
      if (ElementsCanMerge(GetElement(j), GetElement(k))) merge(j, k);
    }
  }
}

// Drops an element's current state block when OptimiseStateBlock returns false for it and the
// block before it. Running from the end keeps the earlier block of each pair available: block 2 is
// tested against 1 before 1 is tested against 0. Going forwards, dropping block 1 would leave 2
// with nothing to be compared with.
void gxMeshSurface::OptimiseStateChanges() {
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxMeshSurface::OptimiseStateChanges");
  for (int i = m_elementCount - 2; i >= 0; --i) {
    void* a = GetElement(i).GetCurrentRenderStateBlock();
    gxMeshElement& next = GetElement(i + 1);
    void* b = next.GetCurrentRenderStateBlock();
    // An element in a detail level may be the first one drawn, so the element before it cannot be
    // relied on to have set any state.
    if (a == nullptr || b == nullptr || (next.GetAttributes() & gxMeshElement::kInDetailLevel)) continue;
    if (device.OptimiseStateBlock(a, b)) continue;
    // The block is deleted once, here; the slot only forgets it.
    const bool owns = next.GetAttributes() & gxMeshElement::kOwnsStateBlocks;
    device.DeleteStateBlock(b);
    // Cleared only while the slot is emptied and restored below, because the element may still own
    // the blocks in its other slots.
    next.SetAttribute(gxMeshElement::kOwnsStateBlocks, false);
    const int savedIndex = gxMeshElement::s_activeRenderStateBlockIndex;
    // The shared index is clamped to this element's blocks for the call and then put back: 3
    // becomes 1 for an element with two blocks.
    gxMeshElement::s_activeRenderStateBlockIndex =
        std::min(std::max(savedIndex, 0), next.GetRenderStateBlockCount() - 1);
    next.SetRenderStateBlock(nullptr);
    gxMeshElement::s_activeRenderStateBlockIndex = savedIndex;
    next.SetAttribute(gxMeshElement::kOwnsStateBlocks, owns);
  }
}

// Moves each stage's coordinates towards zero by an even whole number. The elements share the
// vertices, so a single surface whose clamp value is 2 or 3 holds u still for the whole set, and 1
// or 3 does the same for v; a shift would change what a clamped axis shows.
void gxMeshSurface::OptimiseTextureCoords() {
  bool moveU = true, moveV = true;
  for (const gxMeshElement* element : m_elements) {
    const gxSurfaceProperties* surface = element->GetSurfaceProperties();
    if (surface == nullptr) continue;
    const int clamp = surface->GetRenderStateGroup(0).GetTextureClamp();
    if (clamp == 2 || clamp == 3) moveU = false;
    if (clamp == 1 || clamp == 3) moveV = false;
  }
  if (!moveU && !moveV) return;
  if (m_vertexSet == nullptr || !(m_vertexSet->GetAttributes() & gxVertexSet::kTextureCoords)) return;
  const int count = m_vertexSet->GetVertexCount();
  gxVertexIterator<gxVertexSet::TextureCoords> coords;
  m_vertexSet->LockTextureCoords(gxVertexSet::kAccessReadWrite, 0, count - 1, coords);
  const int stages = m_vertexSet->GetTextureStageCount();
  for (int stage = 0; stage < stages && coords.IsValid(); ++stage) {
    float minU = kTextureSpanStart, maxU = -kTextureSpanStart, minV = kTextureSpanStart, maxV = -kTextureSpanStart;
    for (int i = 0; i < count; ++i) {
      const mlVector2D& uv = coords[i][stage];
      minU = std::min(minU, uv.x);
      maxU = std::max(maxU, uv.x);
      minV = std::min(minV, uv.y);
      maxV = std::max(maxV, uv.y);
    }
    // Even whole shifts: wrapped and mirrored texturing look the same afterwards.
    const float shiftU = 2.0f * std::trunc((minU + maxU) / 4.0f);
    // The middle of the span is halved, cut towards zero and doubled. A span of 5 to 6 gives 11 /
    // 4 = 2.75, then 2, so the shift is 4 and the span becomes 1 to 2.
    const float shiftV = 2.0f * std::trunc((minV + maxV) / 4.0f);
    for (int i = 0; i < count; ++i) {
      mlVector2D& uv = coords[i][stage];
      if (moveU) uv.x -= shiftU;
      if (moveV) uv.y -= shiftV;
    }
  }
  m_vertexSet->Unlock();
}

// Maps each vertex to the lowest-numbered earlier vertex that matches it, or to itself, so map[i]
// never exceeds i. Matches are direct and not followed further: with positions 0, 0.00008 and
// 0.00016 on a line, vertex 1 maps to 0 and vertex 2 to 1. The time grows with the square of the
// vertex count.
void gxMeshSurface::BuildVertexPositionMap(int* map) {
  if (map == nullptr || m_vertexSet == nullptr || m_vertexSet->GetVertexCount() == 0) return;
  const int count = m_vertexSet->GetVertexCount();
  const std::vector<mlVector3D> positions = CopyPositions(gxVertexSet::kAccessReadWrite);
  gxVertexTolerances tolerances;
  const float position = tolerances.position;
  // Opens every tolerance, so that a subclass comparing its own data is held only to the position
  // limit, which is saved first because this call overwrites it too.
  tolerances.SetAllToMaximum();
  tolerances.position = position;
  const float limit = kPositionMapTolerance * kPositionMapTolerance;
  for (int i = 0; i < count; ++i) {
    map[i] = i;
    for (int j = 0; j < i; ++j) {
      if (SquaredDistance(positions[static_cast<std::size_t>(i)], positions[static_cast<std::size_t>(j)]) <= limit &&
          IsExtendedVertexDataEqual(i, j, tolerances)) {
        map[i] = j;
        break;
      }
    }
  }
}

// Stores vertices that agree within tolerance only once, in a new vertex set. The table takes old
// indices to new ones: vertices A, B, A, C give 0, 1, 0, 2 and a count of 3. The mesh must have a
// vertex set, and remapOut, when given, needs one entry per old vertex.
void gxMeshSurface::ReduceVertexSet(int* remapOut) {
  const int n = m_vertexSet->GetVertexCount();
  std::vector<int> temporary;
  int* remap = remapOut;
  if (remap == nullptr) {
    temporary.resize(static_cast<std::size_t>(n));
    remap = temporary.data();
  }
  for (int i = 0; i < n; ++i) remap[i] = i;
  const gxVertexTolerances tolerances;
  const int stages = m_vertexSet->GetTextureStageCount();
  gxVertexIteratorGroup group(*m_vertexSet, gxVertexSet::kAccessReadWrite);
  std::vector<mlVector3D> positions(static_cast<std::size_t>(n));
  for (int i = 0; i < n && group.position.IsValid(); ++i) positions[static_cast<std::size_t>(i)] = group.position[i];
  gxVertexIterator<gxVertexSet::Tangents> tangents;
  if (m_vertexSet->GetAttributes() & gxVertexSet::kTangents)
    m_vertexSet->LockTangent(gxVertexSet::kAccessReadWrite, 0, n - 1, tangents);
  const float positionLimit = tolerances.position * tolerances.position;
  const float normalLimit = tolerances.normal * tolerances.normal;
  const float uvLimit = tolerances.textureCoordinate * tolerances.textureCoordinate;
  const float colourLimit = tolerances.color * tolerances.color;
  const float tangentLimit = tolerances.tangent * tolerances.tangent;
  auto same = [&](int i, int j) {
    if (SquaredDistance(positions[static_cast<std::size_t>(i)], positions[static_cast<std::size_t>(j)]) > positionLimit)
      return false;
    if (group.normal.IsValid() && SquaredDistance(group.normal[i], group.normal[j]) > normalLimit) return false;
    if (group.textureCoords.IsValid()) {
      for (int k = 0; k < stages; ++k) {
        const float du = group.textureCoords[i][k].x - group.textureCoords[j][k].x;
        const float dv = group.textureCoords[i][k].y - group.textureCoords[j][k].y;
        if (du * du + dv * dv > uvLimit) return false;
      }
    }
    if (group.color.IsValid()) {
      const gxColor& a = group.color[i];
      const gxColor& b = group.color[j];
      const float d =
          (a.a - b.a) * (a.a - b.a) + (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
      if (d > colourLimit) return false;
    }
    if (tangents.IsValid()) {
      // Each of the three tangent vectors within the tangent tolerance.
      for (int k = 0; k < 3; ++k) {
        if (SquaredDistance(tangents[i][k], tangents[j][k]) > tangentLimit) return false;
      }
    }
    return IsExtendedVertexDataEqual(i, j, tolerances);
  };
  int next = 0;
  for (int i = 0; i < n; ++i) {
    int representative = -1;
    for (int j = 0; j < i; ++j) {
      // A negative entry marks a duplicate, so vertices are compared only with kept ones.
      // Otherwise a chain of small steps could pull in a vertex far from the one kept.
      if (remap[j] >= 0 && same(i, j)) {
        representative = j;
        break;
      }
    }
    if (representative >= 0) {
      // Stored as -1 - index so that index 0 can be marked as well: 0 becomes -1 and 4 becomes -5.
      // The loop after Unlock applies the same formula to get them back.
      remap[i] = -1 - remap[representative];
    } else {
      remap[i] = next++;
    }
  }
  // Released here because RemapGeometry locks this same set again.
  m_vertexSet->Unlock();
  for (int i = 0; i < n; ++i) {
    if (remap[i] < 0) remap[i] = -1 - remap[i];
  }
  RemapGeometry(remap, next);
  RemapExtendedVertexData(remap, next);
}

// Copies the vertices into a new set and renumbers the face sets to match. Each remap entry must
// lie in 0 to newCount - 1. Where several old vertices share a target, the last one copied wins,
// so the data kept is that of the highest old index.
void gxMeshSurface::RemapGeometry(const int* remap, int newCount) {
  gxVertexSet* old = m_vertexSet;
  gxVertexSet* fresh = old->GetRenderDevice().CreateVertexSet(newCount, old->GetAttributes());
  if (fresh == nullptr) return;
  const int count = old->GetVertexCount();
  {
    gxVertexIteratorGroup from(*old, gxVertexSet::kAccessReadWrite);
    gxVertexIteratorGroup into(*fresh, gxVertexSet::kAccessReadWrite);
    gxVertexIterator<gxVertexSet::Tangents> oldTangents, newTangents;
    if (old->GetAttributes() & gxVertexSet::kTangents) {
      old->LockTangent(gxVertexSet::kAccessRead, 0, count - 1, oldTangents);
      fresh->LockTangent(gxVertexSet::kAccessWrite, 0, newCount - 1, newTangents);
    }
    const int stages = fresh->GetTextureStageCount();
    for (int i = 0; i < count; ++i) {
      const int to = remap[i];
      if (into.position.IsValid() && from.position.IsValid()) into.position[to] = from.position[i];
      if (into.normal.IsValid() && from.normal.IsValid()) into.normal[to] = from.normal[i];
      if (into.color.IsValid() && from.color.IsValid()) into.color[to] = from.color[i];
      if (into.textureCoords.IsValid() && from.textureCoords.IsValid())
        for (int k = 0; k < stages; ++k) into.textureCoords[to][k] = from.textureCoords[i][k];
      if (newTangents.IsValid() && oldTangents.IsValid())
        for (int k = 0; k < 3; ++k) newTangents[to][k] = oldTangents[i][k];
    }
    old->Unlock();
    fresh->Unlock();
  }
  const unsigned int keep = m_meshAttributes & kMeshKeepVertexSet;
  m_meshAttributes &= ~kMeshKeepVertexSet;
  SetVertexSet(fresh);
  m_meshAttributes |= keep;
  // Until this loop has run, the face sets still number the old vertices.
  for (gxMeshElement* element : m_elements) {
    if (element->GetFaceSet()) element->GetFaceSet()->RemapIndexArray(remap);
  }
}
