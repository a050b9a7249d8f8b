// A vertex set that keeps its arrays in memory with the console device's strides: 16 bytes per position,
// normal and colour, 4 per intensity, 8 per texture stage. What test and fuzz devices make. Header-only.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/device/GX_Color.h"
#include "graphics/scene/GX_VertexSet.h"

#include <vector>

// Keeps each vertex attribute in a byte array of its own, sized once at construction from the
// vertex count and the attribute bits. The typed lock methods that have storage go through one
// template, which points the caller's iterator straight into the matching array, so writes land in
// place and unlocking has nothing to copy back. All locks share one flag and one counter,
// whichever attribute they are for.
class tsVertexSet : public gxVertexSet {
 public:
  tsVertexSet(int count, unsigned int attributes, gxRenderDeviceBase& device);
  bool IsAttributeSupported(Attribute attribute) const override { return (GetAttributes() & attribute) != 0; }
  bool IsLocked() const override { return m_locked; }
  int GetVertexCount() const override { return m_count; }
  int GetWeightCount() const override { return 0; }
  int GetTextureStageCount() const override { return gxVertexSet_StageCountOf(GetAttributes()); }
  void LockPosition(AccessMode mode, int first, int last, gxVertexIterator<mlVector3D>& it) override;
  void LockNormal(AccessMode mode, int first, int last, gxVertexIterator<mlVector3D>& it) override;
  void LockColor(AccessMode mode, int first, int last, gxVertexIterator<gxColor>& it) override;
  void LockIntensity(AccessMode mode, int first, int last, gxVertexIterator<float>& it) override;
  void LockTextureCoords(AccessMode mode, int first, int last, gxVertexIterator<TextureCoords>& it) override;
  void LockWeights(AccessMode mode, int first, int last, gxVertexIterator<Weights>& it) override;
  // The flag does not nest: after two locks a single call leaves the set unlocked.
  void Unlock() override { m_locked = false; }
  gxVertexSet* Clone() const override;

  // How many locks were taken since the set was made.
  int lockCount = 0;

 private:
  template <typename T>
  void Lock(std::vector<unsigned char>& storage, int stride, gxVertexIterator<T>& it);

  int m_count;
  bool m_locked = false;
  // An array stays empty when its attribute bit is absent, and Lock takes emptiness as the sign of
  // that.
  std::vector<unsigned char> m_positions, m_normals, m_colours, m_intensities, m_coords;
};

namespace tsVertexSetStrides {
constexpr int kVectorStride = 16;
constexpr int kIntensityStride = 4;
constexpr int kStageStride = 8;
}  // namespace tsVertexSetStrides

inline tsVertexSet::tsVertexSet(int count, unsigned int attributes, gxRenderDeviceBase& device)
    : gxVertexSet(count, attributes, device), m_count(count) {
  // Bytes for one array; both factors are widened before multiplying. Four vertices with two
  // texture stages need 4 * (8 * 2) = 64 bytes. The count must not be negative, since the cast
  // would turn it into a huge size.
  const auto size = [count](bool present, int stride) {
    return present ? static_cast<std::size_t>(count) * static_cast<std::size_t>(stride) : 0u;
  };
  m_positions.resize(size(attributes & kPosition, tsVertexSetStrides::kVectorStride));
  // Either normal bit allocates the one array that LockNormal hands out.
  m_normals.resize(size(attributes & (kNormal | kDirectNormals), tsVertexSetStrides::kVectorStride));
  m_colours.resize(size(attributes & kColor, tsVertexSetStrides::kVectorStride));
  m_intensities.resize(size(attributes & kIntensity, tsVertexSetStrides::kIntensityStride));
  m_coords.resize(size(attributes & kTextureCoords, tsVertexSetStrides::kStageStride * GetTextureStageCount()));
}

template <typename T>
inline void tsVertexSet::Lock(std::vector<unsigned char>& storage, int stride, gxVertexIterator<T>& it) {
  ++lockCount;
  m_locked = true;
  // An absent attribute still counts as a lock and sets the flag, but the iterator keeps whatever
  // the caller put in it.
  if (storage.empty()) return;
  // Points at vertex 0 whatever range the caller asked for. The pointer outlives Unlock, because
  // the arrays are not resized after construction.
  it.pointer = reinterpret_cast<T*>(storage.data());
  it.stride = stride;
}

inline void tsVertexSet::LockPosition(AccessMode, int, int, gxVertexIterator<mlVector3D>& it) {
  Lock(m_positions, tsVertexSetStrides::kVectorStride, it);
}
inline void tsVertexSet::LockNormal(AccessMode, int, int, gxVertexIterator<mlVector3D>& it) {
  Lock(m_normals, tsVertexSetStrides::kVectorStride, it);
}
inline void tsVertexSet::LockColor(AccessMode, int, int, gxVertexIterator<gxColor>& it) {
  Lock(m_colours, tsVertexSetStrides::kVectorStride, it);
}
inline void tsVertexSet::LockIntensity(AccessMode, int, int, gxVertexIterator<float>& it) {
  Lock(m_intensities, tsVertexSetStrides::kIntensityStride, it);
}
inline void tsVertexSet::LockTextureCoords(AccessMode, int, int, gxVertexIterator<TextureCoords>& it) {
  // Stages are interleaved per vertex: with two stages, the next vertex's coordinates start 16
  // bytes on.
  Lock(m_coords, tsVertexSetStrides::kStageStride * GetTextureStageCount(), it);
}
// No weights are stored, matching the weight count of 0, so the iterator is left untouched.
inline void tsVertexSet::LockWeights(AccessMode, int, int, gxVertexIterator<Weights>&) {
  ++lockCount;
  m_locked = true;
}

inline gxVertexSet* tsVertexSet::Clone() const {
  auto* copy = new tsVertexSet(m_count, GetAttributes(), GetRenderDevice());
  // Vector assignment copies the bytes, so later writes to one set do not show in the other. The
  // copy starts unlocked with its own lock count of 0.
  copy->m_positions = m_positions;
  copy->m_normals = m_normals;
  copy->m_colours = m_colours;
  copy->m_intensities = m_intensities;
  copy->m_coords = m_coords;
  copy->AddReference();
  return copy;
}

// A set as a device makes it: default attributes, its reference count 1 (the device's own).
inline tsVertexSet* tsMakeVertexSet(int count, unsigned int attributes, gxRenderDeviceBase& device) {
  auto* set = new tsVertexSet(count, attributes, device);
  set->InitialiseDefaultAttributes();
  // Cleared after the defaults are filled in, so that a test counts only the locks taken after
  // this point.
  set->lockCount = 0;
  set->AddReference();
  return set;
}
