/*
 * Animates a mesh through key shapes, each holding a position and a normal per vertex.
 * SetShapeValue turns a continuous value into a key and a fraction, and Render shows that state in
 * one of two ways: through device geometry built beforehand for each element and key, or by
 * interpolating into the vertex set. The device extension behind the first way is shared by all
 * tween meshes and lives as long as any of them. Key arrays must stay as long as the vertex count
 * says, so setting, remapping and reading keys resize them together. In scene files key 0 travels
 * as the mesh's own vertex set, and only later keys are stored separately.
 */
#include "graphics/scene/GX_MeshVertexTween.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_AnimationDeviceExtension.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_GeometrySetTweenProxy.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshVertexBlend.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "graphics/scene/GX_Serialise.h"
#include "graphics/scene/GX_VertexSet.h"
#include "graphics/scene/GX_VertexTolerances.h"

#include <algorithm>

namespace {

// The optimiser flag that asks for device geometry.
constexpr unsigned int kTweenOptimiseBuildGeometry = 0x2;
constexpr const char* kExtensionName = "AnimationExtension";

// The product of a vector with itself is its dot product, so no square root is needed.
float TweenSquaredDistance(const mlVector3D& a, const mlVector3D& b) {
  const mlVector3D d = a - b;
  return d * d;
}

}  // namespace

gxAnimationDeviceExtension* gxMeshVertexTweenInternal::animationDeviceExtension = nullptr;

using gxMeshVertexTweenInternal::animationDeviceExtension;

// Optimise reads this to prepare one drawing path and Render reads it to pick one, so it should
// hold the same value at both times.
bool gxMeshVertexTween::s_hardwareAccelerationEnabled = true;
int gxMeshVertexTween::s_instanceCount = 0;

gxMeshVertexTween::gxMeshVertexTween() {
  // Only the step from zero to one mesh asks for the extension. If that fails, later meshes do not
  // ask again until the count has fallen back to zero.
  if (++s_instanceCount != 1 || animationDeviceExtension != nullptr) return;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  gxRenderDeviceExtension* extension = device->CreateExtension(kExtensionName);
  animationDeviceExtension = dynamic_cast<gxAnimationDeviceExtension*>(extension);
  // An extension of another type cannot be used and nothing would hold on to it, so it goes back
  // to the device.
  if (extension && animationDeviceExtension == nullptr) device->DeleteExtension(extension);
}

gxMeshVertexTween::~gxMeshVertexTween() {
  // Must come before the extension is deleted, since freeing device geometry goes through the
  // extension.
  DeleteTweenGeometrySets();
  m_keys.clear();
  if (--s_instanceCount != 0 || animationDeviceExtension == nullptr) return;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->DeleteExtension(animationDeviceExtension);
  } else {
    delete animationDeviceExtension;
  }
  animationDeviceExtension = nullptr;
}

// The key is the whole part of the value and the fraction the rest, so that key + 1 exists
// whenever there are two keys or more. With four keys, 1.25 gives key 1 at 0.25, while 3 gives key
// 2 at fraction 1, which is the shape of key 3.
void gxMeshVertexTween::SetShapeValue(float value) {
  if (value < 0.0f || m_keyCount < 2) {
    m_currentKey = 0;
    m_blendFraction = 0.0f;
    return;
  }
  const int key = static_cast<int>(value);
  if (key < m_keyCount - 1) {
    m_currentKey = key;
    m_blendFraction = value - static_cast<float>(key);
  } else {
    m_currentKey = m_keyCount - 2;
    m_blendFraction = 1.0f;
  }
}

