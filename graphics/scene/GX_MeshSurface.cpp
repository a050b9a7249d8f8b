/*
 * Keeps a mesh's vertex set and its array of elements, and decides which elements are drawn. They
 * come from Initialise, a scene file or a clone, and AppendElement copies them in; Render then
 * walks from m_firstRendered up to m_elementCount - m_tailSkipped. Choosing a detail level changes
 * just those two numbers. The vertex set is reference counted and may be shared with other meshes,
 * whereas the elements, behaviour and detail data belong to the mesh and are deleted with it.
 */
#include "graphics/scene/GX_MeshSurface.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocationContext.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_GeometrySet.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshElementBehaviour.h"
#include "graphics/scene/GX_SceneValidationInfo.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_ValidationContext.h"
#include "graphics/scene/GX_ValidationManager.h"
#include "graphics/scene/GX_VertexSet.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Face sets and level data come from the top of the normal pool.
constexpr int kMeshPoolSet = 32;
// The most elements and detail levels a mesh in a file may have.
constexpr int kMeshMaximumElements = 65536;
constexpr int kMeshMaximumLevels = 256;
// A level whose switch point is at least this is drawn after loading.
constexpr float kMeshLoadedDetail = 1.0f;
// Validation bits: the vertex set and its bounds (0x1), the element materials (0x4).
constexpr unsigned int kMeshValidateVertices = 0x1;
constexpr unsigned int kMeshValidateMaterials = 0x4;
// Clone option bit: copy the vertex set rather than share it.
constexpr int kMeshCloneVertexSet = 0x1;
// A vertex set held by the device, this mesh and another holder.
constexpr int kMeshSharedReferenceCount = 3;

void FatalMeshData(pkSerialiser& s, int offset, const char* check, int value) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gxMeshSurface::SerialiseMeshData: %s at offset %d: %s (%d)\n", s.FileName().c_str(), offset, check, value));
  qorFatalErrorMinimal();
}

}  // namespace

gxMeshSurface::Renderer* gxMeshSurface::s_renderer = nullptr;

// Copies values, not pointers: the three arrays point into the other object's block, which that
// object deletes.
gxMeshSurface::LevelOfDetailData::LevelOfDetailData(const LevelOfDetailData& other) {
  SetLevelCount(other.levelCount);
  for (int l = 0; l < levelCount; ++l) {
    firstElement[l] = other.firstElement[l];
    lastElement[l] = other.lastElement[l];
    switchPoint[l] = other.switchPoint[l];
  }
}

gxMeshSurface::LevelOfDetailData::~LevelOfDetailData() {
  delete[] m_block;
}

// Firsts, lasts and switch points share one block of 3 * n 32-bit words; with n = 4 they start at
// words 0, 4 and 8. Levels present in both sizes are copied before the old block is deleted, and
// added levels start as zeros.
void gxMeshSurface::LevelOfDetailData::SetLevelCount(int n) {
  if (n == levelCount) return;
  std::uint32_t* block;
  {
    qorMemoryAllocationContext context(kMeshPoolSet);
    block = new std::uint32_t[static_cast<std::size_t>(3 * std::max(n, 1))]();
  }
  int* first = reinterpret_cast<int*>(block);
  int* last = reinterpret_cast<int*>(block + n);
  float* points = reinterpret_cast<float*>(block + 2 * n);
  const int kept = std::min(levelCount, n);
  for (int l = 0; l < kept; ++l) {
    first[l] = firstElement[l];
    last[l] = lastElement[l];
    points[l] = switchPoint[l];
  }
  delete[] m_block;
  m_block = block;
  firstElement = first;
  lastElement = last;
  switchPoint = points;
  levelCount = n;
}

// Takes the first match, so switch points have to rise with the level for the nearest one to win.
// With 0.25, 0.5 and 1.0 a detail of 0.4 gives level 1, and 1.5 gives -1.
int gxMeshSurface::LevelOfDetailData::FindLevel(float detail) const {
  for (int l = 0; l < levelCount; ++l) {
    if (detail <= switchPoint[l]) return l;
  }
  return -1;
}

gxMeshSurface::gxMeshSurface() {
  SetFlags(GetFlags() | kNodeMeshSurface | kNodeRenderable);
}

gxMeshSurface::gxMeshSurface(gxVertexSet* vertexSet, gxFaceSet* faceSet) {
  const gxFaceSet* faceSets[1] = {faceSet};
  Initialise(vertexSet, faceSets, nullptr, nullptr, 1);
}

