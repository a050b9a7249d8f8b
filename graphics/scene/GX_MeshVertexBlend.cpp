/*
 * Morphs a mesh on the processor by rewriting its own vertex set and drawing that immediately. A
 * second vertex set, the base copy, keeps the unmorphed data. Drawing first makes sure the base
 * copy fits, then rewrites texture coordinates if the offset or scale moved, then positions if the
 * blend list changed. Both rewrites start from the base copy, so repeated changes do not pile up.
 * Reading and cloning renew the base copy, as it must match the vertex set vertex for vertex.
 */
#include "graphics/scene/GX_MeshVertexBlend.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VertexSet.h"

#include <algorithm>

namespace {

gxSceneNodeClassRegistration s_meshVertexBlendRegistration("MeshVertexBlend", typeid(gxMeshVertexBlend),
                                                           &gxMeshVertexBlendMaker::CreateInstance);

// The surface attribute that keeps an element's surface properties through optimisation.
constexpr unsigned int kBlendSurfaceKeep = 0x1;

bool DiffersFrom(const mlVector2D& a, const mlVector2D& b) {
  return a.x != b.x || a.y != b.y;
}

}  // namespace

gxMeshVertexBlend::gxMeshVertexBlend() = default;

gxMeshVertexBlend::~gxMeshVertexBlend() {
  if (m_baseCopy) m_baseCopy->Release();
  m_baseCopy = nullptr;
}

void gxMeshVertexBlend::KeepForSoftwareDrawing(gxMeshSurface& mesh) {
  mesh.SetMeshAttribute(kMeshKeepVertexSet, true);
  for (int e = 0; e < mesh.GetElementCount(); ++e) {
    gxMeshElement& element = mesh.GetElement(e);
    if (gxSurfaceProperties* surface = element.GetSurfaceProperties()) surface->SetAttribute(kBlendSurfaceKeep, true);
    element.SetAttribute(gxMeshElement::kKeepFaceSet | gxMeshElement::kKeepGeometrySet, true);
  }
}

// The set is stored as a bare pointer with no reference taken, so the caller must keep it alive
// until the blends are cleared or the mesh is gone.
void gxMeshVertexBlend::AddVertexBlend(gxVertexSet* vertexSet, float weight) {
  if (m_blendCount >= kMaximumBlendCount || weight == 0.0f) return;
  m_blendSets[m_blendCount] = vertexSet;
  m_blendWeights[m_blendCount] = weight;
  ++m_blendCount;
  m_changed = true;
}

// Marking the list changed makes the next Render write the plain base positions back.
void gxMeshVertexBlend::ClearVertexBlends() {
  m_blendCount = 0;
  m_changed = true;
}

void gxMeshVertexBlend::ReplaceBaseCopy() {
  if (m_baseCopy) m_baseCopy->Release();
  m_baseCopy = GetVertexSet() ? GetVertexSet()->Clone() : nullptr;
  if (m_baseCopy) m_baseCopy->AddReference();
}

void gxMeshVertexBlend::Render() {
  gxVertexSet* vertexSet = GetVertexSet();
  if (vertexSet) {
    // The rewrites below lock both sets over the vertex set's count, so a base copy of another
    // size must be replaced first.
    if (m_baseCopy == nullptr || m_baseCopy->GetVertexCount() != vertexSet->GetVertexCount()) ReplaceBaseCopy();
    if (DiffersFrom(m_textureOffset, m_appliedTextureOffset) || DiffersFrom(m_textureScale, m_appliedTextureScale))
      ApplyTextureTransform();
    if (m_changed) ApplyBlends();
  }
  RenderImmediateSlow();
}