void gxMeshVertexTween::SetKeyCount(int count) {
  gxVertexSet* vertexSet = GetVertexSet();
  m_vertexCount = vertexSet ? vertexSet->GetVertexCount() : 0;
  m_keyCount = std::max(count, 0);
  m_currentKey = 0;
  m_blendFraction = 0.0f;
  const mlVector3D zero(0.0f, 0.0f, 0.0f);
  // Replaces every old key, so pointers from GetKeyPositions and GetKeyNormals do not outlive this
  // call.
  m_keys.assign(static_cast<std::size_t>(m_keyCount), Key{});
  for (Key& key : m_keys) {
    key.positions.assign(static_cast<std::size_t>(m_vertexCount), zero);
    key.normals.assign(static_cast<std::size_t>(m_vertexCount), zero);
  }
  if (vertexSet == nullptr || m_keyCount == 0 || m_vertexCount == 0) return;
  gxVertexIterator<mlVector3D> positions, normals;
  vertexSet->LockPosition(gxVertexSet::kAccessRead, 0, m_vertexCount - 1, positions);
  vertexSet->LockNormal(gxVertexSet::kAccessRead, 0, m_vertexCount - 1, normals);
  for (int i = 0; i < m_vertexCount; ++i) {
    // Each stream is tested by itself: a vertex set without normals still fills the positions and
    // leaves the normals zero.
    if (positions.IsValid()) m_keys[0].positions[static_cast<std::size_t>(i)] = positions[i];
    if (normals.IsValid()) m_keys[0].normals[static_cast<std::size_t>(i)] = normals[i];
  }
  vertexSet->Unlock();
}

// Software drawing leaves an interpolated shape in the vertex set; this puts the first key's shape
// back. The smaller of the two vertex counts bounds the copy.
void gxMeshVertexTween::CopyKeyZeroToVertexSet() {
  gxVertexSet* vertexSet = GetVertexSet();
  if (vertexSet == nullptr || m_keyCount == 0) return;
  const int count = std::min(m_vertexCount, vertexSet->GetVertexCount());
  if (count <= 0) return;
  gxVertexIterator<mlVector3D> positions, normals;
  vertexSet->LockPosition(gxVertexSet::kAccessWrite, 0, count - 1, positions);
  vertexSet->LockNormal(gxVertexSet::kAccessWrite, 0, count - 1, normals);
  for (int i = 0; i < count; ++i) {
    if (positions.IsValid()) positions[i] = m_keys[0].positions[static_cast<std::size_t>(i)];
    if (normals.IsValid()) normals[i] = m_keys[0].normals[static_cast<std::size_t>(i)];
  }
  vertexSet->Unlock();
}

// Tween geometry.

gxGeometrySet* gxMeshVertexTween::GetTweenGeometrySet(int element, int key) const {
  // Null also comes back for an element that had no face set when the geometry was built, as its
  // entries stay null.
  if (element < 0 || element >= static_cast<int>(m_tweenGeometry.size())) return nullptr;
  const std::vector<gxGeometrySet*>& sets = m_tweenGeometry[static_cast<std::size_t>(element)];
  if (key < 0 || key >= static_cast<int>(sets.size())) return nullptr;
  return sets[static_cast<std::size_t>(key)];
}