gxMeshSurface::~gxMeshSurface() {
  delete m_levelOfDetail;
  m_levelOfDetail = nullptr;
  delete m_behaviour;
  m_behaviour = nullptr;
  m_meshAttributes &= ~kMeshKeepVertexSet;
  SetVertexSet(nullptr);
  DestroyElements();
}

void gxMeshSurface::DestroyElements() {
  for (gxMeshElement* element : m_elements) delete element;
  m_elements.clear();
  m_elementCount = 0;
}

void gxMeshSurface::Initialise(gxVertexSet* vertexSet, const gxFaceSet** faceSets, const gxMaterial* materials,
                               const gxTexture** textures, int count) {
  m_meshAttributes = 0;
  SetVertexSet(nullptr);
  delete m_behaviour;
  m_behaviour = nullptr;
  DestroyElements();
  SetFlags(GetFlags() | kNodeMeshSurface | kNodeRenderable);
  SetVertexSet(vertexSet);
  m_elements.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    gxMeshElement temporary(materials ? materials[i] : gxMaterialDefault,
                            textures ? const_cast<gxTexture*>(textures[i]) : nullptr);
    // The temporary owns the caller's face set from here. AppendElement copies it and the
    // temporary's destructor deletes the original, so the caller gives it up and the same pointer
    // must not appear twice in faceSets.
    temporary.SetFaceSet(const_cast<gxFaceSet*>(faceSets[i]));
    AppendElement(temporary);
  }
  m_meshAttributes = 0;
  m_firstRendered = 0;
  m_tailSkipped = 0;
  delete m_levelOfDetail;
  m_levelOfDetail = nullptr;
}

// Elements are held by pointer, so growing the vector does not move them. m_elementCount is kept
// equal to the vector's size here and in DestroyElements and DeleteElement.
void gxMeshSurface::AppendElement(const gxMeshElement& element) {
  m_elements.push_back(new gxMeshElement(element));
  ++m_elementCount;
}

// The new reference comes before the release, so passing the set already held cannot destroy it.
void gxMeshSurface::SetVertexSet(gxVertexSet* vertexSet) {
  if (vertexSet) vertexSet->AddReference();
  if (m_vertexSet) m_vertexSet->Release();
  m_vertexSet = vertexSet;
}

// An index outside the array is ignored. Detail ranges follow the shift: after deleting element 3,
// a level 2..4 becomes 2..3 and a level 5..6 becomes 4..5; a level of just 3..3 becomes 3..2,
// which is empty.
void gxMeshSurface::DeleteElement(int index) {
  if (index < 0 || index >= m_elementCount) return;
  delete m_elements[static_cast<std::size_t>(index)];
  m_elements.erase(m_elements.begin() + index);
  --m_elementCount;
  if (m_levelOfDetail == nullptr) return;
  for (int l = 0; l < m_levelOfDetail->levelCount; ++l) {
    if (m_levelOfDetail->firstElement[l] > index) --m_levelOfDetail->firstElement[l];
    if (m_levelOfDetail->lastElement[l] >= index) --m_levelOfDetail->lastElement[l];
  }
}

void gxMeshSurface::SetMeshAttribute(unsigned int attribute, bool on) {
  m_meshAttributes = on ? (m_meshAttributes | attribute) : (m_meshAttributes & ~attribute);
}

void gxMeshSurface::SetLevelOfDetailData(LevelOfDetailData* data) {
  if (data != m_levelOfDetail) delete m_levelOfDetail;
  m_levelOfDetail = data;
}

void gxMeshSurface::SetMeshDetailLevelFloat(float detail) {
  if (m_levelOfDetail == nullptr) return;
  SelectLevel(m_levelOfDetail->FindLevel(detail));
}

// The tail is counted from the end: with 10 elements, level 2..5 gives first 2 and tail 10 - 5 - 1
// = 4, so Render stops before 6. A level of -1, meaning none matched, keeps the present range.
void gxMeshSurface::SelectLevel(int level) {
  if (level < 0) return;
  m_firstRendered = m_levelOfDetail->firstElement[level];
  m_tailSkipped = m_elementCount - m_levelOfDetail->lastElement[level] - 1;
}