void gxMeshVertexBlend::ApplyTextureTransform() {
  gxVertexSet* vertexSet = GetVertexSet();
  const int count = vertexSet->GetVertexCount();
  if (m_baseCopy && count > 0) {
    gxVertexIterator<gxVertexSet::TextureCoords> base, coords;
    m_baseCopy->LockTextureCoords(gxVertexSet::kAccessRead, 0, count - 1, base);
    vertexSet->LockTextureCoords(gxVertexSet::kAccessWrite, 0, count - 1, coords);
    for (int i = 0; i < count && base.IsValid() && coords.IsValid(); ++i) {
      // With scale 2 and offset 0.25, a base coordinate of 0.75 becomes 2 x (0.75 - 0.25) = 1.
      coords[i][0].x = m_textureScale.x * (base[i][0].x - m_textureOffset.x);
      coords[i][0].y = m_textureScale.y * (base[i][0].y - m_textureOffset.y);
    }
    vertexSet->Unlock();
    m_baseCopy->Unlock();
  }
  // Recorded even when nothing could be written, so Render does not try again on every frame.
  m_appliedTextureOffset = m_textureOffset;
  m_appliedTextureScale = m_textureScale;
}

void gxMeshVertexBlend::ApplyBlends() {
  gxVertexSet* vertexSet = GetVertexSet();
  const int count = vertexSet->GetVertexCount();
  if (m_baseCopy && count > 0) {
    gxVertexIterator<mlVector3D> base, positions;
    m_baseCopy->LockPosition(gxVertexSet::kAccessRead, 0, count - 1, base);
    vertexSet->LockPosition(gxVertexSet::kAccessWrite, 0, count - 1, positions);
    // Starting over from the base drops the previous blends; adding to the current positions would
    // make them drift.
    for (int i = 0; i < count && base.IsValid() && positions.IsValid(); ++i) positions[i] = base[i];
    for (int b = 0; b < m_blendCount && positions.IsValid(); ++b) {
      gxVertexSet* blend = m_blendSets[b];
      if (blend == nullptr) continue;
      // A blend set with fewer vertices moves only the first ones; the rest keep what they have so
      // far.
      const int blendCount = std::min(count, blend->GetVertexCount());
      gxVertexIterator<mlVector3D> offsets;
      blend->LockPosition(gxVertexSet::kAccessRead, 0, blendCount - 1, offsets);
      // Offsets add up: base x 1, offset 2 at weight 0.5 and offset -1 at weight 0.25 give 1 + 1 -
      // 0.25 = 1.75.
      for (int i = 0; i < blendCount && offsets.IsValid(); ++i) positions[i] += offsets[i] * m_blendWeights[b];
      blend->Unlock();
    }
    vertexSet->Unlock();
    m_baseCopy->Unlock();
  }
  m_changed = false;
}

void gxMeshVertexBlend::Optimise(gxSceneOptimiserInfo& info) {
  KeepForSoftwareDrawing(*this);
  gxMeshSurface::Optimise(info);
}

void gxMeshVertexBlend::SerialiseData(pkSerialiser& s) {
  gxMeshSurface::SerialiseData(s);
  if (s.Input()) ReplaceBaseCopy();
}

void gxMeshVertexBlend::CloneData(gxSceneNode& target) const {
  gxMeshSurface::CloneData(target);
  auto* blend = dynamic_cast<gxMeshVertexBlend*>(&target);
  if (blend == nullptr) return;
  // If the base class left both meshes on one vertex set, blending either would move the other, so
  // the copy gets its own.
  if (GetVertexSet() && blend->GetVertexSet() == GetVertexSet()) {
    if (gxVertexSet* own = GetVertexSet()->Clone()) {
      // The keep attribute is lowered only for the swap and then put back as it was found.
      const bool keep = (blend->GetMeshAttributes() & kMeshKeepVertexSet) != 0;
      blend->SetMeshAttribute(kMeshKeepVertexSet, false);
      blend->SetVertexSet(own);
      blend->SetMeshAttribute(kMeshKeepVertexSet, keep);
    }
  }
  blend->m_blendCount = 0;
  blend->m_changed = false;
  blend->ReplaceBaseCopy();
}