void gxMeshVertexTween::CreateTweenGeometrySets() {
  gxVertexSet* vertexSet = GetVertexSet();
  bool everyElementHasFaces = true;
  for (int e = 0; e < GetElementCount(); ++e) everyElementHasFaces &= GetElement(e).GetFaceSet() != nullptr;
  // Existing geometry is rebuilt only when every source is still there. If the vertex set or a
  // face set is gone, the present geometry stays in use.
  if (!m_tweenGeometry.empty()) {
    if (vertexSet == nullptr || !everyElementHasFaces) return;
    DeleteTweenGeometrySets();
  }
  // The device reads the key arrays by the vertex set's indices: they must cover it.
  if (animationDeviceExtension == nullptr || vertexSet == nullptr || m_keyCount == 0 ||
      m_vertexCount != vertexSet->GetVertexCount()) {
    return;
  }
  const gxGeometrySetInfo info = {0, 0};
  m_tweenGeometry.assign(static_cast<std::size_t>(GetElementCount()), {});
  for (int e = 0; e < GetElementCount(); ++e) {
    gxMeshElement& element = GetElement(e);
    std::vector<gxGeometrySet*>& sets = m_tweenGeometry[static_cast<std::size_t>(e)];
    // Sized for all keys before the face set test, so that even an element without faces has an
    // array of nulls to give its proxy.
    sets.assign(static_cast<std::size_t>(m_keyCount), nullptr);
    if (element.GetFaceSet() == nullptr) continue;
    for (int k = 0; k < m_keyCount; ++k) {
      const Key& from = m_keys[static_cast<std::size_t>(k)];
      // Each set spans a key and its successor, and the last key is paired with itself. With three
      // keys the pairs are 0-1, 1-2 and 2-2.
      const Key& to = m_keys[static_cast<std::size_t>(std::min(k + 1, m_keyCount - 1))];
      const gxMeshVertexTweenDeviceInfo tween = {from.positions.data(), from.normals.data(), to.positions.data(),
                                                 to.normals.data(), m_vertexCount};
      gxGeometrySet* set =
          animationDeviceExtension->CreateVertexTweenGeometry(*vertexSet, *element.GetFaceSet(), info, tween);
      // This mesh's own reference, given back in DeleteTweenGeometrySets.
      if (set) set->AddReference();
      sets[static_cast<std::size_t>(k)] = set;
    }
    element.SetAttribute(gxMeshElement::kKeepGeometrySet, true);
  }
  for (int e = 0; e < GetElementCount(); ++e) {
    gxMeshElement& element = GetElement(e);
    element.SetGeometrySet(nullptr);
    auto* proxy = new gxGeometrySetTweenProxy(m_keyCount, m_tweenGeometry[static_cast<std::size_t>(e)].data());
    // The element's reference, and the one a device keeps on geometry it made.
    element.SetGeometrySet(proxy);
    proxy->AddReference();
  }
}

// Gives up this mesh's reference on each set and acts on what is left. At 0 nobody holds the set
// and it is deleted here; at 1 only the device's reference remains, so the extension deletes it. A
// higher count means a clone still shares the set: with two meshes the count goes from 3 to 2,
// then to 1, and only the second mesh frees it.
void gxMeshVertexTween::DeleteTweenGeometrySets() {
  for (std::vector<gxGeometrySet*>& sets : m_tweenGeometry) {
    for (gxGeometrySet* set : sets) {
      if (set == nullptr) continue;
      const int left = set->RemoveReference();
      if (left == 0) {
        delete set;
      } else if (left == 1 && animationDeviceExtension) {
        animationDeviceExtension->DeleteVertexTweenGeometry(set);
      }
    }
  }
  m_tweenGeometry.clear();
}

// Drawing.

void gxMeshVertexTween::Render() {
  if (s_hardwareAccelerationEnabled) {
    RenderHardware();
  } else {
    RenderSoftware();
  }
}

void gxMeshVertexTween::RenderHardware() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (animationDeviceExtension == nullptr || device == nullptr) return;
  for (int e = 0; e < GetElementCount(); ++e) {
    gxMeshElement& element = GetElement(e);
    gxInternal_ApplyMeshElementRenderState(device, element);
    // SetShapeValue keeps the current key at or below the last but one, so the set found here
    // spans the key and its successor.
    if (gxGeometrySet* set = GetTweenGeometrySet(e, m_currentKey)) {
      animationDeviceExtension->RenderVertexTweenGeometry(set, m_blendFraction);
    }
  }
}