void gxMeshSurface::DrawElement(gxRenderDeviceBase& device, gxMeshElement& element) {
  gxInternal_ApplyMeshElementRenderState(&device, element);
  if (element.GetGeometrySet()) device.RenderGeometrySet(*element.GetGeometrySet(), nullptr);
}

// Tries four ways in turn: the installed renderer, which takes over the whole range; the mesh's
// behaviour, which can stop the loop; state blocks; and plain drawing.
void gxMeshSurface::Render() {
  const int end = m_elementCount - m_tailSkipped;
  if (s_renderer) {
    s_renderer->RenderMeshSurface(this, m_firstRendered, end);
    return;
  }
  gxRenderDeviceBase& device = gxInternal_GetRenderDevice("gxMeshSurface::Render");
  if (m_behaviour) {
    for (int i = m_firstRendered; i < end; ++i) {
      gxMeshElement& element = GetElement(i);
      if (!m_behaviour->Render(*this, element, i)) break;
      DrawElement(device, element);
    }
    return;
  }
  // Element 0 alone decides for the whole mesh, even when the drawn range begins later. Elements
  // without a block can still turn up inside the loop.
  if (m_elementCount > 0 && GetElement(0).GetCurrentRenderStateBlock() != nullptr) {
    for (int i = m_firstRendered; i < end; ++i) {
      gxMeshElement& element = GetElement(i);
      void* block = element.GetCurrentRenderStateBlock();
      if (block == nullptr) {
        // An element without a block draws through its material and surface, never SetStateBlock(null).
        DrawElement(device, element);
        continue;
      }
      device.SetStateBlock(block);
      if (element.GetGeometrySet()) device.RenderGeometrySet(*element.GetGeometrySet(), nullptr);
    }
    return;
  }
  for (int i = m_firstRendered; i < end; ++i) DrawElement(device, GetElement(i));
}

// Elements without a face set add nothing to the sums but are counted in o4. o6 is not a sum: it
// holds the value from the last element with a face set, or 0 if there is none.
void gxMeshSurface::GenerateStats(int* o1, int* o2, int* o3, int* o4, int* o5, int* o6) {
  int triangles = 0, groups = 0, vertices = 0, single = 0, version = 0;
  for (gxMeshElement* element : m_elements) {
    const gxFaceSet* faceSet = element->GetFaceSet();
    if (faceSet == nullptr) continue;
    int t = 0, v = 0, g = 0, sv = 0, s = 0;
    faceSet->GenerateStats(&t, &v, &g, &sv, &s);
    triangles += t;
    vertices += v;
    groups += g;
    single += s;
    version = sv;
  }
  *o1 = triangles;
  *o2 = groups;
  *o3 = vertices;
  *o4 = m_elementCount;
  *o5 = single;
  *o6 = version;
}

void gxMeshSurface::TransformCoordinates(const mlTransform& transform) {
  if (m_vertexSet) {
    // Moving the vertices in place would move them for the other holder too, so at three
    // references the mesh first switches to its own copy.
    if (m_vertexSet->GetReferenceCount() >= kMeshSharedReferenceCount) {
      if (gxVertexSet* copy = m_vertexSet->Clone()) SetVertexSet(copy);
    }
    if (m_vertexSet->IsLocked()) m_vertexSet->Unlock();
    m_vertexSet->Transform(transform);
  }
  gxSceneNode::TransformCoordinates(transform);
}

// Needs a vertex set, which UpdateBoundingVolume tests for. The lock ends before the return, so
// slow work on the copy does not hold the vertex set.
std::vector<mlVector3D> gxMeshSurface::CopyPositions(int mode) const {
  const int count = m_vertexSet->GetVertexCount();
  std::vector<mlVector3D> positions(static_cast<std::size_t>(count));
  gxVertexIterator<mlVector3D> it;
  m_vertexSet->LockPosition(static_cast<gxVertexSet::AccessMode>(mode), 0, count - 1, it);
  for (int i = 0; i < count && it.IsValid(); ++i) positions[static_cast<std::size_t>(i)] = it[i];
  m_vertexSet->Unlock();
  return positions;
}

void gxMeshSurface::UpdateBoundingVolume() {
  if (m_vertexSet == nullptr) return;
  const std::vector<mlVector3D> positions = CopyPositions(gxVertexSet::kAccessRead);
  gxBoundingVolume volume;
  volume.GenerateVolumeSlow(static_cast<int>(positions.size()), positions.data());
  SetBoundingVolume(volume);
}

// Vertices are compared with the bounding volume just when it is a sphere, other shapes being
// passed over; the vertex set's own check runs either way.
void gxMeshSurface::Validate(gxSceneValidationInfo& info) {
  if ((info.checks & kMeshValidateVertices) && m_vertexSet) {
    m_vertexSet->Validate();
    const gxBoundingVolume& volume = GetBoundingVolume();
    if (volume.IsSphere()) {
      const int count = m_vertexSet->GetVertexCount();
      gxVertexIterator<mlVector3D> it;
      m_vertexSet->LockPosition(gxVertexSet::kAccessRead, 0, count - 1, it);
      for (int i = 0; i < count && it.IsValid(); ++i) {
        const mlVector3D& p = it[i];
        if (volume.Contains(p)) continue;
        gxValidationManager::ThrowError(
            "vertex position #%d (%10.6f %10.6f %10.6f) exceeds node's bounding sphere by %10.6f units\n", i,
            static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
            static_cast<double>(volume.GetDistanceTo(p)));
      }
      m_vertexSet->Unlock();
    }
  }
  if (info.checks & kMeshValidateMaterials) {
    for (int i = 0; i < m_elementCount; ++i) {
      const gxSurfaceProperties* surface = GetElement(i).GetSurfaceProperties();
      if (surface == nullptr) continue;
      gxValidationContext context("mesh element %d", i);
      surface->GetMaterial().Validate();
    }
  }
  gxSceneNode::Validate(info);
}

void gxMeshSurface::SerialiseData(pkSerialiser& s) {
  SerialiseMeshData(s);
  gxSceneNode::SerialiseData(s);
}

// Also writes, despite its name. It must run after the elements exist, because the ranges are
// checked against m_elementCount and the loop touches the elements.
void gxMeshSurface::ReadLevelsOfDetail(pkSerialiser& s) {
  const bool reading = s.Input();
  bool has = m_levelOfDetail != nullptr;
  gxSerialise(s, has, "hasLevelOfDetailData");
  if (!has) return;
  s.BeginBlock("LODinfo", nullptr);
  const int offset = s.Tell();
  int levels = reading ? 0 : m_levelOfDetail->levelCount;
  gxSerialise(s, levels, "levelCount");
  if (reading) {
    if (levels < 0 || levels > kMeshMaximumLevels) FatalMeshData(s, offset, "levelCount outside 0..256", levels);
    delete m_levelOfDetail;
    m_levelOfDetail = new LevelOfDetailData;
    m_levelOfDetail->SetLevelCount(levels);
  }
  for (int l = 0; l < levels; ++l) {
    gxSerialise(s, m_levelOfDetail->firstElement[l], "firstElement");
    gxSerialise(s, m_levelOfDetail->lastElement[l], "lastElement");
    gxSerialise(s, m_levelOfDetail->switchPoint[l], "switchPoint");
    const int first = m_levelOfDetail->firstElement[l];
    const int last = m_levelOfDetail->lastElement[l];
    // With 5 elements, 2..4 passes and 2..5 is fatal; GetElement below relies on this.
    if (reading && (first < 0 || last < first || last >= m_elementCount))
      FatalMeshData(s, offset, "detail level range outside the elements", l);
    // kInDetailLevel is not among the stored attribute bits, so it is set again from the ranges.
    for (int e = first; e <= last; ++e) GetElement(e).SetAttribute(gxMeshElement::kInDetailLevel, true);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
}

// The file order is element count, extended info, vertex set, then a block with the elements and
// the detail levels. The vertex set has to come before the elements, whose face sets are checked
// against its vertex count.
void gxMeshSurface::SerialiseMeshData(pkSerialiser& s) {
  const bool reading = s.Input();
  const int offset = s.Tell();
  int count = m_elementCount;
  gxSerialise(s, count, "elementCount");
  if (reading && (count < 0 || count > kMeshMaximumElements))
    FatalMeshData(s, offset, "elementCount outside 0..65536", count);
  // Stays -1 for a file without the block, which is then taken to have no detail levels either.
  int extendedVersion = -1;
  if (!reading || s.PeekBlockType() == "ExtendedInfo") {
    s.BeginBlock("ExtendedInfo", nullptr);
    extendedVersion = gxSerialiseVersion(s, kExtendedInfoVersion, kVersionAtMost);
    unsigned int stored = m_meshAttributes & kMeshStoredAttributes;
    gxSerialiseUnsignedInt(s, stored, "attributes");
    if (reading) m_meshAttributes = (m_meshAttributes & ~kMeshStoredAttributes) | (stored & kMeshStoredAttributes);
    s.EndBlock(pkSerialiser::c_defaultComment);
    s.TextNewLine();
  }
  if (reading) {
    gxVertexSet* loaded = nullptr;
    gxVertexSetSerialise(&loaded, s);
    SetVertexSet(loaded);
  } else {
    gxVertexSetSerialise(&m_vertexSet, s);
  }
  s.TextNewLine();
  s.BeginBlock("ElementArray", nullptr);
  const int vertexCount = m_vertexSet ? m_vertexSet->GetVertexCount() : -1;
  if (reading) {
    DestroyElements();
    m_elements.reserve(static_cast<std::size_t>(count));
  }
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Element%d", i);
    if (reading) AppendElement(gxMeshElement(gxMaterialDefault, nullptr));
    s.BeginBlock(name, nullptr);
    GetElement(i).Serialise(s, vertexCount);
    s.EndBlock(pkSerialiser::c_defaultComment);
  }
  if (extendedVersion >= kExtendedInfoVersion) ReadLevelsOfDetail(s);
  s.EndBlock(pkSerialiser::c_defaultComment);
  s.TextNewLine();
  // Left to the end because SelectLevel needs the final element count. With switch points 0.5 and
  // 1.0 level 1 is chosen; if they all lie below 1.0 the range is unchanged.
  if (reading && m_levelOfDetail) SelectLevel(m_levelOfDetail->FindLevel(kMeshLoadedDetail));
}