void gxMeshVertexTween::RenderSoftware() {
  gxVertexSet* vertexSet = GetVertexSet();
  const int count = vertexSet ? std::min(m_vertexCount, vertexSet->GetVertexCount()) : 0;
  // With fewer than two keys there is no pair to blend, and the vertex set is drawn as it stands.
  if (count > 0 && m_currentKey >= 0 && m_currentKey + 1 < m_keyCount) {
    const Key& a = m_keys[static_cast<std::size_t>(m_currentKey)];
    const Key& b = m_keys[static_cast<std::size_t>(m_currentKey + 1)];
    const float f = m_blendFraction;
    gxVertexIterator<mlVector3D> positions, normals;
    vertexSet->LockPosition(gxVertexSet::kAccessWrite, 0, count - 1, positions);
    for (int i = 0; i < count && positions.IsValid(); ++i) {
      const auto v = static_cast<std::size_t>(i);
      // At fraction 0.25 a vertex is three quarters of the current key and one quarter of the
      // next.
      positions[i] = a.positions[v] * (1.0f - f) + b.positions[v] * f;
    }
    vertexSet->LockNormal(gxVertexSet::kAccessWrite, 0, count - 1, normals);
    for (int i = 0; i < count && normals.IsValid(); ++i) {
      const auto v = static_cast<std::size_t>(i);
      normals[i] = a.normals[v] * (1.0f - f) + b.normals[v] * f;
    }
    vertexSet->Unlock();
  }
  RenderImmediateSlow();
}

// Optimisation and vertex data.

void gxMeshVertexTween::Optimise(gxSceneOptimiserInfo& info) {
  if (!s_hardwareAccelerationEnabled) {
    gxMeshVertexBlend::KeepForSoftwareDrawing(*this);
  } else if (info.flags & kTweenOptimiseBuildGeometry) {
    // Done before the base class's optimisation, because the build needs the vertex set and the
    // face sets.
    CreateTweenGeometrySets();
  }
  gxMeshSurface::Optimise(info);
}

void gxMeshVertexTween::TransformCoordinates(const mlTransform& transform) {
  gxMeshSurface::TransformCoordinates(transform);
  // The keys hold copies of their own, which the base class's transform does not reach; left
  // alone, they would snap the mesh back to its old place when drawn.
  for (Key& key : m_keys) {
    for (mlVector3D& position : key.positions) position = transform.TransformPoint(position);
    for (mlVector3D& normal : key.normals) normal = transform.TransformVector(normal);
  }
}

// Moves each key's data to new vertex numbers, where map[i] is the new place of old vertex i. A
// target outside the new range drops the vertex, and a place nobody maps to stays zero. If several
// vertices share a target, the last one wins: map 0, 1, 0 with a new count of 2 leaves old vertex
// 2 in place 0.
void gxMeshVertexTween::RemapExtendedVertexData(const int* map, int newCount) {
  const mlVector3D zero(0.0f, 0.0f, 0.0f);
  for (Key& key : m_keys) {
    // Fresh arrays are needed, since moving data within one array could overwrite entries not read
    // yet.
    std::vector<mlVector3D> positions(static_cast<std::size_t>(newCount), zero);
    std::vector<mlVector3D> normals(static_cast<std::size_t>(newCount), zero);
    for (int i = 0; i < m_vertexCount; ++i) {
      const int to = map[i];
      if (to < 0 || to >= newCount) continue;
      positions[static_cast<std::size_t>(to)] = key.positions[static_cast<std::size_t>(i)];
      normals[static_cast<std::size_t>(to)] = key.normals[static_cast<std::size_t>(i)];
    }
    key.positions.swap(positions);
    key.normals.swap(normals);
  }
  // Changed only after the loop, because every key is read by the old count.
  m_vertexCount = newCount;
}

// Two vertices are equal only if they agree in every key; a pair that coincides in one shape may
// part in another, and merging it would tear the animation.
bool gxMeshVertexTween::IsExtendedVertexDataEqual(int a, int b, const gxVertexTolerances& tolerances) {
  if (a < 0 || b < 0 || a >= m_vertexCount || b >= m_vertexCount) return false;
  // Squared to compare with squared distances: a tolerance of 0.1 becomes 0.01. A distance exactly
  // at the tolerance still counts as equal.
  const float position = tolerances.position * tolerances.position;
  const float normal = tolerances.normal * tolerances.normal;
  const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
  for (const Key& key : m_keys) {
    if (TweenSquaredDistance(key.positions[i], key.positions[j]) > position) return false;
    if (TweenSquaredDistance(key.normals[i], key.normals[j]) > normal) return false;
  }
  return true;
}

void gxMeshVertexTween::CloneData(gxSceneNode& target) const {
  gxMeshSurface::CloneData(target);
  auto* tween = dynamic_cast<gxMeshVertexTween*>(&target);
  if (tween == nullptr) return;
  tween->m_keys = m_keys;
  tween->m_keyCount = m_keyCount;
  tween->m_vertexCount = m_vertexCount;
  tween->m_currentKey = m_currentKey;
  tween->m_blendFraction = m_blendFraction;
  // The target's old sets must be released before the list is overwritten, or their references
  // would be lost.
  tween->DeleteTweenGeometrySets();
  tween->m_tweenGeometry = m_tweenGeometry;
  for (const std::vector<gxGeometrySet*>& sets : m_tweenGeometry) {
    for (gxGeometrySet* set : sets) {
      // The copied list holds the same pointers, and each mesh later removes one reference per
      // set, so the copy needs its own.
      if (set) set->AddReference();
    }
  }
}

// Scene files.

void gxMeshVertexTween::SerialiseData(pkSerialiser& s) {
  const bool reading = s.Input();
  int version = kVersion;
  s.TextFormatting("VertexTween Version\t");
  s.Serialise(version);
  s.TextNewLine();
  if (reading && (version < 1 || version > kVersion))
    gxInternal_SceneDataFault(s, "VertexTween Version is outside 1..3");
  // Only keys 1 and up are written below, so the vertex set has to carry key 0 and not the shape
  // drawn last.
  if (!reading) CopyKeyZeroToVertexSet();
  if (version == 1) {
    gxMeshSurface::SerialiseData(s);
  } else if (version == 2) {
    s.BeginBlock("meshSurface", nullptr);
    gxMeshSurface::SerialiseData(s);
    s.EndBlock(pkSerialiser::c_defaultComment);
  } else {
    SerialiseMeshData(s);
  }
  // Has to follow the mesh data: on reading, the vertex set just loaded gives the keys their
  // vertex count and key 0 its shape.
  SerialiseKeys(s);
  // Only the current version has node data after the keys.
  if (version != kVersion) return;
  // The key block's end leaves the line break before the node data when read.
  if (reading) s.TextNewLine();
  gxSceneNode::SerialiseData(s);
}

void gxMeshVertexTween::SerialiseKeys(pkSerialiser& s) {
  const bool reading = s.Input();
  int keyCount = m_keyCount;
  gxSerialise(s, keyCount, "keyCount");
  if (reading) {
    if (keyCount < 2 || keyCount > kMaximumKeyCount) gxInternal_SceneDataFault(s, "keyCount is outside 2..65536");
    // The wide type keeps the product from overflowing: 65536 keys of 65536 vertices would not fit
    // 32 bits. 1024 keys of 1024 vertices just reach the limit and pass.
    const long long vertices = GetVertexSet() ? GetVertexSet()->GetVertexCount() : 0;
    if (keyCount * vertices > kMaximumKeyVertices) {
      gxInternal_SceneDataFault(s, "the keys hold more than 1048576 vertices");
    }
    SetKeyCount(keyCount);
  }
  s.BeginBlock("keyArray", nullptr);
  for (int k = 1; k < m_keyCount && s.Good(); ++k) {
    int index = k;
    gxSerialise(s, index, "key");
    if (reading) {
      if (index < 1 || index >= m_keyCount) gxInternal_SceneDataFault(s, "a key index is outside 1..keyCount - 1");
      // The stored index steers the loop, so a file may leave keys out. With a key count of 5 and
      // indices 1, 3 and 4, three keys are read and key 2 stays zero.
      k = index;
    }
    Key& key = m_keys[static_cast<std::size_t>(k)];
    for (mlVector3D& position : key.positions) gxSerialise(s, position);
    for (mlVector3D& normal : key.normals) gxSerialise(s, normal);
  }
  s.EndBlock(pkSerialiser::c_defaultComment);
}