void gxMeshSurface::CloneData(gxSceneNode& target) const {
  gxSceneNode::CloneData(target);
  CloneMeshData(target);
}

// The target must be a mesh surface, as the cast does not check, and should have no elements yet:
// the block loop pairs elements by index.
void gxMeshSurface::CloneMeshData(gxSceneNode& targetNode) const {
  auto& target = static_cast<gxMeshSurface&>(targetNode);
  if (m_vertexSet) {
    if (GetDefaultCloneOptions() & kMeshCloneVertexSet) {
      if (gxVertexSet* copy = m_vertexSet->Clone()) target.SetVertexSet(copy);
    } else {
      target.SetVertexSet(m_vertexSet);
    }
  }
  for (const gxMeshElement* source : m_elements) {
    const gxSurfaceProperties* surface = source->GetSurfaceProperties();
    // A fresh element is appended and then assigned, which copies the face set and surface
    // properties, shares the geometry set and leaves the state blocks for the loop below.
    gxMeshElement fresh(surface ? surface->GetMaterial() : gxMaterialDefault, nullptr);
    target.AppendElement(fresh);
    target.GetElement(target.m_elementCount - 1) = *source;
  }
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  const int savedIndex = gxMeshElement::s_activeRenderStateBlockIndex;
  for (int i = 0; i < m_elementCount && device; ++i) {
    // The source block is looked up under the caller's index, so that index is put back after each
    // store, ready for the next lookup.
    const void* block = GetElement(i).GetCurrentRenderStateBlock();
    if (block == nullptr) continue;
    // The copy holds one block: its slot 0.
    gxMeshElement::s_activeRenderStateBlockIndex = 0;
    target.GetElement(i).SetRenderStateBlock(device->CloneStateBlock(const_cast<void*>(block)));
    gxMeshElement::s_activeRenderStateBlockIndex = savedIndex;
  }
  if (m_behaviour) {
    if (gxMeshElementBehaviour* copy = m_behaviour->Clone()) target.AttachElementBehaviour(copy);
  }
  // SetLevelOfDetailData selects nothing, so the drawn range is copied too; it fits because the
  // element counts match.
  if (m_levelOfDetail) {
    target.SetLevelOfDetailData(new LevelOfDetailData(*m_levelOfDetail));
    target.m_firstRendered = m_firstRendered;
    target.m_tailSkipped = m_tailSkipped;
  }
  target.m_meshAttributes = m_meshAttributes;
}

// This class keeps no vertex data beyond the vertex set, so there is nothing to remap and two
// vertices cannot differ in it.
void gxMeshSurface::RemapExtendedVertexData(const int*, int) {}

bool gxMeshSurface::IsExtendedVertexDataEqual(int, int, const gxVertexTolerances&) {
  return true;
}
